/*
 * Tests the free lookup helpers used with a book's data: naming an account, finding products by
 * shortcut or uuid, refusing a new product whose shortcut or uuid is taken, and judging voucher
 * file names. Ordinary misses return end() or throw runtime_error with a user message. A missing
 * or duplicate uuid instead ends the process with exit code 1, so those cases run as death tests.
 */
#include "talvero_engine/book/book_lookups.h"

#include "support/expect_error.h"
#include "talvero_engine/account_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::account;
using testing::expect_runtime_error;

// Fills only uuid and genvej, the two fields these lookups compare.
Product product(const std::string& uuid, const std::string& shortcut) {
  Product result;
  result.uuid = uuid;
  result.genvej = shortcut;
  return result;
}

TEST(book_lookups_test, an_account_is_named_by_number_and_name_only_when_it_has_a_number) {
  EXPECT_EQ(account_number_and_name(account(5310, "Bank", Account_type::asset)), "5310, Bank");
  // A default description has no number, so the result is empty rather than a lone comma and name.
  EXPECT_EQ(account_number_and_name(Account_description()), "");
}

TEST(book_lookups_test, products_are_found_by_exact_shortcut_and_by_identity) {
  const std::vector<Product> products = {product("u1", "Timer"), product("u2", "km"), product("u3", "km")};
  // Of the two products with shortcut km, the first, at index 1, is returned; matching is
  // case-sensitive, so timer does not find Timer.
  EXPECT_EQ(find_product_by_shortcut(products, "km") - products.begin(), 1);
  EXPECT_EQ(find_product_by_shortcut(products, "timer"), products.end());
  // The product is found by its uuid u3 even though its shortcut differs from the stored one.
  EXPECT_EQ(find_product_by_uuid(products, product("u3", "anden")) - products.begin(), 2);
}

TEST(book_lookups_test, a_new_product_must_not_take_a_shortcut_in_use) {
  const std::vector<Product> products = {product("u1", "Timer")};
  // A shortcut differing only in letter case is accepted, matching the case-sensitive shortcut
  // lookup.
  EXPECT_NO_THROW(check_new_product(products, product("u2", "timer")));
  // Both the shortcut and the identity are taken: the shortcut is what the user can mend.
  expect_runtime_error([&] { check_new_product(products, product("u1", "Timer")); },
                       "En vare med genvej \"Timer\" findes allerede.");
}

TEST(book_lookups_death_test, a_product_identity_that_is_missing_or_taken_ends_the_program) {
  const std::vector<Product> products = {product("u1", "Timer")};
  // EXPECT_EXIT runs the call in a child process and matches the message against its error output.
  EXPECT_EXIT(find_product_by_uuid(products, product("u9", "x")), ::testing::ExitedWithCode(1),
              "Intern fejl: vare ikke fundet");
  EXPECT_EXIT(check_new_product(products, product("u1", "Ny")), ::testing::ExitedWithCode(1),
              "Intern fejl: vare med dette uuid findes allerede");
}

// An empty name counts as usable, and the file name must also be valid UTF-8.
TEST(book_lookups_test, voucher_file_names_may_hold_only_safe_characters) {
  struct Case {
    const char* name;
    bool usable;
  };
  const Case cases[] = {
      {"", true},                                    // nothing to refuse
      {"kvittering (2) [kopi] {a}.pdf", true},       // blanks, brackets, dots
      {"!#$%&'+,-;=@_`.jpg", true},                  // every allowed sign
      {"Æblegrød på Ørsted.png", true},              // Danish letters
      {"a/b.pdf", false},                            // folder separator
      {"a\\b.pdf", false},                           // Windows folder separator
      {"c:b.pdf", false},                            // drive colon
      {"*.pdf", false},                              // wildcard
      {"hvad?.pdf", false},                          // wildcard
      {"\"citat\".pdf", false},                      // double quote
      {"tab\tpdf", false},                           // control character
      {"\xC3(.pdf", false},                          // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_usable_voucher_file_name(c.name), c.usable);
  }
}

}  // namespace
}  // namespace valnor
