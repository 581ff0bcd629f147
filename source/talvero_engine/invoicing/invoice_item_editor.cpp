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

namespace {

// A total that cannot be stored is the fault of the field that gave it.
template <class Change>
void change_amount(Invoice_item_field field, Change&& change) {
  try {
    std::forward<Change>(change)();
  } catch (const std::invalid_argument& error) {
    throw Invoice_item_error(field, error.what());
  }
}

// The line's amount comes from its quantity while it has one, else from its price.
Invoice_item_field amount_field(const Invoice_item& item) {
  return item.product.has_unit() && item.quantity.is_valid() ? Invoice_item_field::quantity
                                                            : Invoice_item_field::price;
}

}  // namespace

Invoice_item_editor::Invoice_item_editor(const Book& book, const std::vector<Product>& products, bool allow_text_line,
                                         Invoice_item item, Invoice_line_check check)
    : book_(book),
      products_(products),
      allow_text_line_(allow_text_line),
      item_(std::move(item)),
      check_(std::move(check)) {}

void Invoice_item_editor::product_changed(std::string_view shortcut) {
  const auto found = find_product_by_shortcut(products_, shortcut);
  item_.set_product(found == products_.end() ? Product() : *found, book_.chart_of_accounts());
}

void Invoice_item_editor::text_changed(std::string text) { item_.text = std::move(text); }

// A quantity that is not one must not pass for none: the line would then be billed at one
// unit without a word.
void Invoice_item_editor::quantity_changed(std::string_view text) {
  const non_negative_double quantity = read_quantity_field(text);
  if (!quantity.is_valid() && text.find_first_not_of(" \t") != std::string_view::npos)
    throw Invoice_item_error(Invoice_item_field::quantity,
                             Message_builder() << "Ugyldigt antal \"" << text
                                               << "\"\nAntal skal være et tal på 0 eller derover, f.eks. 2 eller 1,5");
  item_.quantity = quantity;
  change_amount(Invoice_item_field::quantity, [this] { item_.update_line_total(); });
}

void Invoice_item_editor::unit_price_changed(std::string_view text) {
  if (!item_.product.has_unit()) return;
  item_.unit_price = read_money_field(text);
  change_amount(Invoice_item_field::unit_price, [this] { item_.update_line_total(); });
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
  using enum Invoice_item_field;
  if (!(allow_text_line_ && item_.is_text_line())) {
    if (!item_.has_product()) throw Invoice_item_error(product, "Vælg produkt");
    check_account();
    if (item_.text.empty()) throw Invoice_item_error(text, "Produkttekst mangler");
    if (!item_.line_total.is_valid())
      throw item_.product.has_unit() ? Invoice_item_error(quantity, "Angiv antal enheder eller totalpris")
                                     : Invoice_item_error(price, "Angiv pris");
    const std::string& code = item_.product.momskode;
    if (!code.empty() && !book_.vat_codes().is_defined(code))
      throw Invoice_item_error(product, Message_builder() << "Varens momskode '" << code << "' findes ikke - ret varen!");
    check_in_invoice();
  }
  accepted_ = true;
}

// A line on an account that is missing or takes no postings could never be posted: it is
// refused here rather than dropped or left for the posting to refuse.
void Invoice_item_editor::check_account() const {
  if (!item_.account.is_valid())
    throw Invoice_item_error(Invoice_item_field::product, Message_builder() << "Varens konto " << item_.product.konto
                                                                            << " findes ikke i kontoplanen - ret varen!");
  if (!item_.account.is_posting_account())
    throw Invoice_item_error(Invoice_item_field::product,
                             Message_builder() << "Der kan ikke posteres på varens konto \""
                                               << account_number_and_name(item_.account) << "\" - ret varen!");
}

// A line the invoice cannot be calculated with (its sums past what a book can store, a VAT
// code that may not be invoiced) is refused while the user can still mend it, and the rest
// of the invoice stays as it was.
void Invoice_item_editor::check_in_invoice() const {
  if (!check_) return;
  try {
    check_(item_);
  } catch (const std::invalid_argument& error) {
    throw Invoice_item_error(amount_field(item_), error.what());
  } catch (const std::exception& error) {
    throw Invoice_item_error(Invoice_item_field::product, error.what());
  }
}

Invoice_item Invoice_item_editor::result() const { return accepted_ ? item_ : Invoice_item(); }

}  // namespace valnor
