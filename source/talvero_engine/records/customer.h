#pragma once
// A customer of the debtor module and its row in the customer list file.

#include <string>

#include "core/csv.h"

namespace valnor {

// A record of texts. The identity is a random UUID that is never shown, so that a customer
// keeps its invoices when its name or shortcut changes.
struct Customer {
  std::string internal_uuid;
  std::string genvej;
  std::string navn;
  std::string email;
  std::string telefon;
  std::string adresse1;
  std::string adresse2;
  std::string adresse3;
  std::string adresse4;
  std::string cvr;
  std::string note1;
  std::string note2;
  // Read from the file but never written back nor shown.
  std::string mere3;
  std::string mere4;

  void assign_new_uuid();

  // A customer without an identity stands for "no customer".
  bool is_valid() const { return !internal_uuid.empty(); }

  // All fourteen texts, byte for byte: an edit that changes nothing stores nothing.
  friend bool operator==(const Customer&, const Customer&) = default;
};

// The fourteen column names of the customer list, in field order.
csv::Row customer_header();

// Column i gives field i; missing columns give empty texts, columns after the fourteenth
// are ignored. The texts are taken as they stand.
Customer customer_from_row(const csv::Row& row);

// The twelve fields that are written, identity first; mere3 and mere4 are left out.
csv::Row customer_to_row(const Customer& customer);

}  // namespace valnor
