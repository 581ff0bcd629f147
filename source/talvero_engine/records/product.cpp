/*
 * Converts products to and from semicolon-separated rows of the product register and stores them
 * through the book-file helpers. write_products first checks every product with refuse_unstorable,
 * so no row is written unless all of them would read back unchanged, then writes the header and
 * the rows, testing the stream after each. read_products turns each non-empty row after the header
 * into a Product, reading the price through price_from_text so that an overflowing amount is
 * reported like any other text that is no amount.
 */
#include "talvero_engine/records/product.h"

#include <stdexcept>

#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/records/book_file.h"

namespace valnor {

namespace {

const csv::options file_format{';', true};

[[noreturn]] void throw_not_an_amount(const std::string& text) {
  throw std::invalid_argument(Message_builder() << '"' << text << "\" er ikke et gyldigt beløb");
}

// The amount's own overflow error is meant for programmers; a damaged file gets the same
// Danish words as any other text that is no amount.
Money price_from_text(const std::string& text) {
  try {
    return Money(text);
  } catch (const std::range_error&) {
    throw_not_an_amount(text);
  }
}

// A price is storable only when its signed text parses back to an equal amount; any exception
// while parsing counts as not reading back.
bool price_reads_back(const Money& price) {
  try {
    return Money(price.to_signed_text()) == price;
  } catch (const std::exception&) {
    return false;
  }
}

// The writer would drop a line break in a text and the reader would trim blanks and cut long
// texts, so the next load would give another product than the one saved.
void refuse_unstorable(const Product& product) {
  // Every refusal names the product by its shortcut and the column, for example: Varen "abc" kan
  // ikke gemmes: feltet "tekst": followed by the reason.
  const auto refuse = [&](std::string_view column, const std::string& problem) {
    throw std::runtime_error(Message_builder() << "Varen \"" << product.genvej << "\" kan ikke gemmes: feltet \""
                                               << column << "\": " << problem);
  };
  // A problem with a field index names that column through product_header; a reason without an
  // index concerns the row as a whole and is reported last.
  const Row_storage_problem problem = row_storage_problem(product_to_row(product), file_format);
  if (problem.field) refuse(product_header()[*problem.field], problem.reason);
  // The price is tested after field problems, so a shortcut holding a line break is reported
  // before a price that is too large.
  if (!price_reads_back(product.enhedspris)) refuse("enhedspris", "beløbet er for stort");
  if (!problem.reason.empty())
    throw std::runtime_error(Message_builder() << "Varen \"" << product.genvej << "\" kan ikke gemmes: "
                                               << problem.reason);
}

}  // namespace

// uuid and the four mere fields take no part, and accounts compare by value(), so two products
// differing only in those fields are equal.
bool operator==(const Product& a, const Product& b) {
  return a.genvej == b.genvej && a.tekst == b.tekst && a.enhedspris == b.enhedspris && a.enhed == b.enhed &&
         a.konto.value() == b.konto.value() && a.momskode == b.momskode;
}

csv::Row product_header() {
  return {"uuid", "genvej", "tekst", "enhedspris", "enhed", "konto", "momskode", "mere1", "mere2", "mere3", "mere4"};
}

csv::Row product_to_row(const Product& product) {
  // The row has seven fields, matching the first seven of the header's eleven columns.
  return {product.uuid,  product.genvej,         product.tekst,   product.enhedspris.to_signed_text(),
          product.enhed, product.konto.to_text(), product.momskode};
}

Product product_from_row(const csv::Row& row) {
  Product product;
  product.uuid = csv::field_or_empty(row, 0);
  product.genvej = csv::field_or_empty(row, 1);
  product.tekst = csv::field_or_empty(row, 2);
  product.enhedspris = price_from_text(csv::field_or_empty(row, 3));
  product.enhed = csv::field_or_empty(row, 4);
  product.konto = Account_number(csv::field_or_empty(row, 5));
  product.momskode = csv::field_or_empty(row, 6);
  product.mere1 = csv::field_or_empty(row, 7);
  product.mere2 = csv::field_or_empty(row, 8);
  product.mere3 = csv::field_or_empty(row, 9);
  product.mere4 = csv::field_or_empty(row, 10);
  return product;
}

void write_products(std::ostream& output, const std::vector<Product>& products) {
  // Every product is checked before the writer is created, so a refusal throws before anything
  // reaches the stream.
  for (const Product& product : products) refuse_unstorable(product);
  csv::writer writer(output, product_header(), file_format);
  // Testing the stream as a bool catches both fail and bad, here after the header and below after
  // each row.
  if (!output) throw std::runtime_error("Skrivefejl");
  for (const Product& product : products) {
    writer.write_row(product_to_row(product));
    if (!output) throw std::runtime_error("Skrivefejl");
  }
}

std::vector<Product> read_products(std::istream& input) {
  std::vector<Product> products;
  csv::reader reader(input, true, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row))
    if (!row.empty()) products.push_back(product_from_row(row));
  // End of input sets fail but not bad, so only a stream that broke while reading is reported.
  if (input.bad()) throw std::runtime_error("Læsefejl");
  return products;
}

void write_products_file(const std::filesystem::path& path, const std::vector<Product>& products) {
  logging::log_debug() << "saving products to " << path.string();
  write_book_file(path, "vareregister", [&](std::ostream& output) { write_products(output, products); });
  logging::log_debug() << "products saved";
}

std::vector<Product> read_products_file(const std::filesystem::path& path) {
  std::vector<Product> products;
  // read_book_file passes the opened stream to the lambda, which assigns the parsed products to
  // the local vector returned afterwards.
  read_book_file(path, "vareregister", [&](std::istream& input) { products = read_products(input); });
  return products;
}

}  // namespace valnor
