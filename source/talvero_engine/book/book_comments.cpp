#include "talvero_engine/book/book.h"

#include "core/checks.h"
#include "talvero_engine/book/book_change.h"

namespace valnor {

// The comment stays in memory only once the journal holding it stands: a failed save must not
// leave history in memory that the next save would write as if it had happened.
void Book::add_journal_comment(const std::string& text, const Transaction_or_invoice_number& number) {
  check_precondition(is_valid(), "add_journal_comment", "is_valid()");
  check_not_read_only();
  Change change(*this);
  change.keep(journal_);
  journal_.add_comment(text, number);
  save_with_master_data(journal_);
  change.commit();
}

}  // namespace valnor
