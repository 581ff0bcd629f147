/*
 * Checks Invoice_item on its own. set_product fills text, account text, quantity and unit price
 * from a product looked up in the standard chart, and update_line_total derives line_total from
 * unit price and quantity. line_text, is_product_line and is_text_line then describe the finished
 * line. Tests assign quantity or unit_price directly and call update_line_total before reading the
 * total.
 */
#include "talvero_engine/invoicing/invoice_item.h"

#include <gtest/gtest.h>

#include "support/expect_error.h"
#include "talvero_engine/invoicing/invoice_test_support.h"

namespace valnor {
namespace {

using testing::consulting;
using testing::expect_error;
using testing::fee;
using testing::product;
using testing::standard_chart;

TEST(invoice_item_test, a_product_brings_its_text_account_quantity_and_price) {
  struct Case {
    Product product;
    const char* account_text;
    const char* quantity;
    const char* line_total;
  };
  // A product with a unit starts at quantity 1, and one without a unit gets no quantity and its
  // price as total. A product whose account is missing from the chart gets no account text and no
  // total, even though its quantity is 1.
  const Case cases[] = {
      {consulting(), "1100, Salg af ydelser, Danmark, momskode S25", "1", "850,00"},
      {fee(), "1130, Momsfrit salg, momskode ", "", "200,00"},
      // No such account in the chart: nothing to post the line on.
      {product("ukendt", "Ukendt", "10,00", "stk", 4711, ""), "", "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product.genvej);
    Invoice_item item;
    item.set_product(c.product, standard_chart());
    EXPECT_EQ(item.text, c.product.tekst);
    EXPECT_EQ(item.account_text, c.account_text);
    EXPECT_EQ(item.quantity.to_text(), c.quantity);
    EXPECT_EQ(item.unit_price, c.product.enhedspris);
    EXPECT_EQ(item.line_total.to_signed_text(), c.line_total);
  }
}

TEST(invoice_item_test, the_same_product_again_keeps_what_the_user_changed) {
  Invoice_item item;
  item.set_product(consulting(), standard_chart());
  item.text = "Rådgivning i marts";
  item.quantity = non_negative_double(3.0);
  item.update_line_total();
  Product same = consulting();
  // Only the identity differs. The typed text is kept, and so is the quantity, since the total
  // stays 3 × 850,00 = 2.550,00.
  same.uuid = "en anden identitet";
  item.set_product(same, standard_chart());
  EXPECT_EQ(item.text, "Rådgivning i marts");
  EXPECT_EQ(item.line_total.to_signed_text(), "2.550,00");
}

TEST(invoice_item_test, the_line_total_is_price_times_quantity_rounded_to_the_ore) {
  struct Case {
    const char* price;
    double quantity;  // negative: no quantity
    const char* total;
  };
  // Half øre round away from zero. 0,01 × 0,5 = 0,005 becomes 0,01, and -0,01 × 1,5 = -0,015
  // becomes -0,02.
  const Case cases[] = {
      {"99,95", -1, "99,95"},       // no quantity: the price itself
      {"99,95", 0, "0,00"},         // a quantity of 0 still counts
      {"850,00", 2.5, "2.125,00"},  //
      {"0,01", 0.5, "0,01"},        // half an øre away from zero
      {"-0,01", 1.5, "-0,02"},      //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    Invoice_item item;
    item.set_product(consulting(), standard_chart());
    item.unit_price = Money(std::string_view(c.price));
    item.quantity = non_negative_double(c.quantity);
    item.update_line_total();
    EXPECT_TRUE(item.line_total.is_valid());
    EXPECT_EQ(item.line_total.to_signed_text(), c.total);
  }
}

// A total past what a book can store is the amount error, and leaves no total behind.
TEST(invoice_item_test, a_total_too_large_to_store_is_the_amount_error) {
  struct Case {
    double quantity;
    const char* message;
  };
  // 1e11 × 850,00 is far beyond the storable limit. 1e19 øre already exceeds a signed 64-bit
  // integer, so the multiplication must be caught before it overflows. The message writes the
  // quantity in full digits.
  const Case cases[] = {
      {1e11, "\"100000000000 × 850,00\" er ikke et gyldigt beløb"},
      // Past even what 64 bits of øre hold.
      {1e19, "\"10000000000000000000 × 850,00\" er ikke et gyldigt beløb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Invoice_item item;
    item.set_product(consulting(), standard_chart());
    item.quantity = non_negative_double(c.quantity);
    expect_error<std::invalid_argument>([&] { item.update_line_total(); }, c.message);
    // After the error the total is invalid, and the line no longer counts as a product line. A
    // product line therefore needs a valid total.
    EXPECT_FALSE(item.line_total.is_valid());
    EXPECT_FALSE(item.is_product_line());
  }
}

// Quantity, unit and unit price appear in the text only when the line has both a quantity and a
// unit. Clearing the quantity, or a product without a unit, leaves the bare product text.
TEST(invoice_item_test, the_printed_text_names_quantity_unit_and_price_only_with_both) {
  Invoice_item hours;
  hours.set_product(consulting(), standard_chart());
  hours.quantity = non_negative_double(2.5);
  EXPECT_EQ(hours.line_text(), "Konsulenttimer, 2,5 timer à kr 850,00");
  hours.quantity = non_negative_double();
  EXPECT_EQ(hours.line_text(), "Konsulenttimer");
  Invoice_item charge;
  charge.set_product(fee(), standard_chart());
  EXPECT_EQ(charge.line_text(), "Administrationsgebyr");
}

// An empty item is neither kind of line. A text alone makes a text line, and a product makes a
// product line but not also a text line.
TEST(invoice_item_test, a_line_is_a_product_line_or_a_text_line) {
  Invoice_item empty;
  EXPECT_FALSE(empty.is_product_line());
  EXPECT_FALSE(empty.is_text_line());
  Invoice_item text;
  text.text = "Levering uge 12";
  EXPECT_TRUE(text.is_text_line());
  Invoice_item hours;
  hours.set_product(consulting(), standard_chart());
  EXPECT_TRUE(hours.is_product_line());
  EXPECT_FALSE(hours.is_text_line());
}

}  // namespace
}  // namespace valnor
