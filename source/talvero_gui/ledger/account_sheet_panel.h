#pragma once
// The account-sheet view ("kontokort"): the posted entries of one account or invoice over a
// period, with the fields that choose them, the steps to the previous and next account with
// entries, the form of the amounts, and the jumps from an entry to the journal and to its
// voucher files. What it shows lives in the host's account-sheet context, so the view comes
// back as it was left.

#include "talvero_engine/ledger/account_sheet_navigation.h"
#include "talvero_engine/records/account_description.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/windows/panel.h"

namespace valnor {

class Account_number_input_field;
class Account_sheet_table;
class Book;
class View_host;
struct Account_sheet_context;

class Account_sheet_panel : public Panel {
public:
  // Built in the host's client area on the host's book and account-sheet context, which
  // outlive the panel. An open end of the remembered period becomes the book's first or last
  // day, and an account that takes no postings gives way to the next posting account.
  explicit Account_sheet_panel(View_host& host);
  ~Account_sheet_panel() override;

  void print() override;
  void focus_when_shown() override;
  int handle(int event) override;

  // Shows the sheet the fields name, or an empty sheet while a field names no account or no
  // date, and gives the table the focus; the cursor stays on its cell when the account and the
  // period are those shown.
  void update_from_fields();
  void previous_account();
  void next_account();
  // The book's whole period.
  void whole_year();
  // The journal at the cursor's voucher; nothing on the opening balance row.
  void show_related_entries();
  // The posted voucher files of the cursor's voucher; nothing on the opening balance row.
  void show_voucher_files();

  Account_sheet_table& table() const { return *table_; }
  Account_number_input_field& account_field() const { return *account_field_; }
  Interpreted_input_field<Simple_date>& from_field() const { return *from_field_; }
  Interpreted_input_field<Simple_date>& to_field() const { return *to_field_; }
  FLButton<Fl_Check_Button>& signed_box() const { return *signed_box_; }
  Label& account_name() const { return *account_name_; }

private:
  // As update_from_fields, the focus left where it is.
  void show_sheet_of_fields();
  // The three rows of fields and buttons from the place, as wide as the width.
  void build_controls(int x, int y, int w);
  void build_table(bool signed_amounts, int x, int y, int w, int h);
  // The field's account in a fresh context, then the sheet the fields name.
  void account_changed(Account_number account);
  Account_sheet_fields read_fields() const;
  void set_title() const;
  void set_print_headings();

  View_host& host_;
  Book& book_;
  Account_sheet_context& context_;
  Account_sheet_navigation navigation_;
  // The shown account; the default while a field is not valid.
  Account_description account_;
  Callback& related_entries_call_;
  Callback& voucher_files_call_;
  Account_sheet_table* table_ = nullptr;
  Account_number_input_field* account_field_ = nullptr;
  Label* account_name_ = nullptr;
  Interpreted_input_field<Simple_date>* from_field_ = nullptr;
  Interpreted_input_field<Simple_date>* to_field_ = nullptr;
  FLButton<Fl_Check_Button>* signed_box_ = nullptr;
};

}  // namespace valnor
