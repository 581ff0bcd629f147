#pragma once
// The window the account field of a daybook line opens in a book with invoices: the accounts
// that take postings, and at the press of a button the invoices with their open balances.

#include "core/account_or_invoice_number.h"
#include "talvero_engine/debtors/invoice_rows.h"
#include "ui_toolkit/windows/dialogue_window.h"

namespace valnor {

class Account_selection_table;
class Book;
class Invoice_selection_table;

class Account_or_invoice_selection_window : public Dialogue_window {
public:
  // The book must outlive the window. The accounts are shown first.
  Account_or_invoice_selection_window(const Book& book, Account_or_invoice_number* result);

  // "Vis &Konti" and "Vis &Fakturaer": the other list takes the place and the keys.
  void show_accounts();
  void show_invoices();
  // The shown list's cursor row: an invoice, or an account that takes postings (an unset
  // account for a sum or text account); then the window hides.
  void accept();

  // The list on screen takes the keys as the window comes up.
  void show() override;

  Account_selection_table& account_table() const { return *account_table_; }
  Invoice_selection_table& invoice_table() const { return *invoice_table_; }
  bool showing_invoices() const;

private:
  void switch_to(Fl_Widget& table);

  Account_or_invoice_number* result_;
  Invoice_rows invoices_;
  Account_number focus_account_;
  Account_selection_table* account_table_ = nullptr;
  Invoice_selection_table* invoice_table_ = nullptr;
  Fl_Widget* shown_table_ = nullptr;
};

}  // namespace valnor
