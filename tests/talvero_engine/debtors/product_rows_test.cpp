/*
 * Checks that Product_rows sorts products by shortcut in Danish order, whatever order they arrive
 * in. It also checks how price and account cells are formatted, the split column headers, finding
 * a row by uuid, taking products by row, and behaviour with no products.
 */
#include "talvero_engine/debtors/product_rows.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

// Builds a test product whose text comes from its shortcut; price and account default to empty
// values.
Product product(std::string uuid, std::string genvej, Money price = Money(), Account_number konto = Account_number()) {
  Product result;
  result.uuid = std::move(uuid);
  result.genvej = std::move(genvej);
  result.tekst = "Tekst " + result.genvej;
  result.enhedspris = price;
  result.konto = konto;
  return result;
}

TEST(product_rows_test, lists_products_by_shortcut_in_danish_order_whatever_order_the_book_keeps) {
  const Product_rows rows({product("p1", "Åben"), product("p2", "øl", Money(1234.5), Account_number(1100)),
                           product("p3", "Æble"), product("p4", "abe"), product("p5", "zink")});
  std::vector<std::string> shortcuts;
  for (int row = 0; row < rows.row_count(); ++row) shortcuts.push_back(rows.cell(row, Product_rows::genvej).text);
  // Danish order puts Æ, Ø and Å after z, in that order.
  EXPECT_EQ(shortcuts, (std::vector<std::string>{"abe", "zink", "Æble", "øl", "Åben"}));

  std::vector<Source_cell> beer;
  for (int column = 0; column < rows.column_count(); ++column) beer.push_back(rows.cell(3, column));
  // Row 3 is "øl"; its 1234.5 shows with a dot for thousands and a comma for decimals,
  // right-aligned.
  EXPECT_EQ(beer[Product_rows::enhedspris], (Source_cell{"1.234,50", Cell_alignment::right}));
  EXPECT_EQ(beer[Product_rows::konto].text, "1100");
  // A product without price or account shows empty cells.
  EXPECT_EQ(rows.cell(0, Product_rows::enhedspris).text, "");
  EXPECT_EQ(rows.cell(0, Product_rows::konto).text, "");
  const Source_column& vat = Product_rows::columns()[Product_rows::momskode];
  EXPECT_EQ(vat.top + "|" + vat.bottom, "moms-|kode");

  EXPECT_EQ(rows.row_of("p2"), 3);
  EXPECT_EQ(rows.row_of("p9"), std::nullopt);
  EXPECT_EQ(rows.row_of(""), std::nullopt);
  ASSERT_EQ(rows.products(1, 2).size(), 2u);
  // Rows 1 and 2 are "zink" and "Æble", so the second is p3.
  EXPECT_EQ(rows.products(1, 2)[1].uuid, "p3");
  const Product_rows none(std::vector<Product>{});
  EXPECT_EQ(none.row_count(), 0);
  EXPECT_TRUE(none.products(0, -1).empty());
}

}  // namespace
}  // namespace valnor
