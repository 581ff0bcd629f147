#pragma once
// The list of invoices and credit notes with their open balances: the rows the invoices view
// shows in the order the user chose, and the invoices the account field lets the user pick.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/amount_extremes.h"
#include "core/invoice_number.h"
#include "core/row_source.h"
#include "core/simple_date.h"
#include "talvero_engine/records/invoice_overview.h"

namespace valnor {

class Book;

// The rows the invoices view lists: those of every invoice, or, unless the settled ones are
// shown, only those whose open balance is not zero; sorted in the order.
std::vector<Invoice_overview> listed_invoices(std::vector<Invoice_overview> rows, Invoice_order order,
                                              bool show_settled);

// The print heading of an order, "Fakturaer - prioritet orden" and so on.
std::string_view invoice_list_heading(Invoice_order order);

class Invoice_rows : public Row_source {
 public:
  enum Column { nummer, kunde, dato, forfaldsdato, total, saldo };
  static constexpr int column_total = 6;

  // Shows the rows in the order given.
  explicit Invoice_rows(std::vector<Invoice_overview> rows);
  // The book's invoices as listed_invoices lists them.
  Invoice_rows(const Book& book, Invoice_order order, bool show_settled);

  int row_count() const override;
  int column_count() const override { return column_total; }
  // "F12", the customer's name, the two dates as YYYY-MM-DD, and the total and the open
  // balance with their signs and Danish grouping (a credit note's total is negative).
  Source_cell cell(int row, int column) const override;
  // The longest text of the column: the highest number, a date, and the largest totals and
  // balances.
  std::string widest_text(int column) const override;
  // Of the customer's name: the widest of the names.
  std::string widest_drawn_text(int column, Text_measure& measure) const override;

  // The columns in their order, as the lists show and print them.
  static const std::vector<Source_column>& columns();

  const Invoice_overview& overview(int row) const;
  // The last row of the invoice with this number; none for an unset or unlisted number.
  std::optional<int> row_of(const Invoice_number& number) const;

 private:
  std::vector<Invoice_overview> rows_;
  Invoice_number highest_number_;
  // Of any row: every date reads as many digits.
  Simple_date invoice_date_;
  Simple_date due_date_;
  Amount_extremes totals_;
  Amount_extremes balances_;
};

}  // namespace valnor
