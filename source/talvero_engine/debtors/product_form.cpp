#include "talvero_engine/debtors/product_form.h"

#include <stdexcept>

#include "core/checks.h"
#include "core/message_builder.h"
#include "core/uuid_text.h"
#include "talvero_engine/records/vat_code_spec.h"

namespace valnor {

namespace {

// The amount of a non-empty price field, or none when the text is no amount the book can
// store.
std::optional<Money> price_of(const std::string& text) {
  try {
    return typed_amount(text);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

bool is_vat_code(const Vat_codes& vat_codes, const std::string& code) {
  return !code.empty() && vat_codes.is_defined(code);
}

// The account the checked form names by its number: looking the number up as a text could
// find another account whose shortcut is that number.
Account_description account_of(const Chart_of_accounts& chart, const Product_form_check& check) {
  return chart.find_account(Account_number(check.form.konto));
}

}  // namespace

Product_form product_form(const Product& product) {
  return {product.genvej, product.tekst,           product.enhedspris.to_signed_text(),
          product.enhed,  product.konto.to_text(), product.momskode};
}

// The price, account and VAT code fields are refreshed first (a valid text takes its plain
// form, an invalid one the error colour); then the account decides the VAT code.
Product_form_check check_product_form(const Chart_of_accounts& chart, const Vat_codes& vat_codes,
                                      const Product_form& typed) {
  Product_form_check check;
  check.form = typed;

  bool price_ok = true;
  if (!typed.enhedspris.empty()) {
    const std::optional<Money> price = price_of(typed.enhedspris);
    price_ok = price.has_value();
    if (price) check.form.enhedspris = price->to_signed_text();
    check.price_invalid = !price_ok;
  }

  const Account_description account = chart.find_account_by_text(typed.konto);
  if (account.is_valid()) check.form.konto = account.number().to_text();
  check.account_invalid = !account.is_valid() && !typed.konto.empty();

  const std::string code = normalize_vat_code(typed.momskode);
  const bool code_valid = is_vat_code(vat_codes, code);
  if (code_valid) check.form.momskode = code;

  check.ok = !typed.genvej.empty() && !typed.tekst.empty() && price_ok && account.is_valid();
  if (!account.is_valid()) {
    // Without an account there is no VAT code to hold the field to.
    check.form.momskode.clear();
    check.ok = false;
  } else if (!account.is_posting_account()) {
    check.account_invalid = true;
    check.ok = false;
  } else {
    check.account_name = account.name();
    if (!code_valid)
      check.form.momskode = account.vat_code();
    else if (code != Vat_codes::no_vat_code && code != account.vat_code()) {
      check.vat_code_invalid = true;
      check.ok = false;
    }
  }
  // An account whose own VAT code the book does not define must not pass it on: an invoice
  // line could not use the product.
  if (!check.form.momskode.empty() && !is_vat_code(vat_codes, check.form.momskode)) {
    check.vat_code_invalid = true;
    check.ok = false;
  }
  return check;
}

std::optional<Product_account_question> product_account_question(const Chart_of_accounts& chart,
                                                                 const Product_form_check& check) {
  check_precondition(check.ok, "product_account_question", "check.ok");
  const Account_description account = account_of(chart, check);
  if (account.type() == Account_type::income) return std::nullopt;
  return Product_account_question{
      Message_builder() << "Du har angivet, at indtægter ved salg af varen\nskal posteres på konto " << account.number()
                        << ", \"" << account.name() << "\".\n"
                        << (account.type() == Account_type::expense ? "Denne konto anvendes normalt til udgifter"
                                                                    : "Denne konto er en statuskonto")};
}

Product saved_product(const Product& original, const Product_form_check& check) {
  check_precondition(check.ok, "saved_product", "check.ok");
  Product product = original;
  if (product.uuid.empty()) product.uuid = new_uuid_text();
  product.genvej = check.form.genvej;
  product.tekst = check.form.tekst;
  product.enhedspris = check.form.enhedspris.empty() ? Money() : typed_amount(check.form.enhedspris);
  product.enhed = check.form.enhed;
  product.konto = Account_number(check.form.konto);
  product.momskode = check.form.momskode;
  return product;
}

}  // namespace valnor
