/*
 * Builds the account sheet of one customer and serves it as table cells by column. The sheet holds
 * the entries posted on that customer's invoices, merged and sorted, each with the running balance
 * after it. account_sheet_customer picks the customer to show. The constructor reads the journal
 * once, and cell, voucher_number and final_balance only read the stored rows.
 */
#include "talvero_engine/debtors/customer_account_sheet_rows.h"

#include <algorithm>

#include "core/checks.h"
#include "core/money.h"
#include "talvero_engine/book/book.h"

namespace valnor {

Customer account_sheet_customer(const Book& book, const std::string& remembered_uuid) {
  // A remembered uuid is looked up as it stands. Only when none is remembered is the first
  // customer of the list taken, and a default Customer when there are none.
  if (!remembered_uuid.empty()) return book.customers().get_by_uuid(remembered_uuid);
  const std::vector<Customer> customers = book.customers().all_customers();
  return customers.empty() ? Customer() : customers.front();
}

std::string customer_account_sheet_heading(const Customer& customer) { return "Kundekonto: " + customer.navn; }

// Each of the customer's invoices is asked for its own entries, so the sheet reads only what
// it shows, and never the comments that the journal keeps under no account; merged, they
// come in the order of the debtor control account's entries: by date, then sequence number.
Customer_account_sheet_rows::Customer_account_sheet_rows(const Book& book, const std::string& customer_uuid) {
  // Without a customer uuid or without debtor accounting the sheet has no rows, and final_balance
  // then gives zero.
  if (customer_uuid.empty() || !book.debtor_accounting_is_used()) return;
  const Book_accounts accounts = book.book_accounts();
  std::vector<Journal_entry> entries;
  for (const auto& [number, invoice] : book.invoices())
    if (invoice.customer_uuid == customer_uuid) {
      std::vector<Journal_entry> posted = book.journal().get_entries(accounts, Account_or_invoice_number(number));
      entries.insert(entries.end(), std::make_move_iterator(posted.begin()), std::make_move_iterator(posted.end()));
    }
  std::sort(entries.begin(), entries.end());

  Money balance(0);
  rows_.reserve(entries.size());
  for (Journal_entry& entry : entries) {
    // The balance runs across the sorted entries of all the customer's invoices, so entries of 500
    // and then -200 give balances of 500 and 300.
    balance += entry.amount;
    rows_.push_back(Row{std::move(entry), balance});
  }
}

int Customer_account_sheet_rows::row_count() const { return static_cast<int>(rows_.size()); }

Source_cell Customer_account_sheet_rows::cell(int index, int column) const {
  const Row& shown = row(index, "Customer_account_sheet_rows::cell");
  switch (column) {
    case dato:
      return {shown.entry.date.to_iso_text(), Cell_alignment::right};
    case bilagsnr:
      return {shown.entry.transaction.to_text(), Cell_alignment::right};
    case tekst:
      return {shown.entry.text};
    case beloeb:
      return {shown.entry.amount.to_signed_text(), Cell_alignment::right};
    case saldo:
      return {shown.balance.to_signed_text(), Cell_alignment::right};
  }
  // Reached only for a column outside the five cases above.
  report_internal_error("Customer_account_sheet_rows::cell", std::string_view("ukendt kolonne"));
}

const std::vector<Source_column>& Customer_account_sheet_rows::columns() {
  static const std::vector<Source_column> named = {
      {"", "dato", Cell_alignment::right, 10},
      {"", "bilagsnr", Cell_alignment::right, 8},
      {"", "tekst", Cell_alignment::left, -25},
      {"", "beløb", Cell_alignment::right, longest_amount_chars()},
      // A balance holds an amount behind "D " or "K ".
      {"", "saldo", Cell_alignment::right, longest_amount_chars() + 1},
  };
  return named;
}

const Transaction_or_invoice_number& Customer_account_sheet_rows::voucher_number(int index) const {
  return row(index, "Customer_account_sheet_rows::voucher_number").entry.transaction;
}

Money Customer_account_sheet_rows::final_balance() const { return rows_.empty() ? Money(0) : rows_.back().balance; }

const Customer_account_sheet_rows::Row& Customer_account_sheet_rows::row(int index, const char* function) const {
  // Every reader of a row goes through this check, so an index outside the rows is reported with
  // the calling function's name instead of being read.
  check_precondition(0 <= index && index < row_count(), function, "0 <= index && index < row_count()");
  return rows_[index];
}

}  // namespace valnor
