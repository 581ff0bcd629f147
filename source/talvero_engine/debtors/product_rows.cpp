/*
 * Holds the book's products as a row source and sorts them once, when the rows are built. All row
 * numbers index that sorted copy: cell turns a product's fields into display text, columns gives
 * the fixed layout the lists show and print, and product, products and row_of translate between
 * rows and records. The order does not change after construction, so a row number stays tied to
 * the same product for the life of the object.
 */
#include "talvero_engine/debtors/product_rows.h"

#include "core/checks.h"
#include "core/money.h"
#include "core/danish_text.h"
#include "talvero_engine/debtors/listed_records.h"

namespace valnor {

void order_products_by_shortcut(std::vector<Product>& products) {
  sort_in_danish_order(products, [](const Product& product) -> const std::string& { return product.genvej; });
}

// Sorting the moved-in vector here makes every later row number refer to shortcut order rather
// than to the order the caller passed.
Product_rows::Product_rows(std::vector<Product> products) : products_(std::move(products)) {
  order_products_by_shortcut(products_);
}

int Product_rows::row_count() const { return static_cast<int>(products_.size()); }

Source_cell Product_rows::cell(int row, int column) const {
  const Product& shown = product(row);
  switch (column) {
    case genvej:
      return {shown.genvej};
    case tekst:
      return {shown.tekst};
    case enhed:
      return {shown.enhed};
    case enhedspris:
      return {shown.enhedspris.to_signed_text(), Cell_alignment::right};
    case konto:
      return {shown.konto.to_text()};
    case momskode:
      return {shown.momskode};
  }
  // Only a column number outside the six values of Column falls through the switch to this point.
  report_internal_error("Product_rows::cell", std::string_view("ukendt kolonne"));
}

const std::vector<Source_column>& Product_rows::columns() {
  // Built on the first call and shared afterwards, so the amount width is taken from
  // longest_amount_chars() only once. The entries must keep the order of the Column enum, because
  // cell switches on the same indices.
  static const std::vector<Source_column> named = {
      {"", "genvej", Cell_alignment::left, -8},
      {"", "tekst", Cell_alignment::left, -25},
      {"", "enhed", Cell_alignment::left, -8},
      {"", "enhedspris", Cell_alignment::right, longest_amount_chars()},
      {"", "konto", Cell_alignment::left, 9},
      {"moms-", "kode", Cell_alignment::left, 5},
  };
  return named;
}

const Product& Product_rows::product(int row) const {
  // The range is checked before indexing, because the vector itself would not catch a bad row.
  check_precondition(0 <= row && row < row_count(), "Product_rows::product", "0 <= row && row < row_count()");
  return products_[row];
}

std::vector<Product> Product_rows::products(int first, int last) const {
  return detail::records_of_rows(products_, first, last, "Product_rows::products");
}

std::optional<int> Product_rows::row_of(const std::string& uuid) const {
  return detail::row_of_uuid(products_, &Product::uuid, uuid);
}

}  // namespace valnor
