/*
 * Makes input fields report each keystroke, and colours their background by validity while the
 * user types.
 */
#include "talvero_gui/shell/field_changes.h"

#include "core/checks.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/style/ui_style.h"

#include <FL/Fl.H>

namespace valnor {

void report_every_change(Any_input_field& field) { field.input()->when(FL_WHEN_CHANGED | FL_WHEN_RELEASE_ALWAYS); }

void refresh_unless_typing(Generic_input_field* field) {
  check_precondition(field != nullptr, "refresh_unless_typing", "field != nullptr");
  // Empty text counts as acceptable, so a field cleared during typing is not shown in the error
  // colour.
  if (!field->contains(Fl::focus())) {
    refresh_input_field(field);
    return;
  }
  colour_by_acceptance(*field, field->get_text().empty() || field->is_valid());
}

void colour_by_acceptance(Generic_input_field& field, bool acceptable) {
  const Ui_style& style = ui_style();
  field.set_colour(rgb_to_fl_color(acceptable ? style.normal_colours.background : style.invalid_colours.background));
}

}  // namespace valnor
