#pragma once
// The master data a user may change in the master-data view (name, period, next invoice
// number, write protection) and the order in which a change of them reaches the book.

#include "core/invoice_number.h"
#include "core/simple_date.h"

#include <functional>
#include <string>

namespace valnor {

class Book;

struct Editable_master_data {
  std::string name;
  Simple_date start_date;
  Simple_date end_date;
  // Only used with debtor accounting.
  Invoice_number next_invoice_number;
  bool write_protected = false;

  static Editable_master_data from_book(const Book& book);

  // Names byte for byte, dates, the invoice numbers' values and the flags.
  friend bool operator==(const Editable_master_data&, const Editable_master_data&) = default;

  // Makes the book what these values say, where they differ from the stored ones (what the
  // book held when they were read). Lifting the write protection must be confirmed first;
  // without that nothing changes. Then, each through the book's own operation: the
  // protection lifted first, so that the rest is allowed; the name; the period; the next
  // invoice number (with debtor accounting); and the protection set last, after the other
  // changes. They are one change of the book (Book::change_as_one): the first refusal stops
  // the rest and reaches the caller, and what was changed before it stays changed; any other
  // failure changes nothing.
  void apply(const Editable_master_data& stored, Book& book,
             const std::function<bool()>& confirm_lifting_protection) const;
};

}  // namespace valnor
