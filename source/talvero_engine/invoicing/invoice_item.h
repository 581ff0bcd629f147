#pragma once
// One line of an invoice or credit note being written: a product with its quantity and price,
// or a line of text only.

#include <string>

#include "core/money.h"
#include "core/non_negative_double.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/product.h"

namespace valnor {

// A new line has no product, no account, empty texts, no quantity and no amounts.
struct Invoice_item {
  // Empty for a line of text only.
  Product product;
  // The chart's account of the product's account number; the default account when the chart
  // has none.
  Account_description account;
  // From the product's text; the user may change it.
  std::string text;
  // "<number>, <name>, momskode <code>" for display; empty without an account.
  std::string account_text;
  // Unset when the product has no unit, or when the user typed the price instead.
  non_negative_double quantity;
  // Without VAT.
  Money unit_price;
  // Without VAT; unset when it cannot be computed.
  Money line_total;

  // Takes the product's text, account, unit price and (with a unit) a quantity of 1, and
  // recomputes the total. A product equal in content to the line's changes nothing, so the
  // user's own text and quantity stay.
  void set_product(const Product& new_product, const Chart_of_accounts& chart);

  // The unit price times the quantity, or the unit price alone without a quantity; unset
  // unless the line has a product, an account and a unit price. A total past what a book can
  // store leaves the total unset and throws std::invalid_argument
  // "\"<quantity> × <unit price>\" er ikke et gyldigt beløb".
  void update_line_total();

  // The text, followed by ", <quantity> <unit> à kr <unit price>" when the product has a unit
  // and the line a quantity: "Konsulenttimer, 2,5 timer à kr 850,00".
  std::string line_text() const;

  // The product's identity and shortcut are set.
  bool has_product() const;
  // A line that is posted: a product, an account from the chart and a total.
  bool is_product_line() const;
  // A line that carries only its text.
  bool is_text_line() const;
};

}  // namespace valnor
