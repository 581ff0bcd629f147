#include "talvero_engine/invoicing/invoice_item_editor.h"

#include <stdexcept>
#include <utility>

#include "core/message_builder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/book_lookups.h"

namespace valnor {

non_negative_double read_quantity_field(std::string_view text) { return non_negative_double(text); }

Money read_money_field(std::string_view text) {
  try {
    return typed_amount(text);
  } catch (const std::exception&) {
    return Money();
  }
}

Invoice_item_editor::Invoice_item_editor(const Book& book, const std::vector<Product>& products, bool allow_text_line,
                                         Invoice_item item)
    : book_(book), products_(products), allow_text_line_(allow_text_line), item_(std::move(item)) {}

void Invoice_item_editor::product_changed(std::string_view shortcut) {
  const auto found = find_product_by_shortcut(products_, shortcut);
  item_.set_product(found == products_.end() ? Product() : *found, book_.chart_of_accounts());
}

void Invoice_item_editor::text_changed(std::string text) { item_.text = std::move(text); }

void Invoice_item_editor::quantity_changed(std::string_view text) {
  item_.quantity = read_quantity_field(text);
  item_.update_line_total();
}

void Invoice_item_editor::unit_price_changed(std::string_view text) {
  if (!item_.product.has_unit()) return;
  item_.unit_price = read_money_field(text);
  item_.update_line_total();
}

void Invoice_item_editor::price_changed(std::string_view text) {
  item_.line_total = read_money_field(text);
  item_.quantity = non_negative_double();
}

Invoice_item_fields Invoice_item_editor::fields() const {
  const bool has_unit = item_.product.has_unit();
  return Invoice_item_fields{
      .product = item_.product.genvej,
      .text = item_.text,
      .account = item_.account_text,
      .quantity = item_.quantity.to_text(),
      .unit = item_.product.enhed,
      .unit_price = item_.unit_price.to_signed_text(),
      .price = item_.line_total.to_signed_text(),
      .quantity_active = has_unit,
      .unit_price_active = has_unit,
      .price_active = item_.product.konto.is_valid(),
  };
}

void Invoice_item_editor::accept() {
  if (!(allow_text_line_ && item_.is_text_line())) {
    if (!item_.has_product()) throw std::runtime_error("Vælg produkt");
    if (item_.text.empty()) throw std::runtime_error("Produkttekst mangler");
    if (!item_.line_total.is_valid())
      throw std::runtime_error(item_.product.has_unit() ? "Angiv antal enheder eller totalpris" : "Angiv pris");
    const std::string& code = item_.product.momskode;
    if (!code.empty() && !book_.vat_codes().is_defined(code))
      throw std::runtime_error(Message_builder() << "Varens momskode '" << code << "' findes ikke - ret varen!");
  }
  accepted_ = true;
}

Invoice_item Invoice_item_editor::result() const { return accepted_ ? item_ : Invoice_item(); }

}  // namespace valnor
