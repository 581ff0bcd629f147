/*
 * Runs the book's daybook posting through stored references, so the caller can run it without
 * arguments.
 */
#include "talvero_engine/book/daybook_commit_call.h"

#include "talvero_engine/book/book.h"

namespace valnor {

void Daybook_commit_call::operator()() const {
  Daybook_voucher_set committed_voucher_files;
  book_->commit_daybook_and_vouchers(*lines_, book_->daybook_vouchers(), *committed_, committed_voucher_files);
}

}  // namespace valnor
