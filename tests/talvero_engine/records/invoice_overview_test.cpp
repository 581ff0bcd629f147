#include "talvero_engine/records/invoice_overview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace valnor {
namespace {


Invoice_overview row(std::string uuid, std::string name, int number, Simple_date due, Money balance) {
  return Invoice_overview{std::move(uuid), std::move(name), Invoice_number(number), Simple_date(2024, 1, 1), due,
                          Money(100), balance};
}

std::vector<int> numbers_of(const std::vector<Invoice_overview>& rows) {
  std::vector<int> numbers;
  for (const Invoice_overview& r : rows) numbers.push_back(static_cast<int>(r.number.value()));
  return numbers;
}

// Six invoices, chosen so that every order puts them in a different and fully determined
// sequence: two due dates shared, a settled invoice and one never posted on the same day, a
// credit note still open, and three customers whose names sort differently in Danish than
// byte-wise (Æ, then Å written "Aa", after Z).
std::vector<Invoice_overview> sample_rows() {
  const Simple_date jan1(2024, 1, 1);
  const Simple_date feb1(2024, 2, 1);
  const Simple_date mar20(2024, 3, 20);
  return {
      row("z", "Zeta", 1, mar20, Money(100)),
      row("ae", "Ærø Cykler", 2, feb1, Money(250)),
      row("ae", "Ærø Cykler", 3, jan1, Money(0)),  // settled
      row("aa", "Aalborg Is", 4, jan1, Money()),   // no journal entries
      row("z", "Zeta", 5, feb1, Money(-50)),       // an open credit note
      row("ae", "Ærø Cykler", 6, mar20, Money(400)),
  };
}

TEST(invoice_overview_test, each_order_sorts_whatever_order_the_rows_come_in) {
  struct Case {
    Invoice_order order;
    std::string_view label;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // open first, then by due date, then larger balance; settled before never posted
      {Invoice_order::priority, "Prioriteret orden", {2, 5, 6, 1, 3, 4}},
      {Invoice_order::number, "Nummerorden", {1, 2, 3, 4, 5, 6}},
      // Zeta before Ærø before Aalborg; within a customer larger balance first
      {Invoice_order::customer, "Ordnet efter kunde", {1, 5, 6, 2, 3, 4}},
      // positive, then a set zero, then no balance, then negative
      {Invoice_order::balance, "Ordnet efter saldo", {6, 2, 1, 3, 4, 5}},
      {Invoice_order::due_date, "Ordnet efter forfaldsdato", {3, 4, 2, 5, 6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(sort_order_label(c.order), c.label);
    std::vector<Invoice_overview> rows = sample_rows();
    std::reverse(rows.begin(), rows.end());
    for (std::size_t start = 0; start < rows.size(); ++start) {
      std::rotate(rows.begin(), rows.begin() + 1, rows.end());
      sort_invoice_overview(rows, c.order);
      EXPECT_EQ(numbers_of(rows), c.expected);
    }
  }
}

TEST(invoice_overview_test, shows_the_first_open_invoice_of_the_customer) {
  const Simple_date due(2024, 2, 1);
  struct Case {
    const char* comment;
    std::vector<Invoice_overview> rows;
    std::string customer;
    Invoice_number expected;
  };
  const Case cases[] = {
      {"F3 and F5 settled, F8 open",
       {row("a", "A", 3, due, Money(0)), row("b", "B", 4, due, Money(9)), row("a", "A", 5, due, Money(0)),
        row("a", "A", 8, due, Money(75))},
       "a",
       Invoice_number(8)},
      {"all settled or never posted",
       {row("b", "B", 1, due, Money(9)), row("a", "A", 3, due, Money(0)), row("a", "A", 5, due, Money())},
       "a",
       Invoice_number(3)},
      {"an open credit note counts as open",
       {row("a", "A", 3, due, Money(0)), row("a", "A", 5, due, Money(-20))},
       "a",
       Invoice_number(5)},
      {"uuids are matched exactly", {row("A", "A", 3, due, Money(5))}, "a", Invoice_number()},
      {"no invoices", {}, "a", Invoice_number()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    const Invoice_number shown = invoice_to_show_for_customer(c.rows, c.customer);
    EXPECT_EQ(shown.is_valid(), c.expected.is_valid());
    EXPECT_EQ(shown.value(), c.expected.value());
  }
}

}  // namespace
}  // namespace valnor
