#pragma once
// Input fields whose handler follows every keystroke: the dialogues and views whose buttons
// and colours answer what is typed, before the focus leaves the field.

#include <vector>

class Fl_Input;

namespace valnor {

class Any_input_field;
class Generic_input_field;

// The fields given to it run their callback on every change of their text and whenever the
// focus leaves them, for as long as it lives. The dialogue or view that owns the fields holds
// it as a member: its end silences them before they go with their group, so a field that
// loses the focus as it is destroyed reports nothing into an owner that is half gone.
class Every_change_reported {
public:
  Every_change_reported() = default;
  ~Every_change_reported();
  Every_change_reported(const Every_change_reported&) = delete;
  Every_change_reported& operator=(const Every_change_reported&) = delete;

  void add(Any_input_field& field);

private:
  std::vector<Fl_Input*> inputs_;
};

// The normal background when the field's text is acceptable, the error colour otherwise.
void colour_by_acceptance(Generic_input_field& field, bool acceptable);

// As refresh_input_field, but the text the user is typing (the field holds the keyboard
// focus) is only coloured, not rewritten to its plain form under the cursor; the focus
// leaving calls the handler again, and the rewrite happens then.
void refresh_unless_typing(Generic_input_field* field);

}  // namespace valnor
