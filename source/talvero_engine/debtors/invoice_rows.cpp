/*
 * Filters and sorts invoice overviews for the invoices view, then serves them as table rows. The
 * constructor gathers in one pass what the column widths need: the highest number, a sample date
 * and the extremes of the totals and balances. widest_text can then answer without scanning. Only
 * the customer column, whose width depends on the font, is measured on each call through
 * widest_drawn_text.
 */
#include "talvero_engine/debtors/invoice_rows.h"

#include <algorithm>

#include "core/checks.h"
#include "core/money.h"
#include "core/text_measure.h"
#include "talvero_engine/book/book.h"

namespace valnor {

std::vector<Invoice_overview> listed_invoices(std::vector<Invoice_overview> rows, Invoice_order order,
                                              bool show_settled) {
  // Rows whose open balance is_null reports as null are the settled ones, and they are removed
  // before the sort.
  if (!show_settled) std::erase_if(rows, [](const Invoice_overview& row) { return row.open_balance.is_null(); });
  sort_invoice_overview(rows, order);
  return rows;
}

std::string_view invoice_list_heading(Invoice_order order) {
  switch (order) {
    case Invoice_order::priority:
      return "Fakturaer - prioritet orden";
    case Invoice_order::number:
      return "Fakturaer - nummerorden";
    case Invoice_order::customer:
      return "Fakturaer - ordnet efter kunde";
    case Invoice_order::balance:
      return "Fakturaer - ordnet efter saldo";
    case Invoice_order::due_date:
      return "Fakturaer - ordnet efter forfaldsdato";
  }
  // Reached only for a value outside the enumerators, since each named order returns above.
  report_internal_error("invoice_list_heading", std::string_view("ukendt sorteringsorden"));
}

Invoice_rows::Invoice_rows(std::vector<Invoice_overview> rows) : rows_(std::move(rows)) {
  for (const Invoice_overview& row : rows_) {
    // Compares by value and skips unset numbers; the first valid number is taken as it stands.
    // Example: numbers 3, unset, 12, 7 leave 12.
    if (row.number.is_valid() && (!highest_number_.is_valid() || row.number.value() > highest_number_.value()))
      highest_number_ = row.number;
    // Any valid date serves, so each one overwrites the last; rows without a date change nothing.
    if (row.invoice_date.is_valid()) invoice_date_ = row.invoice_date;
    if (row.due_date.is_valid()) due_date_ = row.due_date;
    totals_.add(row.total);
    balances_.add(row.open_balance);
  }
}

Invoice_rows::Invoice_rows(const Book& book, Invoice_order order, bool show_settled)
    : Invoice_rows(listed_invoices(book.get_invoices_with_balances(), order, show_settled)) {}

int Invoice_rows::row_count() const { return static_cast<int>(rows_.size()); }

Source_cell Invoice_rows::cell(int row, int column) const {
  const Invoice_overview& shown = overview(row);
  switch (column) {
    case nummer:
      return {shown.number.to_text(), Cell_alignment::right};
    case kunde:
      return {shown.customer_name};
    case dato:
      return {shown.invoice_date.to_iso_text(), Cell_alignment::right};
    case forfaldsdato:
      return {shown.due_date.to_iso_text(), Cell_alignment::right};
    case total:
      return {shown.total.to_signed_text(), Cell_alignment::right};
    case saldo:
      return {shown.open_balance.to_signed_text(), Cell_alignment::right};
  }
  report_internal_error("Invoice_rows::cell", std::string_view("ukendt kolonne"));
}

std::string Invoice_rows::widest_text(int column) const {
  switch (column) {
    case nummer:
      return highest_number_.to_text();
    case kunde:
      return {};
    case dato:
      return invoice_date_.to_iso_text();
    case forfaldsdato:
      return due_date_.to_iso_text();
    case total:
      return totals_.widest_signed_text();
    case saldo:
      return balances_.widest_signed_text();
  }
  report_internal_error("Invoice_rows::widest_text", std::string_view("ukendt kolonne"));
}

std::string Invoice_rows::widest_drawn_text(int column, Text_measure& measure) const {
  // Only the names need measuring with the font; every other column gets an empty text.
  if (column != kunde) return {};
  Widest_text widest(measure);
  for (const Invoice_overview& row : rows_) widest.add(row.customer_name);
  return widest.text();
}

const std::vector<Source_column>& Invoice_rows::columns() {
  static const std::vector<Source_column> named = {
      {"", "nummer", Cell_alignment::right, 9},
      {"", "kunde", Cell_alignment::left, -25},
      {"", "dato", Cell_alignment::right, 10},
      {"forfalds-", "dato", Cell_alignment::right, 10},
      {"", "total", Cell_alignment::right, longest_amount_chars()},
      // A balance holds an amount behind "D " or "K ".
      {"", "saldo", Cell_alignment::right, longest_amount_chars() + 1},
  };
  return named;
}

const Invoice_overview& Invoice_rows::overview(int row) const {
  check_precondition(0 <= row && row < row_count(), "Invoice_rows::overview", "0 <= row && row < row_count()");
  return rows_[row];
}

std::optional<int> Invoice_rows::row_of(const Invoice_number& number) const {
  // An unset number matches no row, not even rows whose own number is unset.
  if (!number.is_valid()) return std::nullopt;
  // Searches from the back so that, when a number appears in more than one row, the last of them
  // is found. Example: with three rows and the match in the last, found is rbegin, rend - found is
  // 3, and the row is 2.
  const auto found = std::find_if(rows_.rbegin(), rows_.rend(),
                                  [&](const Invoice_overview& row) { return row.number.value() == number.value(); });
  if (found == rows_.rend()) return std::nullopt;
  return static_cast<int>(rows_.rend() - found) - 1;
}

}  // namespace valnor
