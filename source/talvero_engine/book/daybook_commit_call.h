#pragma once
// Posting a book's daybook as an action without arguments, for code that runs and reports an
// action (the self-check) rather than calling the book itself.

#include <vector>

#include "talvero_engine/records/daybook_entry.h"

namespace valnor {

class Book;

// Holds the book, the lines and the posted flag by reference: the caller reads the flag after
// the call, and all three must outlive the action.
class Daybook_commit_call {
public:
  Daybook_commit_call(Book& book, const std::vector<Daybook_entry>& lines, bool& committed)
      : book_(&book), lines_(&lines), committed_(&committed) {}

  // Posts the lines with the book's own daybook voucher files. Which voucher files moved is
  // of no interest here, so that record is dropped. The book's refusals pass through.
  void operator()() const;

private:
  Book* book_;
  const std::vector<Daybook_entry>* lines_;
  bool* committed_;
};

}  // namespace valnor
