#pragma once
// Small questions that the book's operations and the views ask alike: how an account is
// named in a message, which product has a shortcut or an identity, whether a name suits a
// voucher file.

#include <string>
#include <string_view>
#include <vector>

#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/product.h"

namespace valnor {

// "<number>, <name>"; empty when the account number is unset, whatever the name.
std::string account_number_and_name(const Account_description& account);

// The first product whose shortcut equals the text byte for byte (letter case counts), or
// the end of the products.
std::vector<Product>::const_iterator find_product_by_shortcut(const std::vector<Product>& products,
                                                              std::string_view shortcut);

// The product with the same identity as the given one. The product must be among them:
// a missing one is an internal error that ends the program.
std::vector<Product>::const_iterator find_product_by_uuid(const std::vector<Product>& products,
                                                          const Product& product);

// Refuses a new product whose shortcut is taken: std::runtime_error
// "En vare med genvej \"<genvej>\" findes allerede.". A new product whose identity is taken
// is an internal error. The shortcut is tested first.
void check_new_product(const std::vector<Product>& products, const Product& new_product);

// True for valid UTF-8 made only of ASCII letters and digits, bytes from 0x80 up and the
// characters " !#$%&'()+,-.;=@[]_`{}"; the empty text passes. Names with a folder
// separator, a drive colon or a wildcard are refused.
bool is_usable_voucher_file_name(std::string_view name);

// The decimal text of the number.
std::string int_to_text(int number);

}  // namespace valnor
