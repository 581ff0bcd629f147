#pragma once
// The books of the periods after a closed book's: the one its year-end close made, the one
// that book's close made, and so on, held while a posting in the closed book carries invoices
// and invoice numbers over to them.

#include <string>
#include <vector>

#include "core/invoice_number.h"
#include "talvero_engine/book/book.h"

namespace valnor {

// The books of the closed book's data folder that continue it: those whose master data name
// it, by its uuid1, as the book they continue, then those that name one of them, and so on,
// nearest first. A book that names no book continues a period when it starts the day after
// that period ends and has that period's company data (company name and registration number,
// both given): a chain closed by an earlier version, or a next year made by hand. Read from
// their master data without taking their locks; none for a book that is not closed, has no
// data folder or no uuid1. A book whose files cannot be read is not among them; the checks
// before a posting refuse it. A restored copy keeps the uuid1 and the mark of the book it was
// taken from, so two books can continue one: both are taken, and one series runs through them.
std::vector<std::string> next_period_book_names(const Book& book);

// The nearest of them that take the invoices the closed book's postings are carried on: the
// book the close made, known by the uuid2 the close recorded. Where that book is not among
// them (a close by an earlier version, or a restore that replaced it), every book that
// continues the closed book itself.
std::vector<std::string> nearest_next_period_book_names(const Book& book);

// The copies of the book the close made that were restored beside it: they continue the
// closed book too, and the series runs past their numbers, but they take no invoices.
std::vector<std::string> restored_next_period_copy_names(const Book& book);

// The number a new invoice of the book takes: its own next number, in a closed book raised to
// the next number of every book that follows it and past every number one of them holds, so
// that one series runs through the periods and no number is given twice. Unset while debtor
// accounting is off, and when the series has no number left.
Invoice_number invoice_number_to_give(const Book& book);

// Refuses, with std::runtime_error, a number that a book following the closed book has
// already given out: one below its next number, or one its invoice list holds; and, naming
// the book, its file and the reason, any book of the data folder whose files cannot be read,
// as it may have given the number. Read without the books' locks, for the checks before a
// posting; the posting checks again under them.
void check_not_given_later(const Book& book, const Invoice_number& number);

// The following books, each open under its own lock while the object lives.
class Next_period_books {
public:
  // None: for a posting that carries nothing over.
  Next_period_books() = default;
  // Opens every following book of the closed book. Refuses, with std::runtime_error and
  // nothing changed, a book that is in use ("Regnskabet for næste periode \"<navn>\" er i
  // brug. Luk det, før du bogfører i det afsluttede regnskab.") or write-protected, and any
  // book of the data folder whose files cannot be read; the errors of a damaged book pass on.
  explicit Next_period_books(Book& closed);

  bool empty() const { return books_.empty(); }

  // Refuses, with std::runtime_error, an invoice number that a following book has already
  // given out (as check_not_given_later).
  void check_number_is_free(const Invoice_number& number) const;

  // Refuses, with std::runtime_error naming both books and both invoices, an invoice carried
  // over to a book that holds a different invoice under its number: the carried lines would
  // be posted against the other one. A restored copy takes no carried lines, and is not asked.
  void check_takes(const std::vector<Invoice>& invoices, const Book& closed) const;

  // Inside the closed book's open change of the data folder: each invoice (and its customer,
  // from the closed book's customers) that a book taking invoices lacks joins its invoice
  // list, and a next invoice number of any following book below the given one (when set: a
  // number was given out) is raised to it; a book that takes none of it is not written. The books in memory are for this change only: after a failure they
  // no longer match their folders.
  void stage(const std::vector<Invoice>& invoices, const Customer_register& customers,
             const Invoice_number& next_number);

private:
  struct Following_book {
    Book book;
    // Continues the closed book itself.
    bool nearest = false;
    // As nearest_next_period_book_names.
    bool takes_invoices = false;
  };
  std::vector<Following_book> books_;
};

}  // namespace valnor
