#include "talvero_gui/selection/column_kind.h"

#include "core/money.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

// The daybook and the account lists are laid out in these widths on screen and on paper; a
// negative one is a column that takes the room the others leave.
TEST(column_kind_test, each_kind_has_the_width_its_columns_are_laid_out_in) {
  struct Case {
    Column_kind kind;
    int chars;
  };
  const Case cases[] = {
      {Column_kind::date, 10},
      {Column_kind::account_entry, -16},
      {Column_kind::account_entry_display, 9},
      {Column_kind::account_number, 9},
      // As wide as the longest amount a book holds, "-10.000.000.000.000,00".
      {Column_kind::amount, 22},
      {Column_kind::balance, 23},
      {Column_kind::vat_code, 5},
      {Column_kind::transaction_number, 8},
      {Column_kind::text, -25},
      {Column_kind::account_type, -16},
      {Column_kind::shortcut, -8},
      {Column_kind::balance_display, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(column_chars(c.kind), c.chars);
  }
  EXPECT_EQ(column_chars(Column_kind::amount), longest_amount_chars());
}

}  // namespace
}  // namespace valnor
