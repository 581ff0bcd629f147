#pragma once
// What a new book's name and period must be before anything is made: the checks of the
// dialogue that creates a book, in the order it reports them.

#include "core/simple_date.h"

#include <cstddef>
#include <optional>
#include <string>

namespace valnor {

// The input a problem is about, so the dialogue can put the keyboard there.
enum class New_book_field { name, start_date, end_date };

struct New_book_problem {
  New_book_field field;
  std::string message;

  friend bool operator==(const New_book_problem&, const New_book_problem&) = default;
};

// The longest name, in bytes of UTF-8; "æ" counts two.
inline constexpr std::size_t longest_book_name = 100;

// The first problem of: an empty name ("Regnskabet skal have et navn"), a name longer than
// longest_book_name ("Regnskabets navn er temmelig langt - brug venligst et kortere navn"),
// a start or end date that is not set ("Ugyldig startdato", "Ugyldig slutdato"), and an end
// on or before the start ("Slutdato skal være senere end startdato"); none when all is well.
std::optional<New_book_problem> check_new_book(const std::string& name, const Simple_date& start,
                                               const Simple_date& end);

}  // namespace valnor
