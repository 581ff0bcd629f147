#pragma once
// Closing a book's period: what the year-end dialogue proposes and accepts, and the close
// itself, which makes the next period's book and marks the old one closed, both or neither.

#include "core/simple_date.h"
#include "talvero_engine/book/book.h"

#include <optional>
#include <string>

namespace valnor {

// The input a problem is about, so the dialogue can put the keyboard there.
enum class Book_close_field { name, end_date };

struct Book_close_problem {
  Book_close_field field;
  std::string message;

  friend bool operator==(const Book_close_problem&, const Book_close_problem&) = default;
};

// The dialogue builds one over the open book before it shows anything, asks it for the
// proposals, checks what the user typed with check() (the end-date field in the error colour
// while end_date_is_wrong()), and on OK calls close().
class Book_close {
public:
  // Refuses, with std::runtime_error and nothing changed, a book that cannot be closed: a
  // chart without its two result accounts ("Fejl i kontoplan: ..."), a write-protected or
  // closed book, a daybook with a line that holds more than a voucher number and a date
  // ("Kassekladden indeholder poster, der ikke er bogførte;\n..."), and daybook voucher files
  // ("Kassekladden indeholder bilagsfiler, der ikke er bogførte;\n..."). The book must be
  // valid and outlive the object.
  explicit Book_close(Book& closing);

  // The closing book's name with its years raised; empty when it holds no year.
  std::string proposed_name() const;
  // The day after the closing book's end; not for the user to change.
  const Simple_date& start_date() const { return start_; }
  // The day before the start's anniversary, so that a year from 1 March holds the next 29
  // February when there is one: the closing book's end plus one year, unless that end is 28
  // February before a leap year.
  Simple_date proposed_end_date() const;

  // A set end date that is not after the start.
  bool end_date_is_wrong(const Simple_date& end) const;
  // The first of: "Ugyldig slutdato" for an end date that is not set or not after the start,
  // and "Det nye regnskab skal have et navn"; none when both will do.
  std::optional<Book_close_problem> check(const std::string& name, const Simple_date& end) const;

  // Makes the next period's book, open and saved, with the closing book's chart of accounts,
  // VAT codes, customers, products, debtor settings and company information, the opening
  // entries as its daybook, the open invoices as its invoice list and the closing book's uuid1
  // as the book it continues, and marks the closing book closed in the same change that lists
  // the new one: a failure or a crash anywhere leaves both or neither. Throws check()'s message, the imbalance of the opening entries
  // and the new book's refusals (a name in use) before anything is made, and then the errors
  // of writing either book, with no new book left and the closing one as it was. Once that
  // change stands the close is made, also when a file of it could not yet be put in place:
  // both books then name what was left (Book::unfinished_data_folder_change), and the close
  // is finished the next time the data folder can be written.
  Book close(const std::string& name, const Simple_date& end);

private:
  Book& closing_;
  Simple_date start_;
};

// What the user reads once the year is closed: that the closed book is closed and the next
// one made, where the opening entries wait and how postings in the closed book are allowed;
// and, when the close could not yet be put wholly in place, which file stopped it and why,
// that it stands, and that the user finishes it with "Filer"->"Åbn eksisterende regnskab" once
// the data folder can be written again.
std::string closed_notice(const std::string& closed_name, const Book& next);

}  // namespace valnor
