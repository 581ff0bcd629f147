/*
 * Shared lookups over accounts and product lists, plus a character test for voucher file names.
 * Product searches scan the vector linearly from the front and stop at the first match.
 * check_new_product reuses the shortcut search, then scans the whole list a second time for the
 * identity.
 */
#include "talvero_engine/book/book_lookups.h"

#include <algorithm>
#include <stdexcept>

#include "core/bounded_int.h"
#include "core/checks.h"
#include "core/message_builder.h"
#include "core/utf_convert.h"

namespace valnor {

std::string account_number_and_name(const Account_description& account) {
  if (!account.number().is_valid()) return {};
  return account.number().to_text() + ", " + account.name();
}

std::vector<Product>::const_iterator find_product_by_shortcut(const std::vector<Product>& products,
                                                              std::string_view shortcut) {
  return std::find_if(products.begin(), products.end(),
                      [shortcut](const Product& product) { return product.genvej == shortcut; });
}

std::vector<Product>::const_iterator find_product_by_uuid(const std::vector<Product>& products,
                                                          const Product& product) {
  const auto found = std::find_if(products.begin(), products.end(),
                                  [&product](const Product& candidate) { return candidate.uuid == product.uuid; });
  // Matching is by uuid alone, so a product whose other fields were edited still finds its stored
  // counterpart.
  if (found == products.end()) internal_error_exit("Intern fejl: vare ikke fundet");
  return found;
}

void check_new_product(const std::vector<Product>& products, const Product& new_product) {
  if (find_product_by_shortcut(products, new_product.genvej) != products.end())
    throw std::runtime_error(Message_builder()
                             << "En vare med genvej \"" << new_product.genvej << "\" findes allerede.");
  const bool uuid_taken = std::any_of(products.begin(), products.end(), [&new_product](const Product& product) {
    return product.uuid == new_product.uuid;
  });
  if (uuid_taken) internal_error_exit("Intern fejl: vare med dette uuid findes allerede");
}

bool is_usable_voucher_file_name(std::string_view name) {
  if (!utf_convert::is_valid_utf8(name)) return false;
  // For example "Bilag 3 (kopi).pdf" passes, while "a/b.pdf" fails on the slash.
  constexpr std::string_view allowed_punctuation = " !#$%&'()+,-.;=@[]_`{}";
  return std::all_of(name.begin(), name.end(), [allowed_punctuation](char c) {
    // The cast keeps bytes 0x80 to 0xFF positive where char is signed. Such bytes pass unchecked
    // here because the UTF-8 test above has already checked their sequences.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z') || allowed_punctuation.find(c) != std::string_view::npos;
  });
}

std::string int_to_text(int number) { return detail::decimal_text(number); }

}  // namespace valnor
