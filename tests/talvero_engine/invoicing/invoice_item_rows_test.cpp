#include "talvero_engine/invoicing/invoice_item_rows.h"

#include "talvero_engine/column_test_support.h"
#include "talvero_engine/invoicing/invoice_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

// The headings stand over the cells as the invoice dialogues show them: the account and the
// amount in columns of their own width, the line's text in what they leave, and each column
// aligned as its cells are, or an amount would print left of its heading.
TEST(invoice_item_rows_test, the_columns_read_as_the_invoice_dialogues_show_them) {
  const testing::Invoice_book invoice;
  const std::vector<Invoice_item> lines = {testing::item(invoice.book, testing::consulting(), 2)};
  const Invoice_item_rows rows(lines);
  const std::vector<Source_column>& columns = Invoice_item_rows::columns();
  EXPECT_EQ(testing::headings_of(columns),
            (std::vector<std::string>{"|tekst", "|konto", "moms-|kode", "beløb|u/moms"}));
  EXPECT_EQ(testing::fitting_columns_of(columns), std::vector<std::string>{"tekst"});
  ASSERT_EQ(static_cast<int>(columns.size()), rows.column_count());
  for (int column = 0; column < rows.column_count(); ++column)
    EXPECT_EQ(columns[static_cast<std::size_t>(column)].alignment, rows.cell(0, column).alignment) << column;
}

}  // namespace
}  // namespace valnor
