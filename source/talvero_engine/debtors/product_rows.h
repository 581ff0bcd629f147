#pragma once
// The product list: the book's products in the Danish order of their shortcuts, as the
// products view and the product selection window show them. The product that a typed
// shortcut names is find_product_by_shortcut's.

#include <optional>
#include <string>
#include <vector>

#include "core/row_source.h"
#include "talvero_engine/records/product.h"

namespace valnor {

// Sorts by shortcut in Danish collation; shortcuts that collate alike keep no defined order.
void order_products_by_shortcut(std::vector<Product>& products);

class Product_rows : public Row_source {
 public:
  enum Column { genvej, tekst, enhed, enhedspris, konto, momskode };
  static constexpr int column_total = 6;

  // The products, ordered by shortcut whatever order the book keeps.
  explicit Product_rows(std::vector<Product> products);

  int row_count() const override;
  int column_count() const override { return column_total; }
  // The texts as stored; the unit price with its sign and Danish grouping, aligned right, and
  // empty when unset; the account's number, empty when unset.
  Source_cell cell(int row, int column) const override;

  // The columns in their order, as the lists show and print them.
  static const std::vector<Source_column>& columns();

  const Product& product(int row) const;
  // Copies of the products of the rows first to last, both included, in row order.
  std::vector<Product> products(int first, int last) const;
  // The row of the product with exactly this uuid; none for an empty or unknown uuid.
  std::optional<int> row_of(const std::string& uuid) const;

 private:
  std::vector<Product> products_;
};

}  // namespace valnor
