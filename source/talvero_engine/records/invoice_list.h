#pragma once
// The invoices and credit notes of a book by number, and their file "fakturaer.csv".

#include <cstddef>
#include <filesystem>
#include <istream>
#include <map>
#include <ostream>

#include "core/csv.h"
#include "core/invoice_number.h"
#include "talvero_engine/records/invoice.h"

namespace valnor {

class Invoice_list {
public:
  // Ascending by number; an unset number has the value 0 and comes first.
  using Map = std::map<Invoice_number, Invoice>;
  using const_iterator = Map::const_iterator;

  // Stores a copy under its number. A number already present throws std::runtime_error
  // "Intern fejl: fakturanummer <number> findes allerede" and changes nothing. An unset number
  // is stored like any other.
  void add(const Invoice& invoice);

  // A copy of the invoice with that number, or a default Invoice.
  Invoice get_by_number(const Invoice_number& number) const;
  bool contains(const Invoice_number& number) const;

  const_iterator begin() const { return invoices_.begin(); }
  const_iterator end() const { return invoices_.end(); }
  std::size_t size() const { return invoices_.size(); }
  bool empty() const { return invoices_.empty(); }

  friend bool operator==(const Invoice_list&, const Invoice_list&) = default;

private:
  Map invoices_;
};

// One row of "fakturaer.csv": customer uuid, number, invoice date, due date, total. A missing
// field reads as empty. An invoice date that is not a date throws Simple_date::bad_date and a
// total that is not an amount throws the amount's error; a number that is not one reads as
// unset and a due date that is not one as the zero date.
Invoice invoice_from_row(const csv::Row& row);
csv::Row invoice_to_row(const Invoice& invoice);

// Line 1 is skipped as the header and the separator is chosen from it; empty lines are
// skipped. Errors carry no line number: the caller names the file. Throws "Læsefejl" when the
// stream broke.
Invoice_list read_invoices(std::istream& input);

// Header and one row per invoice in ascending number order. Throws "Skrivefejl" as soon as the
// stream fails, and refuses, before writing its row, an invoice that would not read back as it
// is; the rows written so far stay in the stream.
std::ostream& write_invoices(std::ostream& output, const Invoice_list& list);

// The book's own "fakturaer.csv", through its checksum. The errors name the file:
// "Fejl ved læsning af fil med fakturaer, \"<path>\":\n…" and
// "Fejl ved skrivning af fakturaliste til filen \"<path>\": …". A failed save leaves the
// previous file in place.
Invoice_list read_invoices_file(const std::filesystem::path& path);
void write_invoices_file(const std::filesystem::path& path, const Invoice_list& list);

}  // namespace valnor
