#pragma once
// The dialogue "Udskriv kontokort fra-til": the account sheets of a range of accounts over a
// period, in one printout, one sheet for each account with entries.

#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

namespace valnor {

class Account_number_input_field;
class Book;

class Print_account_sheets_dialogue : public Dialogue_window {
public:
  // From the first to the last posting account over the book's period, debit and credit
  // columns. The book outlives the dialogue.
  Print_account_sheets_dialogue(const Book& book, const std::string& title);
  ~Print_account_sheets_dialogue() override;

  // Asks for a printer or a PDF file and prints; the dialogue closes after a printout or a
  // cancelled choice. A field that is not valid, or a printout that fails, is shown in the box
  // "Kontokort kunne ikke udskrives" and the dialogue stays open; nothing partial is printed.
  void print();
  // Colours the fields by their state and rewrites valid texts in their plain form.
  void refresh_fields();

  Account_number_input_field& from_account_field() const { return *from_account_; }
  Account_number_input_field& to_account_field() const { return *to_account_; }
  Interpreted_input_field<Simple_date>& from_date_field() const { return *from_date_; }
  Interpreted_input_field<Simple_date>& to_date_field() const { return *to_date_; }
  FLButton<Fl_Check_Button>& signed_box() const { return *signed_box_; }

private:
  const Book& book_;
  Account_number_input_field* from_account_ = nullptr;
  Account_number_input_field* to_account_ = nullptr;
  Interpreted_input_field<Simple_date>* from_date_ = nullptr;
  Interpreted_input_field<Simple_date>* to_date_ = nullptr;
  FLButton<Fl_Check_Button>* signed_box_ = nullptr;
};

// Runs the dialogue on the book until it closes.
void run_print_account_sheets_dialogue(const Book& book);

}  // namespace valnor
