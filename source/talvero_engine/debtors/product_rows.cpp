#include "talvero_engine/debtors/product_rows.h"

#include "core/checks.h"
#include "core/danish_text.h"
#include "talvero_engine/debtors/listed_records.h"

namespace valnor {

namespace {

constexpr Column_heading headings[] = {{"", "genvej"},     {"", "tekst"}, {"", "enhed"},
                                       {"", "enhedspris"}, {"", "konto"}, {"moms-", "kode"}};

}  // namespace

void order_products_by_shortcut(std::vector<Product>& products) {
  sort_in_danish_order(products, [](const Product& product) -> const std::string& { return product.genvej; });
}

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
  report_internal_error("Product_rows::cell", std::string_view("ukendt kolonne"));
}

Column_heading Product_rows::heading(int column) {
  check_precondition(0 <= column && column < columns, "Product_rows::heading", "0 <= column && column < columns");
  return headings[column];
}

const Product& Product_rows::product(int row) const {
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
