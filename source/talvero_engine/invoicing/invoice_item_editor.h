#pragma once
// The rules of the dialogue in which one invoice line is written: what each field's change
// does to the line, what the fields then show, and when the line may be saved.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "core/non_negative_double.h"
#include "talvero_engine/invoicing/field_refusal.h"
#include "talvero_engine/invoicing/invoice_item.h"
#include "talvero_engine/records/product.h"

namespace valnor {

class Book;

// A typed quantity; unset when the text is no number.
non_negative_double read_quantity_field(std::string_view text);
// A typed amount; the unset zero when the text is no amount or one a book cannot store.
Money read_money_field(std::string_view text);

// The fields of the line dialogue.
enum class Invoice_item_field { product, text, quantity, unit_price, price };

// A refusal of what was typed into the line dialogue.
using Invoice_item_error = Field_refusal<Invoice_item_field>;

// The invoice's own test of a line about to be saved: throws when the invoice could not be
// calculated with it.
using Invoice_line_check = std::function<void(const Invoice_item& line)>;

// What the line dialogue's fields show after each change.
struct Invoice_item_fields {
  std::string product;  // the product's shortcut
  std::string text;
  std::string account;  // the line's account text
  std::string quantity;
  std::string unit;
  std::string unit_price;
  std::string price;  // the line total
  // "Antal" and "Enhedspris" take input only for a product with a unit.
  bool quantity_active = false;
  bool unit_price_active = false;
  // "Pris" takes input once the product names an account number.
  bool price_active = false;
};

// Edits a copy of a line. The dialogue feeds it each field's text as it changes, shows
// fields() after each call, and calls accept() for "&Gem"; result() is the line to hand back.
class Invoice_item_editor {
public:
  // The book's chart finds a product's account and its VAT codes judge the product's code;
  // the products are those the user picks from by shortcut. The check, when given, is the
  // invoice's test of the line before it is saved. Book and products must outlive the editor.
  Invoice_item_editor(const Book& book, const std::vector<Product>& products, bool allow_text_line,
                      Invoice_item item, Invoice_line_check check = {});

  // The product whose shortcut is the text, or no product. Choosing the line's own product
  // again changes nothing.
  void product_changed(std::string_view shortcut);
  void text_changed(std::string text);
  // The functions below recompute the total; a total past what a book can store leaves it
  // unset and throws the amount error (see Invoice_item::update_line_total) as an
  // Invoice_item_error of the field. An empty quantity is none (the unit price stands alone);
  // a text that is no quantity, a negative one among them, is refused and changes nothing.
  void quantity_changed(std::string_view text);
  // Only a product with a unit has a unit price of its own to change.
  void unit_price_changed(std::string_view text);
  // A typed price replaces the total and empties the quantity, so the line no longer claims
  // a quantity that the price does not come from.
  void price_changed(std::string_view text);

  Invoice_item_fields fields() const;

  // Throws Invoice_item_error with the first thing that keeps the line from being saved:
  // "Vælg produkt", "Produkttekst mangler", "Angiv antal enheder eller totalpris" (a product
  // with a unit) or "Angiv pris", "Varens momskode '<code>' findes ikke - ret varen!", an
  // account that is not in the chart or takes no postings, and the invoice check's refusal
  // (an amount refusal names the amount's field, any other the product's). With text lines
  // allowed, a line of text only passes.
  void accept();
  bool accepted() const { return accepted_; }

  // The edited line after accept(), an empty line otherwise: leaving the dialogue in any
  // other way gives nothing.
  Invoice_item result() const;

private:
  void check_account() const;
  void check_in_invoice() const;

  const Book& book_;
  const std::vector<Product>& products_;
  bool allow_text_line_;
  Invoice_item item_;
  Invoice_line_check check_;
  bool accepted_ = false;
};

}  // namespace valnor
