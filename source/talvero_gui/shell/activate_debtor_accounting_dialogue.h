#pragma once
// The dialogue that switches a book's debtor accounting on: the debtor control account and
// the first invoice number, after the fixed invoice data are filled in.

#include "core/invoice_number.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_gui/shell/field_changes.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

namespace valnor {

class Book;

class Activate_debtor_accounting_dialogue : public Dialogue_window {
public:
  // The book must not use debtor accounting yet (a broken contract otherwise). The account
  // field proposes the account with the shortcut "deb", else the one named "Debitorer".
  Activate_debtor_accounting_dialogue(Book& book, const std::string& title);

  // "&Gem": the company dialogue first; with its data complete, debtor accounting is switched
  // on with the chosen account and number and the user told so; otherwise the user is told
  // that the activation stopped. A refusal of the book is shown in the box "Aktivering af
  // debitormodul fejlede:" and the dialogue stays open.
  void activate_handler();
  // Either field changed: the account's name, and the error colour on a field that holds
  // no asset account or no invoice number. The colours only warn; the book decides.
  void update_handler();

  Account_number_input_field& account_field() { return *account_field_; }
  Interpreted_input_field<Invoice_number>& invoice_number_field() { return *invoice_number_field_; }
  const Label& account_name() const { return *account_name_; }

private:
  Book& book_;
  const Chart_of_accounts& chart_;
  Account_description account_;
  Invoice_number first_invoice_number_;
  Account_number_input_field* account_field_ = nullptr;
  Interpreted_input_field<Invoice_number>* invoice_number_field_ = nullptr;
  Label* account_name_ = nullptr;
};

}  // namespace valnor
