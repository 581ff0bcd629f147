/*
 * Reads the editable master data from a book, and writes back to it only the fields that differ
 * from an earlier snapshot. All of them go through one book change, and lifting write protection
 * must be confirmed before anything is touched.
 */
#include "talvero_engine/book/editable_master_data.h"

#include "talvero_engine/book/book.h"

namespace valnor {

Editable_master_data Editable_master_data::from_book(const Book& book) {
  return {book.name(), book.start_date(), book.end_date(), book.get_next_invoice_number(), book.read_only()};
}

void Editable_master_data::apply(const Editable_master_data& stored, Book& book,
                                 const std::function<bool()>& confirm_lifting_protection) const {
  // Equal values mean nothing was edited: no confirmation is asked and the book is left untouched.
  if (*this == stored) return;
  const bool lifting_protection = stored.write_protected && !write_protected;
  if (lifting_protection && !confirm_lifting_protection()) return;
  book.change_as_one([&] {
    if (lifting_protection) book.set_read_only(false);
    if (name != stored.name) book.rename(name);
    if (start_date != stored.start_date || end_date != stored.end_date) book.change_dates(start_date, end_date);
    if (book.debtor_accounting_is_used() && next_invoice_number != stored.next_invoice_number)
      book.change_next_invoice_number(next_invoice_number);
    if (!stored.write_protected && write_protected) book.set_read_only(true);
  });
}

}  // namespace valnor
