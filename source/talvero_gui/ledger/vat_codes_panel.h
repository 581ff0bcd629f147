#pragma once
// The VAT codes view ("Momskoder"): the book's VAT codes with every dated specification as
// plain text, its printout, and their refresh from the installation's VAT-code file.

#include "ui_toolkit/windows/panel.h"

class Fl_Button;
class Fl_Text_Buffer;
class Fl_Text_Display;

namespace valnor {

class Book;
class Installation;
class View_host;

class Vat_codes_panel : public Panel {
public:
  // Built on the host's book and installation. The refresh is offered in a writable book
  // only.
  explicit Vat_codes_panel(View_host& host);
  ~Vat_codes_panel() override;

  // The text anew from the book's VAT codes.
  void fill_text();
  // Replaces the book's VAT codes with the installation's and says so; a failure is shown in
  // the box "Fejl under opdatering af momskoder" and the book keeps its codes.
  void refresh_handler();
  // Through the print dialogue, under the book's name and "Momskoder".
  void print() override;

  Fl_Text_Display& display() const { return *display_; }
  Fl_Button& refresh_button() const { return *refresh_button_; }

private:
  Book& book_;
  const Installation& installation_;
  Fl_Text_Buffer& buffer_;
  Fl_Text_Display* display_ = nullptr;
  Fl_Button* refresh_button_ = nullptr;
};

}  // namespace valnor
