/*
 * Checks that a book's changes to customers and products reach its files (the customer list,
 * journal, master data and product list), and that a refused, failed or write-protected change
 * leaves memory and files as they were. The helpers build customers and products with numbered
 * identities, plus book content in which Hansen has invoice 7 and debtor accounting is on. They
 * also read names, shortcuts and journal comments back out. Each test makes a fresh
 * Book_environment and a book from that content, applies changes, and compares memory, the
 * folder's files or a reopened book. Refusals are matched by exact message, and failed saves are
 * forced by making one file unwritable for the duration of the change.
 */
#include "talvero_engine/book/book.h"

#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::folder_contents;
using testing::Unwritable_file;
using testing::read_file;

// The number is appended both to a fixed uuid prefix and to "k" for the shortcut, so "3" gives the
// shortcut "k3". The same number always gives the same uuid, which lets customer("1", "") name
// Hansen by identity alone.
Customer customer(const std::string& number, const std::string& name) {
  Customer result;
  result.internal_uuid = "c0ffee00-0000-4000-8000-00000000000" + number;
  result.genvej = "k" + number;
  result.navn = name;
  return result;
}

// The shortcut and text are passed separately from the number, so a test can build two products
// with the same uuid but different shortcuts or texts, as the delete-by-identity test does.
Product product(const std::string& number, const std::string& shortcut, const std::string& text = "Vare") {
  Product result;
  result.uuid = "beef0000-0000-4000-8000-00000000000" + number;
  result.genvej = shortcut;
  result.tekst = text;
  return result;
}

// Hansen (1) has invoice 7; Jensen (2) has none.
Book_content customers_content() {
  Book_content content;
  content.customers.add_or_update(customer("1", "Hansen"), false);
  content.customers.add_or_update(customer("2", "Jensen"), false);
  // The invoice refers to Hansen only through his uuid. It is what makes deleting Hansen a refusal
  // in the refused-change cases.
  content.invoices.add(Invoice{customer("1", "").internal_uuid, Invoice_number(7), Simple_date(2024, 2, 1),
                               Simple_date(2024, 2, 15), Money(1250)});
  // Debtor accounting on, with account 5220 and the next invoice number 8, one past the listed F7.
  content.debtor_settings = Debtor_settings{true, Account_number(5220), Invoice_number(8)};
  return content;
}

std::vector<std::string> names(const Customer_register& customers) {
  std::vector<std::string> result;
  for (const Customer& c : customers.all_customers()) result.push_back(c.navn);
  return result;
}

std::vector<std::string> shortcuts(const std::vector<Product>& products) {
  std::vector<std::string> result;
  for (const Product& p : products) result.push_back(p.genvej);
  return result;
}

// The comment texts after the first n entries of the journal.
std::vector<std::string> comments_after(const Journal& journal, std::size_t n) {
  std::vector<std::string> result;
  for (std::size_t i = n; i < journal.entries().size(); ++i) result.push_back(journal.entries()[i].text);
  return result;
}

// Passes only when the change throws a std::runtime_error whose text matches exactly. A change
// that returns normally records a failure and the test goes on. Exceptions of other types pass
// through uncaught.
void expect_refusal(const std::function<void()>& change, const std::string& text) {
  try {
    change();
    ADD_FAILURE() << "not refused";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), text);
  }
}

// The book opened in the inner block is destroyed before the second open, so every check below
// reads what reached the files, not what was in memory.
TEST(book_customers_test, customer_changes_reach_the_files_with_their_journal_comments) {
  Book_environment environment;
  environment.new_book("A", customers_content());
  std::size_t first_entries = 0;
  {
    Book book = environment.open("A");
    first_entries = book.journal().entries().size();
    book.add_customer(customer("3", " Nielsen "));
    book.add_customers({customer("4", "Olsen"), customer("5", "Petersen")});
    Customer renamed = customer("2", "Jensen & Søn");
    book.update_customer(renamed);
    // Olsen and Petersen are added and then deleted. Both the additions and the deletions leave
    // their own comments, one per customer, even though the register ends without them.
    book.delete_customers({customer("4", "Olsen"), customer("5", "Petersen")});
    EXPECT_TRUE(book.changed());
  }
  const Book book = environment.open("A");
  // The register trims the name; the comment keeps it as it was given.
  EXPECT_EQ(names(book.customers()), (std::vector<std::string>{"Hansen", "Jensen & Søn", "Nielsen"}));
  EXPECT_EQ(comments_after(book.journal(), first_entries),
            (std::vector<std::string>{"Ny kunde ' Nielsen '", "Ny kunde 'Olsen'", "Ny kunde 'Petersen'",
                                      "Kunde 'Jensen'->'Jensen & Søn'", "Slettet kunde 'Olsen'",
                                      "Slettet kunde 'Petersen'"}));
}

TEST(book_customers_test, an_update_that_keeps_the_name_writes_no_journal) {
  Book_environment environment;
  Book book = environment.new_book("A", customers_content());
  const std::string journal = read_file(book.folder() / "posteringer.csv");
  const std::string metadata = read_file(book.folder() / "stamdata.csv");
  const std::size_t entries = book.journal().entries().size();
  // Only the email differs from the stored Jensen; the name is unchanged.
  Customer changed = customer("2", "Jensen");
  changed.email = "jensen@example.dk";
  book.update_customer(changed);
  // No journal comment and an unchanged journal file. The master data file is still rewritten, and
  // the customer file carries the new email.
  EXPECT_EQ(book.journal().entries().size(), entries);
  EXPECT_EQ(read_file(book.folder() / "posteringer.csv"), journal);
  EXPECT_NE(read_file(book.folder() / "stamdata.csv"), metadata);
  EXPECT_EQ(read_customers_file(book.folder() / "kunder.csv").get_by_uuid(changed.internal_uuid).email, "jensen@example.dk");
}

TEST(book_customers_test, a_refused_customer_change_changes_nothing) {
  struct Case {
    const char* what;
    std::function<void(Book&)> change;
    std::string text;
  };
  // Each case runs on a fresh book. A refusal must leave the register at Hansen and Jensen, the
  // journal at the same length, and every file byte for byte as it was.
  const Case cases[] = {
      // The second of three clashes: the first is not added either.
      {"add_customers", [](Book& b) { b.add_customers({customer("3", "Nielsen"), customer("4", "Hansen"),
                                                       customer("5", "Olsen")}); },
       "Kunde med navn eller genvej 'Hansen' findes allerede"},
      {"add_customer", [](Book& b) { b.add_customer(customer("3", "")); }, "Kundenavn må ikke være tomt"},
      {"update_customer", [](Book& b) { b.update_customer(customer("2", "Hansen")); },
       "Kunde med navn eller genvej 'Hansen' findes allerede"},
      // Only the second has an invoice: the first is not deleted either.
      {"delete_customers", [](Book& b) { b.delete_customers({customer("2", "Jensen"), customer("1", "Hansen")}); },
       "Kunde 'Hansen' kan ikke slettes, da der er registreret fakturaer hørende til denne kunde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book book = environment.new_book("A", customers_content());
    // A snapshot of the whole folder, so that any write, even one of unchanged content to a new
    // file, is caught.
    const auto files = folder_contents(book.folder());
    const std::size_t entries = book.journal().entries().size();
    expect_refusal([&] { c.change(book); }, c.text);
    EXPECT_EQ(names(book.customers()), (std::vector<std::string>{"Hansen", "Jensen"}));
    EXPECT_EQ(book.journal().entries().size(), entries);
    EXPECT_EQ(folder_contents(book.folder()), files);
  }
}

TEST(book_customers_test, an_empty_list_of_new_customers_still_writes_the_files) {
  Book_environment environment;
  Book book = environment.new_book("A", customers_content());
  const std::string metadata = read_file(book.folder() / "stamdata.csv");
  // An empty list adds no one, yet the master data file still changes, so the files are written
  // all the same.
  book.add_customers({});
  EXPECT_EQ(names(book.customers()), (std::vector<std::string>{"Hansen", "Jensen"}));
  EXPECT_NE(read_file(book.folder() / "stamdata.csv"), metadata);
}

// A failed save leaves the book in memory as it was and no comment of a change that was not
// made, neither in memory nor in the journal file.
TEST(book_customers_test, a_failed_save_leaves_the_customers_and_the_journal_as_they_were) {
  struct Case {
    const char* what;
    const char* blocked_file;
    std::function<void(Book&)> change;
  };
  // Each case blocks one of the files the change writes. Because the file is blocked, the save
  // fails at that point in the change's sequence of writes.
  const Case cases[] = {
      {"add_customer at the list", "kunder.csv", [](Book& b) { b.add_customer(customer("3", "Nielsen")); }},
      {"add_customer at the journal", "posteringer.csv", [](Book& b) { b.add_customer(customer("3", "Nielsen")); }},
      {"add_customers at the list", "kunder.csv", [](Book& b) { b.add_customers({customer("3", "Nielsen")}); }},
      {"update_customer at the journal", "posteringer.csv",
       [](Book& b) { b.update_customer(customer("2", "Jensen & Søn")); }},
      {"update_customer at the master data", "stamdata.csv",
       [](Book& b) { b.update_customer(customer("2", "Jensen & Søn")); }},
      {"delete_customers at the list", "kunder.csv", [](Book& b) { b.delete_customers({customer("2", "Jensen")}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book book = environment.new_book("A", customers_content());
    const std::string journal = read_file(book.folder() / "posteringer.csv");
    const std::size_t entries = book.journal().entries().size();
    {
      // The file is writable again once this scope ends, so the checks below read it freely.
      const Unwritable_file unwritable(book.folder() / c.blocked_file);
      EXPECT_THROW(c.change(book), std::runtime_error);
    }
    EXPECT_EQ(names(book.customers()), (std::vector<std::string>{"Hansen", "Jensen"}));
    EXPECT_EQ(book.journal().entries().size(), entries);
    // The journal file is compared only when the blocked file is not the master data.
    if (std::string(c.blocked_file) != "stamdata.csv") {
      EXPECT_EQ(read_file(book.folder() / "posteringer.csv"), journal);
    }
  }
}

TEST(book_customers_test, a_write_protected_book_refuses_every_change) {
  Book_environment environment;
  Book_content content = customers_content();
  content.products = {product("1", "timer")};
  Book book = environment.new_book("A", content);
  book.set_read_only(true);
  const auto files = folder_contents(book.folder());
  // Every customer and product change is refused with the same message, and the folder stays byte
  // for byte unchanged.
  const std::function<void()> changes[] = {
      [&] { book.add_customer(customer("3", "Nielsen")); },
      [&] { book.add_customers({customer("3", "Nielsen")}); },
      [&] { book.update_customer(customer("2", "Jensen & Søn")); },
      [&] { book.delete_customers({customer("2", "Jensen")}); },
      [&] { book.add_product(product("2", "km")); },
      [&] { book.update_product(product("1", "timer", "Ny tekst")); },
      [&] { book.delete_products(product("1", "timer")); },
  };
  for (const auto& change : changes) expect_refusal(change, "Regnskabet er skrivebeskyttet");
  EXPECT_EQ(folder_contents(book.folder()), files);
}

TEST(book_customers_test, a_new_product_needs_a_shortcut_of_its_own_with_letter_case_counting) {
  struct Case {
    const char* shortcut;
    const char* text;
    const char* refusal;  // empty when accepted
  };
  // Shortcuts are compared with letter case counting, so "Timer" is accepted beside "timer". The
  // text may be empty, while an empty shortcut is refused.
  const Case cases[] = {
      {"km", "", ""},                                                 // the text may be empty
      {"Timer", "Vare", ""},                                          // differs in letter case only
      {"", "Vare", "Varen skal have et navn"},                        // no shortcut
      {"timer", "Vare", "En vare med genvej \"timer\" findes allerede."},  // taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortcut);
    Book_environment environment;
    Book_content content;
    content.products = {product("1", "timer")};
    Book book = environment.new_book("A", content);
    const Product added = product("2", c.shortcut, c.text);
    // An empty refusal text marks a case that must be accepted.
    if (*c.refusal == '\0') {
      book.add_product(added);
      // The accepted product is stored after the existing one, in the order they were added.
      EXPECT_EQ(read_products_file(book.folder() / "varer.csv"), (std::vector<Product>{product("1", "timer"), added}));
    } else {
      const auto files = folder_contents(book.folder());
      expect_refusal([&] { book.add_product(added); }, c.refusal);
      EXPECT_EQ(book.products(), content.products);
      EXPECT_EQ(folder_contents(book.folder()), files);
    }
  }
}

TEST(book_customers_test, a_changed_product_moves_last_and_may_keep_its_own_shortcut) {
  Book_environment environment;
  Book_content content;
  content.products = {product("1", "a"), product("2", "b"), product("3", "c")};
  Book book = environment.new_book("A", content);
  // Updating product 1, shortcut "a", takes it out of its place and appends it, so a, b, c becomes
  // b, c, a. Keeping its own shortcut is not a clash.
  book.update_product(product("1", "a", "Ny tekst"));
  EXPECT_EQ(shortcuts(read_products_file(book.folder() / "varer.csv")), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(book.products().back().tekst, "Ny tekst");
  // Product 2 may not take "c", the shortcut of product 3, nor an empty one. The order after both
  // refusals is still b, c, a.
  expect_refusal([&] { book.update_product(product("2", "c")); }, "En vare med genvej \"c\" findes allerede.");
  expect_refusal([&] { book.update_product(product("2", "")); }, "Varen skal have et navn");
  EXPECT_EQ(shortcuts(book.products()), (std::vector<std::string>{"b", "c", "a"}));
}

TEST(book_customers_test, a_product_is_deleted_by_its_identity) {
  Book_environment environment;
  Book_content content;
  content.products = {product("1", "a"), product("2", "b")};
  Book book = environment.new_book("A", content);
  // The product is found by its uuid alone: a different shortcut still deletes product 1. Deleting
  // it a second time is refused because that uuid is no longer listed.
  book.delete_products(product("1", "other shortcut"));
  EXPECT_EQ(shortcuts(read_products_file(book.folder() / "varer.csv")), (std::vector<std::string>{"b"}));
  expect_refusal([&] { book.delete_products(product("1", "a")); }, "Intern fejl: vare ikke fundet");
  EXPECT_EQ(shortcuts(book.products()), (std::vector<std::string>{"b"}));
}

TEST(book_customers_test, a_failed_product_save_leaves_the_products_as_they_were) {
  const std::function<void(Book&)> changes[] = {
      [](Book& b) { b.add_product(product("3", "c")); },
      [](Book& b) { b.update_product(product("1", "a", "Ny tekst")); },
      [](Book& b) { b.delete_products(product("1", "a")); },
  };
  for (const auto& change : changes) {
    Book_environment environment;
    Book_content content;
    content.products = {product("1", "a"), product("2", "b")};
    Book book = environment.new_book("A", content);
    const auto files = folder_contents(book.folder());
    {
      // Only the product list is blocked. Each of the three changes must then throw, and leave
      // both memory and every file as they were.
      const Unwritable_file unwritable(book.folder() / "varer.csv");
      EXPECT_THROW(change(book), std::runtime_error);
    }
    EXPECT_EQ(book.products(), content.products);
    EXPECT_EQ(folder_contents(book.folder()), files);
  }
}

}  // namespace
}  // namespace valnor
