#pragma once
// A field that shows its value as a label at rest and turns into an input while it has the
// keyboard focus: the customer field of the customer account sheet and the invoices, and the
// product field of an invoice line. At rest the label (a White_label) says what the text
// stands for (a customer's name, a product's shortcut); clicking into the field or tabbing to
// it shows the input with the text to change, and leaving it shows the label again.
//
// A derived field makes its input inside this group, over the whole field, and hands it over
// with set_input; the input reports its changes to this field's do_callback (pass
// &do_callback_call as its callback), which shows the label again and then runs the owner's
// callback:
//
//   My_field::My_field(int x, int y, int w, int h, ..., Callback* owner)
//       : Display_and_input_field_base(x, y, w, h, owner) {
//     set_input(add_widget<My_input>(x, y, w, h, ..., &do_callback_call));
//     end();
//   }

#include "ui_toolkit/fields/generic_input_field.h"
#include "ui_toolkit/fields/selection_input_field.h"
#include "ui_toolkit/widgets/labels.h"

#include <string>

namespace valnor {

class Display_and_input_field_base : public Generic_input_field {
public:
  // The owner's callback, when given, runs after each change the input reports and after a
  // selection from the input's list; it must outlive the field.
  Display_and_input_field_base(int x, int y, int w, int h, Callback* owner_callback);

  // The input's text.
  std::string get_text() const override;
  // Gives the input the text without running any callback, and shows the label.
  void set_text(const std::string& text) override;
  // Empties the input and the label.
  void clear() override;
  // What the input's check says of the text.
  bool check(const std::string& text) const override;
  // The background of the input and of the label.
  void set_colour(Fl_Color colour) override;
  // A read-only field stays at rest: it shows its label and takes no focus.
  void set_read_only(bool read_only) override;
  // Shows the label with the current text's meaning, then runs the owner's callback.
  void do_callback() override;

  // Focus arriving shows the input and gives it the focus; focus leaving the field (not only
  // moving inside it, to its "..." button) shows the label. A click takes the focus first.
  int handle(int event) override;

  // Whether the input is shown in place of the label.
  bool editing() const { return editing_; }
  bool read_only() const { return read_only_; }
  const White_label& display_label() const { return *label_; }

protected:
  // Hands over the input the derived field made in this group; hidden until the field takes
  // the focus. Its "..." button answers the mouse but takes no focus, so that Tab leads from
  // the text straight out of the field.
  void set_input(Selection_input_field* input);
  Selection_input_field& input() const { return *input_; }

  // What the label shows at rest for the current text.
  virtual std::string label_text() const = 0;
  // Shows the input with the focus in it, and hides it.
  virtual void start_input();
  virtual void end_input();

  // The label, with label_text, in place of the input.
  void show_label();

private:
  White_label* label_ = nullptr;
  Selection_input_field* input_ = nullptr;
  bool read_only_ = false;
  bool editing_ = false;
};

// Copies the text into the widget's label; the empty text clears it.
void set_label_text(Fl_Widget& widget, const std::string& text);
void clear_label_text(Fl_Widget& widget);

}  // namespace valnor
