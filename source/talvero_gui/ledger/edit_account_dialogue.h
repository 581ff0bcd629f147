#pragma once
// The dialogue that creates an account of the book's chart or changes one: number, name, type,
// shortcut, VAT code, sum-from account, the balance shown in the daybook and the account's
// number in the authority's standard chart. The book saves the chart at once.

#include "core/bounded_int.h"
#include "talvero_engine/ledger/account_entry.h"
#include "talvero_engine/records/account_description.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

class Fl_Choice;

namespace valnor {

class Book;
class Erst_account_number_input_field;

class Edit_account_dialogue : public Dialogue_window {
public:
  // The account of the number, or a new one when it is unset. The result, when given, holds
  // the account's number from the start and the saved account's number after "&Gem". Without
  // the allowance to change a type, an existing account keeps its type. The book and the
  // standard chart outlive the dialogue.
  Edit_account_dialogue(Book& book, const Erst_chart& erst_chart, const std::string& title, Account_number account,
                        Account_number* result, bool type_change_allowed);

  // "&Gem": the typed values are checked in their order and the account saved, and the
  // dialogue closes. A problem is shown in the box "Fejl ved redigering af konto", the field at
  // fault gets the focus, and nothing is saved.
  void save_handler();

  Any_input_field& number_field() const { return *number_field_; }
  Any_input_field& name_field() const { return *name_field_; }
  Fl_Choice& type_choice() const { return *type_choice_; }
  Any_input_field& shortcut_field() const { return *shortcut_field_; }
  Any_input_field& vat_code_field() const { return *vat_code_field_; }
  Any_input_field& sum_from_field() const { return *sum_from_field_; }
  Fl_Check_Button& show_balance_box() const { return *show_balance_box_; }
  Erst_account_number_input_field& erst_field() const { return *erst_field_; }
  // The standard chart's text of the account's ERST number when the dialogue opened.
  Label& erst_text() const { return *erst_text_; }

private:
  void fill_in(bool type_change_allowed);
  Account_entry typed_entry() const;
  Fl_Widget& field_of(Account_entry_field field) const;

  Book& book_;
  const Erst_chart& erst_chart_;
  Account_description account_;
  bool existing_;
  Account_number* result_;
  Any_input_field* number_field_ = nullptr;
  Any_input_field* name_field_ = nullptr;
  Fl_Choice* type_choice_ = nullptr;
  Any_input_field* shortcut_field_ = nullptr;
  Any_input_field* vat_code_field_ = nullptr;
  Any_input_field* sum_from_field_ = nullptr;
  FLButton<Fl_Check_Button>* show_balance_box_ = nullptr;
  Erst_account_number_input_field* erst_field_ = nullptr;
  Label* erst_text_ = nullptr;
};

// Runs the dialogue modally on the caller's stack over the authority's standard chart; returns
// the saved account's number, or the account given when the user cancelled.
Account_number run_edit_account_dialogue(Book& book, const Erst_chart& erst_chart, const std::string& title,
                                         Account_number account, bool type_change_allowed);

}  // namespace valnor
