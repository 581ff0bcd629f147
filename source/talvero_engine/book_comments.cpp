/*
 * Adds a comment to the journal of a valid book that is not read-only, then writes the journal and
 * the book's metadata back to its folder.
 */
#include "talvero_engine/book.h"

#include "core/checks.h"

namespace valnor {

void Book::add_journal_comment(const std::string& text, const Transaction_or_invoice_number& number) {
  check_precondition(is_valid(), "add_journal_comment", "is_valid()");
  check_not_read_only();
  journal_.add_comment(text, number);
  save(journal_);
  save(metadata_);
}

}  // namespace valnor
