#include "talvero_engine/book/book.h"

#include "core/checks.h"

namespace valnor {

// The comment is recorded on a copy and installed only once the journal holding it is on
// disk: a failed save must not leave history in memory that the next save would write as if
// it had happened.
void Book::add_journal_comment(const std::string& text, const Transaction_or_invoice_number& number) {
  check_precondition(is_valid(), "add_journal_comment", "is_valid()");
  check_not_read_only();
  Journal journal = journal_;
  journal.add_comment(text, number);
  save(journal);
  journal_ = std::move(journal);
  save(metadata_);
}

}  // namespace valnor
