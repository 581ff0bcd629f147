/*
 * Converts a Customer to and from a customer-list CSV row through one table of member pointers,
 * which fixes the column order shared by the header names, the reader and the writer.
 */
#include "talvero_engine/records/customer.h"

#include "core/uuid_text.h"

namespace valnor {

namespace {

// The fields in file order, so that header, reader and writer cannot disagree.
constexpr std::string Customer::*fields[] = {
    &Customer::internal_uuid, &Customer::genvej,   &Customer::navn,     &Customer::email,    &Customer::telefon,
    &Customer::adresse1,      &Customer::adresse2, &Customer::adresse3, &Customer::adresse4, &Customer::cvr,
    &Customer::note1,         &Customer::note2,    &Customer::mere3,    &Customer::mere4};

// The writer takes only the first twelve entries of fields, so mere3 and mere4, last in the table,
// are read but never written.
constexpr std::size_t written_field_count = 12;

}  // namespace

void Customer::assign_new_uuid() { internal_uuid = new_uuid_text(); }

csv::Row customer_header() {
  return {"uuid",     "genvej",   "navn", "email", "telefon", "adresse1", "adresse2",
          "adresse3", "adresse4", "cvr",  "note1", "note2",   "mere3",    "mere4"};
}

Customer customer_from_row(const csv::Row& row) {
  Customer customer;
  // The loop runs over the fields table, not over the row, so columns beyond the table are never
  // looked at.
  for (std::size_t i = 0; i < std::size(fields); ++i) customer.*fields[i] = csv::field_or_empty(row, i);
  return customer;
}

csv::Row customer_to_row(const Customer& customer) {
  csv::Row row;
  row.reserve(written_field_count);
  for (std::size_t i = 0; i < written_field_count; ++i) row.push_back(customer.*fields[i]);
  return row;
}

}  // namespace valnor
