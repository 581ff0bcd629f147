/*
 * Wraps one Fl_Input in a group that is the field, passing focus, size and colour on to it and
 * cleaning text both on reading and on writing. The input's change callback goes to
 * do_callback_call, so the field's own callback runs as Generic_input_field arranges.
 */
#include "ui_toolkit/fields/any_input_field.h"

#include "core/text_cleaning.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

namespace {
// The limit given to the cleaning calls, both when reading and when writing.
constexpr int text_limit = 256;
}

// Keeps the input's own colours from construction, so show_colours can return to them when
// read-only is switched off.
Any_input_field::Any_input_field(int x, int y, int w, int h, Callback* callback)
    : Generic_input_field(x, y, w, h, callback),
      input_(add_widget<Fl_Input>(x, y, w, h)),
      colour_(input_->color()),
      cursor_colour_(input_->cursor_color()),
      read_only_colour_(rgb_to_fl_color(ui_style().background)) {
  input_->box(FL_BORDER_BOX);
  set_callback(*input_, &do_callback_call);
  resizable(input_);
  end();
}

std::string Any_input_field::get_text() const {
  return sanitize_line(sanitize_utf8(input_->value(), text_limit), text_limit);
}

void Any_input_field::set_text(const std::string& text) { input_->value(sanitize_line(text, text_limit).c_str()); }

void Any_input_field::clear() { input_->value(""); }

void Any_input_field::set_colour(Fl_Color colour) {
  colour_ = colour;
  show_colours();
  Generic_input_field::set_colour(colour);
}

void Any_input_field::set_read_only(bool read_only) {
  const int type = input_->type();
  // Only the read-only bit of the input's type changes; the other type bits stay as they were.
  input_->type(read_only ? type | FL_INPUT_READONLY : type & ~FL_INPUT_READONLY);
  show_colours();
}

// The cursor of a read-only field is drawn in its background colour, where it cannot be seen.
void Any_input_field::show_colours() {
  const bool read_only = input_->readonly() != 0;
  input_->color(read_only ? read_only_colour_ : colour_);
  input_->cursor_color(read_only ? read_only_colour_ : cursor_colour_);
  input_->redraw();
}

void Any_input_field::resize(int x, int y, int w, int h) {
  // Fl_Widget::resize moves only the group's own box, without rescaling children as
  // Fl_Group::resize would; the input is then given the same box.
  Fl_Widget::resize(x, y, w, h);
  input_->resize(x, y, w, h);
}

int Any_input_field::handle(int event) {
  if (event == FL_FOCUS) return input_->take_focus();
  return Generic_input_field::handle(event);
}

}  // namespace valnor
