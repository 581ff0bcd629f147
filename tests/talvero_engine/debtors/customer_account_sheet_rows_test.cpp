/*
 * Checks the account sheet of one customer. Customer_account_sheet_rows gathers the journal's
 * postings on that customer's invoices, orders them by date, keeps posting order within a day and
 * carries a running balance into the last column. Cells carry text and alignment, and
 * voucher_number maps a row back to an invoice or a transaction. account_sheet_customer chooses
 * the customer the sheet opens on, and customer_account_sheet_heading titles it.
 */
#include "talvero_engine/debtors/customer_account_sheet_rows.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/customer_rows.h"
#include "talvero_engine/debtors/debtors_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::debtor_book;
using testing::make_customer;
using testing::make_invoice;
using testing::period_end;

// Flattens the grid into rows of cell texts through row_count, column_count and cell.
std::vector<std::vector<std::string>> texts_of(const Customer_account_sheet_rows& rows) {
  std::vector<std::vector<std::string>> texts;
  for (int row = 0; row < rows.row_count(); ++row) {
    std::vector<std::string>& line = texts.emplace_back();
    for (int column = 0; column < rows.column_count(); ++column) line.push_back(rows.cell(row, column).text);
  }
  return texts;
}

// Ida has two invoices and a payment on the first; Ole's invoice lies between them in time.
// The journal lists the postings in the order they were made, not by date.
Book two_customers_book(Book_environment& environment) {
  // The journal lines are given out of date order, with F3 before F2 and the prepayment dated
  // 2024-02-01 last, so the sheet itself must sort them.
  return debtor_book(
      environment, {make_customer("u-ida", "ida", "Ida"), make_customer("u-ole", "ole", "Ole")},
      {make_invoice("u-ida", 1, period_end, Money(1000)), make_invoice("u-ole", 2, period_end, Money(300)),
       make_invoice("u-ida", 3, period_end, Money(250))},
      {{"F1", "2024-03-01", "Faktura F1", "F1", "1.000,00"},
       {"F3", "2024-03-10", "Faktura F3", "F3", "250,00"},
       {"F2", "2024-03-05", "Faktura F2", "F2", "300,00"},
       {"9", "2024-03-10", "Betaling", "F1", "-600,00", "5310"},
       {"4", "2024-02-01", "Forudbetalt", "F1", "-100,00", "5310"}});
}

TEST(customer_account_sheet_rows_test, lists_the_customers_postings_by_date_with_a_running_balance) {
  Book_environment environment;
  const Book book = two_customers_book(environment);
  // The running balance for this customer is -100, then +1.000 gives 900, then +250 gives 1.150,
  // then -600 gives 550.
  const Customer_account_sheet_rows rows(book, "u-ida");
  // On 2024-03-10 the invoice was posted before the payment, so it comes first.
  EXPECT_EQ(texts_of(rows), (std::vector<std::vector<std::string>>{
                                {"2024-02-01", "4", "Forudbetalt", "-100,00", "-100,00"},
                                {"2024-03-01", "F1", "Faktura F1", "1.000,00", "900,00"},
                                {"2024-03-10", "F3", "Faktura F3", "250,00", "1.150,00"},
                                {"2024-03-10", "9", "Betaling", "-600,00", "550,00"},
                            }));
  // Invoice rows map to the invoice number and payment rows to their transaction number.
  EXPECT_EQ(rows.voucher_number(1), Transaction_or_invoice_number(Invoice_number(1)));
  EXPECT_EQ(rows.voucher_number(3), Transaction_or_invoice_number(Transaction_number(9)));
  EXPECT_EQ(rows.cell(0, Customer_account_sheet_rows::tekst).alignment, Cell_alignment::left);
  EXPECT_EQ(rows.cell(0, Customer_account_sheet_rows::saldo).alignment, Cell_alignment::right);
  // columns() is static, and bottom is the lower header text of the amount column.
  EXPECT_EQ(Customer_account_sheet_rows::columns()[Customer_account_sheet_rows::beloeb].bottom, "beløb");

  // The sheet ends where the customer list stands.
  const Customer_rows list(book, false);
  // Every customer's sheet must end on the balance shown in the customer list and on the book's
  // own customer balance.
  for (int row = 0; row < list.row_count(); ++row) {
    const std::string& uuid = list.customer(row).internal_uuid;
    SCOPED_TRACE(uuid);
    EXPECT_EQ(Customer_account_sheet_rows(book, uuid).final_balance(), list.balance(row));
    EXPECT_EQ(list.balance(row), book.get_customer_balance(uuid));
  }
  EXPECT_EQ(rows.final_balance(), Money(550));
}

TEST(customer_account_sheet_rows_test, is_empty_without_a_customer_without_invoices_or_without_debtor_accounting) {
  Book_environment environment;
  const Book book = two_customers_book(environment);
  // An empty uuid and an unknown uuid both give no rows, and the unknown one gives a zero final
  // balance.
  EXPECT_EQ(Customer_account_sheet_rows(book, "").row_count(), 0);
  EXPECT_EQ(Customer_account_sheet_rows(book, "u-ukendt").row_count(), 0);
  EXPECT_EQ(Customer_account_sheet_rows(book, "u-ukendt").final_balance(), Money(0));

  // The journal's comments stand under no account; they must never show up as postings.
  Book_environment plain_environment;
  const Book plain = plain_environment.new_book("B");
  // A book without debtor accounting gives no rows, even for a uuid that has postings elsewhere.
  EXPECT_EQ(Customer_account_sheet_rows(plain, "u-ida").row_count(), 0);
}

TEST(customer_account_sheet_rows_test, opens_on_the_remembered_customer_else_the_first_by_uuid) {
  Book_environment environment;
  // The uuids sort opposite to the order the customers are added, so the fallback shows whether it
  // goes by uuid.
  const Book book =
      debtor_book(environment, {make_customer("u-b", "a", "Anna"), make_customer("u-a", "b", "Bent")}, {});
  EXPECT_EQ(account_sheet_customer(book, "u-b").navn, "Anna");
  // With nothing remembered, the lowest uuid, u-a, is chosen, though it was added second.
  EXPECT_EQ(account_sheet_customer(book, "").navn, "Bent");
  // A remembered uuid that no longer exists gives an invalid customer rather than the fallback.
  EXPECT_FALSE(account_sheet_customer(book, "u-væk").is_valid());
  Book_environment empty_environment;
  EXPECT_FALSE(account_sheet_customer(debtor_book(empty_environment, {}, {}), "").is_valid());
  // The heading is "Kundekonto: " followed by the customer's name.
  EXPECT_EQ(customer_account_sheet_heading(account_sheet_customer(book, "u-a")), "Kundekonto: Bent");
}

}  // namespace
}  // namespace valnor
