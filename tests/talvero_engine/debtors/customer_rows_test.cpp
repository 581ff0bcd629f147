/*
 * Tests Customer_rows, the table of a book's customers. Its rows are sorted in Danish alphabetical
 * order, and its saldo column sums each customer's invoice balances from the journal. With
 * show_all set, seven more columns follow the balance. The books are built with debtor_book from
 * chosen customers, invoices and postings. The tests also cover customer_balances, selecting
 * customers by a range of rows, and finding a row from a uuid, including on an empty table.
 */
#include "talvero_engine/debtors/customer_rows.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/debtors_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::debtor_book;
using testing::make_customer;
using testing::make_invoice;
using testing::period_end;

// Collects one column's text from every row, top to bottom.
std::vector<std::string> column_texts(const Customer_rows& rows, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < rows.row_count(); ++row) texts.push_back(rows.cell(row, column).text);
  return texts;
}

// Five customers whose uuids run against their Danish order; "u-abe" has two open invoices,
// "u-zulu" an open credit note and a settled invoice, the others none. An invoice of a
// customer who is no longer in the register counts for nobody.
Book book_with_balances(Book_environment& environment) {
  // For u-abe, F1's 1.000 less the 400 part payment leaves 600, and with F3's 250 that makes 850.
  // For u-zulu, F4's 80 is paid in full and the credit note's −200 is left. F5 belongs to u-væk, a
  // uuid with no customer in the register.
  return debtor_book(
      environment,
      {make_customer("u-1", "Åge", "Åge Hansen"), make_customer("u-abe", "abe", "Abe ApS"),
       make_customer("u-3", "Ærø", "Ærø Cykler"), make_customer("u-4", "Øst", "Øst Is"),
       make_customer("u-zulu", "zulu", "Zulu A/S")},
      {make_invoice("u-abe", 1, period_end, Money(1000)), make_invoice("u-zulu", 2, period_end, Money(-200)),
       make_invoice("u-abe", 3, period_end, Money(250)), make_invoice("u-zulu", 4, period_end, Money(80)),
       make_invoice("u-væk", 5, period_end, Money(5000))},
      {{"F1", "2024-03-01", "Faktura", "F1", "1.000,00"},
       {"F2", "2024-03-02", "Kreditnota", "F2", "-200,00"},
       {"F3", "2024-03-03", "Faktura", "F3", "250,00"},
       {"7", "2024-03-04", "Delbetaling", "F1", "-400,00", "5310"},
       {"F4", "2024-03-05", "Faktura", "F4", "80,00"},
       {"8", "2024-03-06", "Betaling", "F4", "-80,00", "5310"},
       {"F5", "2024-03-07", "Faktura", "F5", "5.000,00"}});
}

TEST(customer_rows_test, lists_customers_in_danish_order_with_the_balances_of_their_invoices) {
  Book_environment environment;
  const Book book = book_with_balances(environment);
  const Customer_rows rows(book, false);
  // Danish order puts Æ, Ø and Å after Z, in that order, so "abe" and "zulu" come first although
  // their uuids sort the other way.
  EXPECT_EQ(column_texts(rows, Customer_rows::genvej), (std::vector<std::string>{"abe", "zulu", "Ærø", "Øst", "Åge"}));
  // 1.000 - 400 + 250; a credit note and a paid invoice; no invoices.
  EXPECT_EQ(column_texts(rows, Customer_rows::saldo),
            (std::vector<std::string>{"850,00", "-200,00", "0,00", "0,00", "0,00"}));
  // Each row's balance must match the book's own figure for that row's customer uuid.
  for (int row = 0; row < rows.row_count(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(rows.balance(row), book.get_customer_balance(rows.customer(row).internal_uuid));
  }
  EXPECT_EQ(rows.cell(0, Customer_rows::saldo).alignment, Cell_alignment::right);
  EXPECT_EQ(rows.cell(0, Customer_rows::navn), (Source_cell{"Abe ApS", Cell_alignment::left, Cell_role::normal}));

  // Only uuids that have invoices get an entry, so there are three: u-abe, u-zulu and u-væk. u-væk
  // is counted although its customer is no longer in the register.
  const auto sums = customer_balances(book);
  EXPECT_EQ(sums.size(), 3u);
  EXPECT_EQ(sums.at("u-væk"), Money(5000));
}

TEST(customer_rows_test, all_fields_add_seven_columns_after_the_balance) {
  Book_environment environment;
  Customer full = make_customer("u-1", "k1", "Kunde");
  full.email = "k@example.dk";
  full.telefon = "12345678";
  full.adresse1 = "Vej 1";
  full.adresse2 = "2. sal";
  full.adresse3 = "1234 By";
  full.adresse4 = "Danmark";
  full.cvr = "12345678";
  full.note1 = "n1";
  full.note2 = "n2";
  // mere3 is set to show that no column, not even with all fields, displays it.
  full.mere3 = "aldrig vist";
  const Book book = debtor_book(environment, {full}, {});
  const std::vector<std::string> all_headings = {"genvej",   "navn",     "email",    "telefon", "saldo", "adresse1",
                                                 "adresse2", "adresse3", "adresse4", "cvr",     "note1", "note2"};
  const std::vector<std::string> all_texts = {"k1",     "Kunde",   "k@example.dk", "12345678", "0,00", "Vej 1",
                                              "2. sal", "1234 By", "Danmark",      "12345678", "n1",   "n2"};
  // Without show_all the table has five columns, genvej to saldo; with it, seven more follow,
  // making twelve, and saldo stays at index 4.
  for (const bool show_all : {false, true}) {
    SCOPED_TRACE(show_all);
    const Customer_rows rows(book, show_all);
    ASSERT_EQ(rows.column_count(), show_all ? 12 : 5);
    for (int column = 0; column < rows.column_count(); ++column) {
      // The headings come from the static columns() list, of which the table uses the first
      // column_count entries.
      const Source_column& named = Customer_rows::columns()[static_cast<std::size_t>(column)];
      EXPECT_EQ(named.bottom, all_headings[column]);
      EXPECT_EQ(rows.cell(0, column).text, all_texts[column]);
      // The column stands as its cells do, or a balance would print left of its heading.
      EXPECT_EQ(named.alignment, rows.cell(0, column).alignment);
    }
  }
}

TEST(customer_rows_test, a_selection_of_rows_gives_its_customers_and_a_uuid_gives_its_row) {
  Book_environment environment;
  // Added in the order e, a, d, c, b; the rows sort them a to e.
  const Book book =
      debtor_book(environment,
                  {make_customer("u-e", "e", "E"), make_customer("u-a", "a", "A"), make_customer("u-d", "d", "D"),
                   make_customer("u-c", "c", "C"), make_customer("u-b", "b", "B")},
                  {});
  const Customer_rows rows(book, false);
  std::vector<std::string> names;
  // The range includes both ends: rows 1 to 3 give B, C and D. A last row before the first gives
  // nothing.
  for (const Customer& customer : rows.customers(1, 3)) names.push_back(customer.navn);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_TRUE(rows.customers(2, 1).empty());
  // D is the fourth row, index 3. An unknown or empty uuid has no row.
  EXPECT_EQ(rows.row_of("u-d"), 3);
  EXPECT_EQ(rows.row_of("u-ukendt"), std::nullopt);
  EXPECT_EQ(rows.row_of(""), std::nullopt);

  Book_environment empty_environment;
  // An empty book with all fields shown gives no rows, and the range 0 to −1 gives no customers.
  const Customer_rows none(debtor_book(empty_environment, {}, {}), true);
  EXPECT_EQ(none.row_count(), 0);
  EXPECT_TRUE(none.customers(0, -1).empty());
}

}  // namespace
}  // namespace valnor
