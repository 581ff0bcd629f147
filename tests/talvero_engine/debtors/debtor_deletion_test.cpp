/*
 * Tests the confirmation text before deleting, one line per item: "shortcut, name" for customers
 * and "shortcut: text" for products. It also tests that delete_each_product keeps deleting the
 * other products when one of them cannot be found. Each product it cannot find adds one refusal
 * text, and reopening the book shows that the deletions were stored.
 */
#include "talvero_engine/debtors/debtor_deletion.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/debtors_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::make_customer;

// Gives each product the text "Om " plus its shortcut, so a question line shows both fields.
Product product(std::string uuid, std::string genvej) {
  Product result;
  result.uuid = std::move(uuid);
  result.genvej = std::move(genvej);
  result.tekst = "Om " + result.genvej;
  return result;
}

TEST(debtor_deletion_test, asks_with_one_line_per_item) {
  EXPECT_EQ(deletion_question(std::vector<Customer>{make_customer("1", "a", "Anna"), make_customer("2", "b", "Bo"),
                                                    make_customer("3", "c", "Cia")}),
            "Bekræft sletning af:\na, Anna\nb, Bo\nc, Cia\n");
  EXPECT_EQ(deletion_question(std::vector<Product>{product("1", "kaffe"), product("2", "te")}),
            "Bekræft sletning af:\nkaffe: Om kaffe\nte: Om te\n");
}

// Three selected products, the second of which another window deleted in the meantime.
TEST(debtor_deletion_test, a_refused_product_leaves_the_others_to_be_deleted) {
  Book_environment environment;
  Book_content content;
  content.products = {product("p1", "kaffe"), product("p3", "te"), product("p4", "vand")};
  environment.new_book("A", content);
  {
    // The book lives in an inner block so it is gone before the book is opened again to check what
    // was stored.
    Book book = environment.open("A");
    const std::vector<std::string> refusals =
        delete_each_product(book, {product("p1", "kaffe"), product("p2", "kakao"), product("p3", "te")});
    // Only p2, which the book never had, is refused; p1 and p3 are still deleted, which leaves p4.
    EXPECT_EQ(refusals, (std::vector<std::string>{"Intern fejl: vare ikke fundet"}));
  }
  const Book book = environment.open("A");
  ASSERT_EQ(book.products().size(), 1u);
  EXPECT_EQ(book.products()[0].uuid, "p4");
}

}  // namespace
}  // namespace valnor
