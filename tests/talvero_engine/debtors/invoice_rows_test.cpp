#include "talvero_engine/debtors/invoice_rows.h"

#include "support/capitals_measure.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/debtors_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::debtor_book;
using testing::make_customer;
using testing::make_invoice;

Invoice_overview row(const char* name, int number, Simple_date due, Money balance) {
  return Invoice_overview{std::string("u-") + name,
                          name,
                          Invoice_number(number),
                          Simple_date(2024, 1, 2),
                          due,
                          balance.is_negative() ? balance : Money(500),
                          balance};
}

std::vector<int> numbers_of(const std::vector<Invoice_overview>& rows) {
  std::vector<int> numbers;
  for (const Invoice_overview& r : rows) numbers.push_back(static_cast<int>(r.number.value()));
  return numbers;
}

// In number order, as the book gives them: three open invoices due on one day, the credit
// note among them; a settled invoice due long ago; an open invoice due next year; and two
// customers whose names sort differently in Danish than byte by byte.
std::vector<Invoice_overview> sample_rows() {
  const Simple_date march(2024, 3, 1);
  return {
      row("Åse", 1, march, Money(100)),
      row("Ærø", 2, march, -Money(250)),  // an open credit note
      row("Åse", 3, Simple_date(2023, 1, 1), Money(0)),
      row("Bo", 4, march, Money(400)),
      row("Bo", 5, Simple_date(2025, 6, 1), Money(50)),
  };
}

TEST(invoice_rows_test, each_order_lists_the_open_invoices_or_all_of_them) {
  struct Case {
    Invoice_order order;
    bool show_settled;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // Open before settled, however old; equal due dates by balance, the credit note last.
      {Invoice_order::priority, false, {4, 1, 2, 5}},
      {Invoice_order::priority, true, {4, 1, 2, 5, 3}},
      {Invoice_order::number, false, {1, 2, 4, 5}},
      {Invoice_order::number, true, {1, 2, 3, 4, 5}},
      // Bo, Ærø, Åse; within a customer the larger balance first.
      {Invoice_order::customer, true, {4, 5, 2, 1, 3}},
      {Invoice_order::balance, true, {4, 1, 5, 3, 2}},
      {Invoice_order::due_date, true, {3, 4, 1, 2, 5}},
      {Invoice_order::due_date, false, {4, 1, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(invoice_list_heading(c.order));
    SCOPED_TRACE(c.show_settled);
    EXPECT_EQ(numbers_of(listed_invoices(sample_rows(), c.order, c.show_settled)),
              c.expected);
  }
}

TEST(invoice_rows_test, each_order_has_its_print_heading) {
  const std::pair<Invoice_order, std::string_view> cases[] = {
      {Invoice_order::priority, "Fakturaer - prioritet orden"},
      {Invoice_order::number, "Fakturaer - nummerorden"},
      {Invoice_order::customer, "Fakturaer - ordnet efter kunde"},
      {Invoice_order::balance, "Fakturaer - ordnet efter saldo"},
      {Invoice_order::due_date, "Fakturaer - ordnet efter forfaldsdato"},
  };
  for (const auto& [order, heading] : cases) EXPECT_EQ(invoice_list_heading(order), heading);
}

TEST(invoice_rows_test, shows_six_columns_and_finds_the_last_row_of_a_number) {
  std::vector<Invoice_overview> rows = sample_rows();
  rows.push_back(rows[1]);
  const Invoice_rows shown(rows);
  ASSERT_EQ(shown.row_count(), 6);
  std::vector<std::string> credit_note;
  for (int column = 0; column < shown.column_count(); ++column) credit_note.push_back(shown.cell(1, column).text);
  EXPECT_EQ(credit_note, (std::vector<std::string>{"F2", "Ærø", "2024-01-02", "2024-03-01", "-250,00", "-250,00"}));
  EXPECT_EQ(shown.cell(2, Invoice_rows::saldo).text, "0,00");
  EXPECT_EQ(shown.cell(0, Invoice_rows::nummer).alignment, Cell_alignment::right);
  EXPECT_EQ(shown.cell(0, Invoice_rows::kunde).alignment, Cell_alignment::left);
  const Source_column& due = Invoice_rows::columns()[Invoice_rows::forfaldsdato];
  EXPECT_EQ(due.top + "|" + due.bottom, "forfalds-|dato");
  for (int column = 0; column < shown.column_count(); ++column)
    EXPECT_EQ(Invoice_rows::columns()[static_cast<std::size_t>(column)].alignment, shown.cell(0, column).alignment)
        << column;

  EXPECT_EQ(shown.row_of(Invoice_number(2)), 5);
  EXPECT_EQ(shown.row_of(Invoice_number(4)), 3);
  EXPECT_EQ(shown.row_of(Invoice_number(9)), std::nullopt);
  EXPECT_EQ(shown.row_of(Invoice_number()), std::nullopt);
  EXPECT_EQ(Invoice_rows(std::vector<Invoice_overview>{}).row_count(), 0);
}

// What a list sizes its columns by without asking every row: the longest text of each column
// of fixed width, and of the customers' names the widest as drawn, which a shorter name in
// capitals can be; in every order. A list without rows names nothing.
TEST(invoice_rows_test, each_column_names_its_longest_text) {
  std::vector<Invoice_overview> rows = sample_rows();
  rows.push_back(row("Karen Marie", 12, Simple_date(2024, 3, 1), -Money(123'456.75)));
  rows.back().open_balance = Money();  // never posted
  rows.push_back(row("IKEA A/S", 11, Simple_date(2024, 3, 1), Money(20)));
  for (const Invoice_order order : {Invoice_order::number, Invoice_order::balance, Invoice_order::customer}) {
    SCOPED_TRACE(invoice_list_heading(order));
    const Invoice_rows shown(listed_invoices(rows, order, true));
    testing::Capitals_measure measure;
    for (int column = 0; column < shown.column_count(); ++column) {
      if (column == Invoice_rows::kunde) {
        EXPECT_EQ(shown.widest_text(column), "");
        EXPECT_EQ(shown.widest_drawn_text(column, measure), "IKEA A/S");
      } else {
        EXPECT_EQ(shown.widest_text(column).size(), longest_cell_text(shown, column).size()) << column;
        EXPECT_EQ(shown.widest_drawn_text(column, measure), "") << column;
      }
    }
  }
  const Invoice_rows shown(rows);
  EXPECT_EQ(shown.widest_text(Invoice_rows::nummer), "F12");
  EXPECT_EQ(shown.widest_text(Invoice_rows::total), "-123.456,75");
  EXPECT_EQ(shown.widest_text(Invoice_rows::saldo), "-250,00");
  const Invoice_rows none(std::vector<Invoice_overview>{});
  testing::Capitals_measure measure;
  for (int column = 0; column < none.column_count(); ++column) {
    EXPECT_EQ(none.widest_text(column), "") << column;
    EXPECT_EQ(none.widest_drawn_text(column, measure), "") << column;
  }
}

// The book's invoices with their balances from the journal: the paid one shows only with the
// settled ones, and the selection offered from the daybook lists every invoice by number.
TEST(invoice_rows_test, lists_the_books_invoices_with_their_open_balances) {
  Book_environment environment;
  const Book book = debtor_book(environment, {make_customer("u-a", "a", "Anna")},
                                {make_invoice("u-a", 1, Simple_date(2024, 2, 1), Money(800)),
                                 make_invoice("u-a", 2, Simple_date(2024, 1, 1), Money(300))},
                                {{"F1", "2024-01-05", "Faktura", "F1", "800,00"},
                                 {"F2", "2024-01-06", "Faktura", "F2", "300,00"},
                                 {"3", "2024-01-20", "Betaling", "F2", "-300,00", "5310"}});
  const Invoice_rows open(book, Invoice_order::priority, false);
  ASSERT_EQ(open.row_count(), 1);
  EXPECT_EQ(open.cell(0, Invoice_rows::saldo).text, "800,00");
  const Invoice_rows all(book, Invoice_order::priority, true);
  ASSERT_EQ(all.row_count(), 2);
  EXPECT_EQ(all.overview(1).number, Invoice_number(2));
  const Invoice_rows selection(book.get_invoices_with_balances());
  EXPECT_EQ(selection.overview(0).number, Invoice_number(1));
  EXPECT_EQ(selection.cell(1, Invoice_rows::saldo).text, "0,00");
}

}  // namespace
}  // namespace valnor
