#pragma once
// Whether a book takes invoices and credit notes: a write-protected book none, a closed one
// only while the temporary settings allow postings in a closed book, as for its daybook.

#include <optional>
#include <string>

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
// too: each one posted there must also reach the next period.
std::optional<Invoice_book_notice> invoice_book_notice(const Book& book);

// Throws std::runtime_error with the notice's text when the book takes no invoices.
void check_book_takes_invoices(const Book& book);

}  // namespace valnor
