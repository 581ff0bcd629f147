#pragma once
// What the product dialogue decides: whether the typed product may be saved, which fields
// are wrong, the VAT code the chosen account proposes, and the question that an account
// other than an income account raises before saving.

#include <optional>
#include <string>
#include <string_view>

#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/product.h"
#include "talvero_engine/records/vat_codes.h"

namespace valnor {

// The texts of the dialogue's fields.
struct Product_form {
  std::string genvej;
  std::string tekst;
  std::string enhedspris;
  std::string enhed;
  // A number, name or shortcut of the chart.
  std::string konto;
  std::string momskode;

  friend bool operator==(const Product_form&, const Product_form&) = default;
};

// The texts the fields start with: the price with its sign and Danish grouping and the
// account's number, each empty when unset.
Product_form product_form(const Product& product);

struct Product_form_check {
  // Whether "Gem" may save: a shortcut and a text, a price that is empty or an amount, an
  // account that takes postings, and a VAT code that is "-", the account's own, or empty
  // where the account has none.
  bool ok = false;
  // The texts as the fields show them after the check: the price, the account (its number)
  // and the VAT code (trimmed, upper case) in their plain forms when they are valid; the VAT
  // code the account's own when the field held none that is valid, and empty while no
  // account is named.
  Product_form form;
  // The fields to show in the error colour; an empty field never is.
  bool price_invalid = false;
  bool account_invalid = false;
  bool vat_code_invalid = false;
  // Shown beside the account field: the name of the account that takes postings, else empty.
  std::string account_name;
};

// Run on every change of a field. Never throws for anything typed.
Product_form_check check_product_form(const Chart_of_accounts& chart, const Vat_codes& vat_codes,
                                      const Product_form& typed);

// Asked ("Talvero", icon "?") before saving a product whose sales would be posted on an
// expense or a status account; none for an income account. Only the first answer saves.
struct Product_account_question {
  std::string text;
  static constexpr std::string_view yes = "&Ja, det er meningen";
  static constexpr std::string_view no = "Nej hov, det er en fejl (Esc)";
};
// The check must be ok.
std::optional<Product_account_question> product_account_question(const Chart_of_accounts& chart,
                                                                 const Product_form_check& check);

// The product to store: the original (its uuid, a new one when it has none, and mere1 to
// mere4 kept) with the checked texts; an empty price is an unset one. The check must be ok.
Product saved_product(const Product& original, const Product_form_check& check);

}  // namespace valnor
