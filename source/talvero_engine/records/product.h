#pragma once
// A product that invoice lines are written from, and the product list file "varer.csv".

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "core/bounded_int.h"
#include "core/csv.h"
#include "core/money.h"

namespace valnor {

struct Product {
  // The identity, a random UUID that is never shown.
  std::string uuid;
  std::string genvej;
  std::string tekst;
  Money enhedspris;
  std::string enhed;
  Account_number konto;
  std::string momskode;
  // Read from the file but never written back nor shown.
  std::string mere1;
  std::string mere2;
  std::string mere3;
  std::string mere4;

  bool has_unit() const { return !enhed.empty(); }

  // Equal content: the identity and the reserved texts take no part, so an edit that
  // changes nothing the user sees is no change.
  friend bool operator==(const Product& a, const Product& b);
};

// The eleven column names of the product list, in field order.
csv::Row product_header();

// The seven fields that are written; mere1 to mere4 are left out.
csv::Row product_to_row(const Product& product);

// Column i gives field i; a missing column is empty text. A price that is no amount throws
// std::invalid_argument "\"<text>\" er ikke et gyldigt beløb"; an account that is no
// account number is read as unset.
Product product_from_row(const csv::Row& row);

// Writes the header and one row per product, in order. Throws std::runtime_error, before
// anything is written, when a product holds a text or a price that would not read back as
// it is; and "Skrivefejl" when the stream fails.
void write_products(std::ostream& output, const std::vector<Product>& products);

// Reads the products in file order. Identities and shortcuts are not tested here. A stream
// gone bad throws "Læsefejl"; errors of the CSV reader keep their own text.
std::vector<Product> read_products(std::istream& input);

// "varer.csv" with its checksum file, as write_book_file and read_book_file do it, under the
// role "vareregister".
void write_products_file(const std::filesystem::path& path, const std::vector<Product>& products);
std::vector<Product> read_products_file(const std::filesystem::path& path);

}  // namespace valnor
