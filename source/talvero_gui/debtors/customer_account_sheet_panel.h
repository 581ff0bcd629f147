#pragma once
// The customer account sheet ("Kundekonto"): every posting on one customer's invoices, by date
// and sequence number, with the running balance. The user names the customer in a customer
// field, and goes from a row to the journal at its voucher or to the voucher's files.

#include "talvero_engine/debtors/customer_account_sheet_rows.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/panel.h"

#include <memory>
#include <string>

namespace valnor {

class Book;
class Customer_display_and_input;
class View_host;

class Customer_account_sheet_table : public General_display_table {
public:
  // Each action may be null: its menu entry is not offered. Both must outlive the table.
  Customer_account_sheet_table(int x, int y, int w, int h, const Book& book, Callback* show_related_postings,
                               Callback* show_voucher_files);

  // The sheet of the customer with this identity; none for the empty one. A balance that does
  // not fit an amount throws std::range_error, and the sheet stays as it was.
  void update(const std::string& customer_uuid);
  // No rows.
  void clear_rows();

  // The voucher of the cursor row; unset without rows.
  Transaction_or_invoice_number voucher_number_of_cursor_row() const;
  // The final balance; a valid zero without rows.
  Money final_balance() const;

  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;

private:
  const Book& book_;
  Callback* show_related_postings_;
  Callback* show_voucher_files_;
  std::unique_ptr<Customer_account_sheet_rows> rows_;
};

class Customer_account_sheet_panel : public Panel {
public:
  // Opens on the customer the host's contexts remember, or else on the book's first customer.
  explicit Customer_account_sheet_panel(View_host& host);

  // The customer the field names: its sheet and print headings, the table taking the focus;
  // a text that names none empties the sheet and keeps the focus in the field, in the error
  // colour. The field's callback and the Enter key.
  void update();
  // "Vis samhørende &posteringer" and "Vis &bilagsfiler": the journal at the cursor row's
  // voucher, or its voucher files. Nothing without rows.
  void show_related_postings();
  void show_voucher_files();

  void print() override;

  Customer_account_sheet_table& table() const { return *table_; }
  Customer_display_and_input& customer_field() const { return *field_; }

private:
  View_host& host_;
  Book& book_;
  std::string& remembered_id_;
  Customer_account_sheet_table* table_ = nullptr;
  Customer_display_and_input* field_ = nullptr;
};

}  // namespace valnor
