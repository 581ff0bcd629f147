/*
 * Checks a new book's name and period in a fixed order and reports the first problem, with the
 * field it concerns.
 */
#include "talvero_engine/book/new_book_checks.h"

namespace valnor {

std::optional<New_book_problem> check_new_book(const std::string& name, const Simple_date& start,
                                               const Simple_date& end) {
  if (name.empty()) return New_book_problem{New_book_field::name, "Regnskabet skal have et navn"};
  // The size counts bytes, so a name of 100 letters that holds one "æ" is 101 bytes and is
  // refused.
  if (name.size() > longest_book_name)
    return New_book_problem{New_book_field::name,
                            "Regnskabets navn er temmelig langt - brug venligst et kortere navn"};
  if (!start.is_valid()) return New_book_problem{New_book_field::start_date, "Ugyldig startdato"};
  if (!end.is_valid()) return New_book_problem{New_book_field::end_date, "Ugyldig slutdato"};
  if (end <= start) return New_book_problem{New_book_field::end_date, "Slutdato skal være senere end startdato"};
  return std::nullopt;
}

}  // namespace valnor
