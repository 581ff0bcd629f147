/*
 * Composes a text field with a square button, as wide as the field is high, at its right end. Text
 * operations go to the inner field; the button and F2 both call the derived select, and the inner
 * field reports changes through do_callback_call.
 */
#include "ui_toolkit/fields/selection_input_field.h"

#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>

namespace valnor {

Selection_input_field::Selection_input_field(int x, int y, int w, int h, Callback* callback)
    : Generic_input_field(x, y, w, h, callback), select_call([this] { select(); }) {
  // The text part is w - h wide, which leaves an h by h square. For w = 200 and h = 25, the field
  // is 175 wide and the button starts at x + 175.
  field_ = add_widget<Any_input_field>(x, y, w - h, h, &do_callback_call);
  button_ = add_widget<Button>(x + w - h, y, h, h, "...", &select_call);
  // No child is resizable, because resize places both parts itself.
  resizable(nullptr);
  end();
}

std::string Selection_input_field::get_text() const { return field_->get_text(); }

void Selection_input_field::set_text(const std::string& text) { field_->set_text(text); }

void Selection_input_field::clear() { field_->clear(); }

std::string Selection_input_field::normalised_text() const { return field_->normalised_text(); }

std::string Selection_input_field::normalise(const std::string& text) const { return field_->normalise(text); }

void Selection_input_field::set_colour(Fl_Color colour) { field_->set_colour(colour); }

void Selection_input_field::set_read_only(bool read_only) {
  field_->set_read_only(read_only);
  if (read_only)
    button_->deactivate();
  else
    button_->activate();
}

void Selection_input_field::resize(int x, int y, int w, int h) {
  Fl_Widget::resize(x, y, w, h);
  field_->resize(x, y, w - h, h);
  button_->resize(x + w - h, y, h, h);
}

int Selection_input_field::handle(int event) {
  // F2 is handled before the event reaches the group, so it selects even when the button is
  // deactivated.
  if (event == FL_KEYDOWN && Fl::event_key() == FL_F + 2) {
    select();
    return 1;
  }
  if (event == FL_FOCUS) return field_->take_focus();
  return Generic_input_field::handle(event);
}

}  // namespace valnor
