#pragma once
// A text field with a square "..." button at its right end that opens a selection window;
// F2 in the field does the same. The selection itself is the derived field's: accounts,
// VAT codes, customers, products.

#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/widgets/buttons.h"

namespace valnor {

class Selection_input_field : public Generic_input_field {
public:
  Selection_input_field(int x, int y, int w, int h, Callback* callback);

  std::string get_text() const override;
  void set_text(const std::string& text) override;
  void clear() override;
  std::string normalised_text() const override;
  std::string normalise(const std::string& text) const override;
  void set_colour(Fl_Color colour) override;
  // A read-only field greys its button out; F2 still selects.
  void set_read_only(bool read_only) override;

  // Opens the selection window and puts the choice into the field.
  virtual void select() = 0;

  // The field keeps the button square at its right end.
  void resize(int x, int y, int w, int h) override;
  int handle(int event) override;

  Any_input_field* text_field() const { return field_; }
  Button* select_button() const { return button_; }

private:
  Callback select_call;
  Any_input_field* field_;
  Button* button_;
};

}  // namespace valnor
