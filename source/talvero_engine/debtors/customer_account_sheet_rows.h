#pragma once
// The customer account sheet: every posting on one customer's invoices, by date and sequence
// number, with the running balance.

#include <string>
#include <vector>

#include "core/money.h"
#include "core/row_source.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/book/journal_entry.h"
#include "talvero_engine/records/customer.h"

namespace valnor {

class Book;

// The customer the sheet opens on: the remembered one (an empty customer when the book no
// longer has it), or, when none is remembered, the book's first customer by uuid.
Customer account_sheet_customer(const Book& book, const std::string& remembered_uuid);

// "Kundekonto: <name>", the first print heading line of the sheet.
std::string customer_account_sheet_heading(const Customer& customer);

class Customer_account_sheet_rows : public Row_source {
 public:
  enum Column { dato, bilagsnr, tekst, beloeb, saldo };
  static constexpr int column_total = 5;

  // The entries posted on the invoices whose customer uuid is exactly the given one. None for
  // an empty uuid, a customer without invoices, or a book without debtor accounting. The
  // running balance is computed here, so that drawing a cell cannot fail; one that does not
  // fit an amount throws std::range_error.
  Customer_account_sheet_rows(const Book& book, const std::string& customer_uuid);

  int row_count() const override;
  int column_count() const override { return column_total; }
  // The date as YYYY-MM-DD, the voucher number ("17", "F12"), the text, then the amount and
  // the balance with their signs and Danish grouping.
  Source_cell cell(int row, int column) const override;

  // The columns in their order, as the lists show and print them.
  static const std::vector<Source_column>& columns();

  // The voucher of the row, for the jumps to its related postings and its voucher files.
  const Transaction_or_invoice_number& voucher_number(int row) const;
  // The balance after the last row: the customer's balance in the customer list. A valid zero
  // without rows.
  Money final_balance() const;

 private:
  struct Row {
    Journal_entry entry;
    Money balance;
  };

  const Row& row(int index, const char* function) const;

  std::vector<Row> rows_;
};

}  // namespace valnor
