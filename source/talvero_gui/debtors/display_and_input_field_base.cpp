#include "talvero_gui/debtors/display_and_input_field_base.h"

#include "core/checks.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>

namespace valnor {

Display_and_input_field_base::Display_and_input_field_base(int x, int y, int w, int h, Callback* owner_callback)
    : Generic_input_field(x, y, w, h, owner_callback) {
  label_ = add_widget<White_label>(x, y, w, h, std::string());
  resizable(nullptr);
}

void Display_and_input_field_base::set_input(Selection_input_field* input) {
  check_precondition(input != nullptr && input->parent() == this, "Display_and_input_field_base::set_input",
                     "input != nullptr && input->parent() == this");
  input_ = input;
  input_->select_button()->clear_visible_focus();
  input_->hide();
}

std::string Display_and_input_field_base::get_text() const { return input_->get_text(); }

void Display_and_input_field_base::set_text(const std::string& text) {
  input_->set_text(text);
  show_label();
}

void Display_and_input_field_base::clear() {
  input_->clear();
  show_label();
}

bool Display_and_input_field_base::check(const std::string& text) const { return input_->check(text); }

void Display_and_input_field_base::set_colour(Fl_Color colour) {
  input_->set_colour(colour);
  label_->color(colour);
  label_->redraw();
}

void Display_and_input_field_base::set_read_only(bool read_only) {
  read_only_ = read_only;
  input_->set_read_only(read_only);
  if (read_only) show_label();
  visible_focus(read_only ? 0 : 1);
}

// A window that goes away hides its inputs, and an input that hides reports a change not yet
// reported: no owner is to hear of it then.
void Display_and_input_field_base::do_callback() {
  if (!visible_r()) return;
  show_label();
  Generic_input_field::do_callback();
}

void Display_and_input_field_base::start_input() {
  input_->show();
  input_->take_focus();
}

// The change was reported, or is replaced by the text the field was given: hiding the input
// must not report it again.
void Display_and_input_field_base::end_input() {
  input_->text_field()->input()->clear_changed();
  input_->hide();
}

void Display_and_input_field_base::show_label() {
  set_label_text(*label_, label_text());
  if (editing_) {
    editing_ = false;
    end_input();
  }
  label_->show();
}

int Display_and_input_field_base::handle(int event) {
  switch (event) {
    case FL_FOCUS:
      if (read_only_) return 0;
      if (!editing_) {
        editing_ = true;
        label_->hide();
        start_input();
      } else if (!input_->contains(Fl::focus())) {
        input_->take_focus();
      }
      return 1;
    case FL_UNFOCUS:
      // Moving to the input's own button keeps the field editing.
      if (Fl::focus() && contains(Fl::focus())) return 1;
      if (editing_) show_label();
      return 1;
    case FL_PUSH:
      if (!read_only_ && !editing_) take_focus();
      return Generic_input_field::handle(event);
    default:
      return Generic_input_field::handle(event);
  }
}

void set_label_text(Fl_Widget& widget, const std::string& text) {
  widget.copy_label(text.c_str());
  widget.redraw();
}

void clear_label_text(Fl_Widget& widget) { set_label_text(widget, std::string()); }

}  // namespace valnor
