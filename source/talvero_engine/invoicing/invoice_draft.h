#pragma once
// The invoice or credit note that a dialogue is writing: its header, its lines, their
// calculation, and what is done to the lines.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/invoice_number.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "talvero_engine/invoicing/invoice_calculation.h"
#include "talvero_engine/invoicing/invoice_item.h"
#include "talvero_engine/records/customer.h"
#include "talvero_engine/records/invoice.h"

namespace valnor {

class Book;

// A plain record: the dialogue writes its fields into it, the checks, the document and the
// posting read it.
struct Invoice_draft {
  Invoice_number invoice_number;
  // No customer chosen while its identity is empty.
  Customer customer;
  Simple_date invoice_date;
  // Unset while the field is empty; a credit note needs none.
  Simple_date due_date;
  bool is_credit_note = false;
  // "att." and "Kundens ref.", printed on an issued invoice.
  std::string attention;
  std::string reference;
  // In printed order.
  std::vector<Invoice_item> items;
  Invoice_calculation invoice_calculation;

  // Replaces the calculation by one of the present lines, or without an invoice date by an
  // empty one. When the calculation throws, the calculation is reset to an empty one before
  // the error passes on, so no totals of other lines remain to be shown, printed or posted.
  void recalculate(const Book& book);

  // The invoice total, negative for a credit note.
  Money signed_total() const;
  // The record the invoice list keeps of the posted invoice.
  Invoice invoice() const;

  // Throws what calculating the invoice would throw with the line added (no index) or put in
  // place of the line at the index; nothing while the invoice has no date to calculate at.
  // The draft is not changed.
  void check_line(const Book& book, std::optional<std::size_t> index, const Invoice_item& line) const;

  // A line from the line dialogue is taken only when it can be posted or is a line of text;
  // anything else is dropped without a word. Each operation returns whether the lines
  // changed, after which the dialogue recalculates.
  static bool is_acceptable(const Invoice_item& line);
  bool add_line(const Invoice_item& line);
  // The index must name a line; a cancelled edit (an empty line) changes nothing.
  bool edit_line(std::size_t index, const Invoice_item& line);
  bool delete_line(std::size_t index);
  // Swaps the line with the one above it; not the first line.
  bool move_line_up(std::size_t index);
};

}  // namespace valnor
