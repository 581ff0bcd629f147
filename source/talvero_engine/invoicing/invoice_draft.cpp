/*
 * Keeps the draft's calculation in step with its lines and edits the list of lines. recalculate
 * clears the calculation before building a new one, so a throwing calculation leaves it empty.
 * check_line builds a throwaway calculation on a copy of the lines, and only its throw matters.
 * The line operations check the index and the line first, and return false without touching the
 * list when either fails.
 */
#include "talvero_engine/invoicing/invoice_draft.h"

#include <utility>

#include "talvero_engine/book/book.h"

namespace valnor {

void Invoice_draft::recalculate(const Book& book) {
  // Reset first: if the constructor below throws, the assignment never happens and the empty
  // calculation stays.
  invoice_calculation = Invoice_calculation();
  if (!invoice_date.is_valid()) return;
  invoice_calculation = Invoice_calculation(book, invoice_number, invoice_date, items, is_credit_note);
}

void Invoice_draft::check_line(const Book& book, std::optional<std::size_t> index, const Invoice_item& line) const {
  if (!invoice_date.is_valid()) return;
  // A copy, so the trial line never reaches the draft's own lines; at() throws on an index past
  // the end.
  std::vector<Invoice_item> lines = items;
  if (index)
    lines.at(*index) = line;
  else
    lines.push_back(line);
  // The result is discarded; only whether the constructor throws matters.
  Invoice_calculation(book, invoice_number, invoice_date, lines, is_credit_note);
}

Money Invoice_draft::signed_total() const {
  const Money& total = invoice_calculation.invoice_total;
  // A credit note of 500,00 gives -500,00.
  return is_credit_note ? -total : total;
}

Invoice Invoice_draft::invoice() const {
  return Invoice{customer.internal_uuid, invoice_number, invoice_date, due_date, signed_total()};
}

bool Invoice_draft::is_acceptable(const Invoice_item& line) { return line.is_product_line() || line.is_text_line(); }

bool Invoice_draft::add_line(const Invoice_item& line) {
  if (!is_acceptable(line)) return false;
  items.push_back(line);
  return true;
}

bool Invoice_draft::edit_line(std::size_t index, const Invoice_item& line) {
  if (index >= items.size() || !is_acceptable(line)) return false;
  items[index] = line;
  return true;
}

bool Invoice_draft::delete_line(std::size_t index) {
  if (index >= items.size()) return false;
  // erase takes an iterator, and iterator arithmetic uses the signed difference type.
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool Invoice_draft::move_line_up(std::size_t index) {
  // Index 0 has no line above it; with three lines, index 2 swaps with index 1.
  if (index == 0 || index >= items.size()) return false;
  std::swap(items[index - 1], items[index]);
  return true;
}

}  // namespace valnor
