#pragma once
// Input fields whose handler follows every keystroke: the dialogues and views whose buttons
// and colours answer what is typed, before the focus leaves the field.

namespace valnor {

class Any_input_field;
class Generic_input_field;

// The field runs its callback on every change of its text and whenever the focus leaves it.
void report_every_change(Any_input_field& field);

// The normal background when the field's text is acceptable, the error colour otherwise.
void colour_by_acceptance(Generic_input_field& field, bool acceptable);

// As refresh_input_field, but the text the user is typing (the field holds the keyboard
// focus) is only coloured, not rewritten to its plain form under the cursor; the focus
// leaving calls the handler again, and the rewrite happens then.
void refresh_unless_typing(Generic_input_field* field);

}  // namespace valnor
