#pragma once
// Whether a book takes invoices and credit notes: a write-protected book none, a closed one
// only while the temporary settings allow postings in a closed book, as for its daybook.

#include <optional>
#include <string>
#include <vector>

#include "core/invoice_number.h"

namespace valnor {

class Book;

// What the invoice dialogues tell before they open.
struct Invoice_book_notice {
  std::string title;
  std::string text;
  // The book takes no invoices, and the dialogue does not open.
  bool refused = false;

  friend bool operator==(const Invoice_book_notice&, const Invoice_book_notice&) = default;
};

// None for a writable book that is not closed. A closed book that takes invoices is told of
// too: each one posted there must also reach the next period. The books that follow a closed
// book are opened under their locks for a moment, so that one in use, write-protected or
// unreadable refuses the dialogue with the posting's own error before the user types.
std::optional<Invoice_book_notice> invoice_book_notice(Book& book);

// The number to propose once an invoice or credit note stands: the number the book gives next
// (invoice_number_to_give). When the data folder cannot be read for it, the number is unset
// and failure tells the user what stands (the invoice posted here, and created in the next
// period's books named, read before the posting) and why no number could be found.
struct Number_after_posting {
  Invoice_number number;
  std::string failure;
};
Number_after_posting number_to_give_after_posting(const Book& book, const Invoice_number& posted, bool credit,
                                                  const std::vector<std::string>& next_books);

// Throws std::runtime_error with the notice's text when the book takes no invoices.
void check_book_takes_invoices(const Book& book);

}  // namespace valnor
