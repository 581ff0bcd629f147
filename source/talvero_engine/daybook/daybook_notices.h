#pragma once
// What the daybook tells of its book when the book is opened on it: that the book is
// write-protected, that it is closed, or that it holds post-close entries not yet carried to
// the next period. Where the data folder holds the book the close made for the next period,
// the notices name it; where the folder cannot tell, they speak of the next period.

#include <string>
#include <vector>

namespace valnor {

class Book;

struct Daybook_notice {
  std::string title;
  std::string text;

  friend bool operator==(const Daybook_notice&, const Daybook_notice&) = default;
};

// In the order they are told: the post-close entries first, then the write protection or,
// for a closed book, the closing, as postings in a closed book are allowed or not. None for a
// writable book that is not closed and holds no post-close entries.
std::vector<Daybook_notice> daybook_opening_notices(const Book& book, bool closed_book_postings_allowed);

// "Efterposteringer skal overføres!", for a book that holds post-close entries.
Daybook_notice post_close_entries_notice(const Book& book);

}  // namespace valnor
