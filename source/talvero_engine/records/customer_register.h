#pragma once
// The customers of a book, found by identity or by name or shortcut, and the customer list
// file "kunder.csv".

#include <filesystem>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "talvero_engine/records/customer.h"

namespace valnor {

// Names and shortcuts share one set of lookup keys (see locase_key), so a typed text can
// never stand for two customers.
class Customer_register {
public:
  Customer_register() = default;

  bool uuid_exists(const std::string& uuid) const;

  // Lookups copy the customer; the empty customer means "not found".
  Customer get_by_uuid(const std::string& uuid) const;
  Customer get_by_name_or_shortcut(std::string_view text) const;
  bool name_or_shortcut_exists(std::string_view text) const;

  // The name of the customer with that identity, "" when there is none.
  std::string customer_name(const std::string& uuid) const;

  // Stores the customer with every text but its identity trimmed of blanks, as a new one or
  // in place of the one with its identity. Throws std::runtime_error, leaving the register as
  // it was, when the name or the shortcut is empty, when a text could not be stored in the
  // customer list file unchanged, or when the name or the shortcut is already another
  // customer's. The customer must have an identity, one that the register holds exactly when
  // update_existing is set.
  void add_or_update(const Customer& customer, bool update_existing);

  // The register must hold the identity.
  void erase_by_uuid(const std::string& uuid);

  // Ordered by identity.
  std::vector<Customer> all_customers() const;

private:
  void refuse_key_of_other(const std::string& key, const std::string& text, const std::string& uuid) const;
  void erase_key_of(const std::string& text, const std::string& uuid);

  std::map<std::string, Customer> uuid_to_customer;
  // Keys are the Danish lower case of the stored (already trimmed) name or shortcut.
  std::map<std::string, std::string> name_to_uuid;
};

// Writes the header and one row per customer. Throws std::runtime_error "Skrivefejl" when
// the stream fails.
void write_customers(std::ostream& output, const Customer_register& customers);

// Reads a customer list with any of the reader's separators. A row that cannot be taken
// throws std::runtime_error "Fejl ved behandling af linie <n> af kundeliste: <reason>",
// where n counts every line of the file from 1, header and empty lines included; errors of
// the CSV reader keep their own text. A stream gone bad throws "Læsefejl".
Customer_register read_customers(std::istream& input);

// "kunder.csv" with its checksum file, as write_book_file and read_book_file do it, under the
// role "kunderegister".
void write_customers_file(const std::filesystem::path& path, const Customer_register& customers);
Customer_register read_customers_file(const std::filesystem::path& path);

}  // namespace valnor
