/*
 * Fills an invoice line from its product and computes its total. Each total is passed through the
 * book's own amount reading, so a product the book could not store becomes one
 * std::invalid_argument naming the quantity and price that gave it. The predicates at the end sort
 * lines into posted product lines and text-only lines for the draft and the editor.
 */
#include "talvero_engine/invoicing/invoice_item.h"

#include <stdexcept>

#include "core/message_builder.h"
#include "talvero_engine/book/book_lookups.h"

namespace valnor {

namespace {

// The amount error that the user would get for typing such a total, naming what gave it.
[[noreturn]] void throw_total_too_large(const non_negative_double& quantity, const Money& unit_price) {
  throw std::invalid_argument(Message_builder() << '"' << quantity.to_text() << " × " << unit_price.to_signed_text()
                                                << "\" er ikke et gyldigt beløb");
}

// The product, held to what a book file can store and read back: beyond that the journal
// could never be read again.
Money checked_product(const Money& unit_price, const non_negative_double& quantity) {
  try {
    const Money total = unit_price * quantity.value();
    // Round trip: the product is written as signed text and read back as a typed amount, so a
    // value that could not be stored and read throws here.
    return typed_amount(total.to_signed_text());
  } catch (const std::range_error&) {
    // Both a range failure and a parse failure turn into the same amount error.
    throw_total_too_large(quantity, unit_price);
  } catch (const std::invalid_argument&) {
    throw_total_too_large(quantity, unit_price);
  }
}

}  // namespace

void Invoice_item::set_product(const Product& new_product, const Chart_of_accounts& chart) {
  // Returning early keeps the user's own text and quantity when the same product is chosen again.
  if (new_product == product) return;
  product = new_product;
  text = product.tekst;
  account = chart.find_account(Account_or_invoice_number(product.konto));
  // The account text stays empty when the chart has no such account.
  account_text = account.is_valid() ? account_number_and_name(account) + ", momskode " + product.momskode : "";
  // A product with a unit starts at one unit; any other product has no quantity, so its unit price
  // is the total.
  quantity = product.has_unit() ? non_negative_double(1.0) : non_negative_double();
  unit_price = product.enhedspris;
  update_line_total();
}

void Invoice_item::update_line_total() {
  // Reset first, so a throw from checked_product leaves the total unset.
  line_total = Money();
  if (!has_product() || !account.is_valid() || !unit_price.is_valid()) return;
  // For example, 2,5 × 850,00 gives 2125,00; with no quantity, the total is 850,00.
  line_total = quantity.is_valid() ? checked_product(unit_price, quantity) : unit_price;
}

std::string Invoice_item::line_text() const {
  // Without a unit or a quantity, the line shows its text alone.
  if (!product.has_unit() || !quantity.is_valid()) return text;
  return text + ", " + quantity.to_text() + " " + product.enhed + " à kr " + unit_price.to_signed_text();
}

bool Invoice_item::has_product() const { return !product.uuid.empty() && !product.genvej.empty(); }

bool Invoice_item::is_product_line() const { return has_product() && account.is_valid() && line_total.is_valid(); }

// A line with a product is never a text line, even when it has text.
bool Invoice_item::is_text_line() const { return !text.empty() && !has_product(); }

}  // namespace valnor
