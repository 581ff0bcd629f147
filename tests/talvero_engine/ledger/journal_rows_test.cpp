/*
 * Tests journal_order_less, which decides each Journal_order, and Journal_rows, the table built
 * from a Ledger_book in one order with either two amount columns or one signed one. Journal_rows
 * must sort its rows exactly as the comparator does, and set_order re-sorts the same rows.
 * cursor_row finds an entry or a voucher's first row in the current order. Cells show amounts by
 * account type and mark missing voucher files. widest_text and widest_drawn_text give
 * column-sizing texts without scanning every row. Most tests share a fixture whose transactions
 * each add the account's line and then a bank line.
 */
#include "talvero_engine/ledger/journal_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/capitals_measure.h"
#include "support/environment_scope.h"
#include "talvero_engine/ledger/ledger_test_support.h"

namespace valnor {
namespace {

using testing::bilag;
using testing::faktura;
using testing::fakturabilag;
using testing::konto;
using testing::Ledger_fixture;

// Only the sequence number, voucher, date, account and amount vary; the texts stay empty because
// no case needs them.
Journal_entry entry(int sequence, Transaction_or_invoice_number voucher, Simple_date date,
                    Account_or_invoice_number account, Money amount) {
  return Journal_entry(Sequence_number(sequence), "", Posting{voucher, date, "", account, amount});
}

// Each case names a pair where first must sort before second under its order, so every case
// isolates one rule of that order's key.
TEST(journal_order_test, each_order_compares_its_own_key_then_the_date_then_the_sequence_number) {
  const Simple_date march(2024, 3, 1);
  const Simple_date april(2024, 4, 1);
  struct Case {
    const char* what;
    Journal_order order;
    Journal_entry first;
    Journal_entry second;
  };
  // In the first case the first entry has the later date, the higher voucher and account, and the
  // larger amount. Only its sequence number, 1 against 2, is smaller, so posting order must look
  // at nothing else.
  const Case cases[] = {
      {"posting order: the sequence number alone", Journal_order::posting_order,
       entry(1, bilag(9), april, konto(6000), Money(9)), entry(2, bilag(1), march, konto(1000), Money(1))},
      {"date order: the date", Journal_order::date_order, entry(9, bilag(1), march, konto(1000), Money(1)),
       entry(2, bilag(1), april, konto(1000), Money(1))},
      {"date order: the same day by sequence number", Journal_order::date_order,
       entry(2, bilag(9), march, konto(6000), Money(9)), entry(3, bilag(1), march, konto(1000), Money(1))},
      {"voucher order: by number", Journal_order::voucher_order, entry(9, bilag(2), april, konto(1000), Money(1)),
       entry(1, bilag(10), march, konto(1000), Money(1))},
      {"voucher order: every transaction number before every invoice", Journal_order::voucher_order,
       entry(9, bilag(500), april, konto(1000), Money(1)), entry(1, fakturabilag(1), march, konto(1000), Money(1))},
      {"voucher order: a comment without a voucher first", Journal_order::voucher_order,
       entry(9, Transaction_or_invoice_number(), april, Account_or_invoice_number(), Money()),
       entry(1, bilag(1), march, konto(1000), Money(1))},
      {"voucher order: one voucher by date", Journal_order::voucher_order,
       entry(9, bilag(4), march, konto(1000), Money(1)), entry(1, bilag(4), april, konto(1000), Money(1))},
      {"amount order: -50,00 before 60,00", Journal_order::amount_order,
       entry(9, bilag(1), april, konto(1000), Money(-50)), entry(1, bilag(1), march, konto(1000), Money(60))},
      {"amount order: no amount before a zero", Journal_order::amount_order,
       entry(9, Transaction_or_invoice_number(), april, Account_or_invoice_number(), Money()),
       entry(1, bilag(1), march, konto(1000), Money(0))},
      {"amount order: a credit and a debit of 100,00 by date", Journal_order::amount_order,
       entry(9, bilag(1), march, konto(1000), Money(100)), entry(1, bilag(1), april, konto(1000), Money(-100))},
      {"amount order: and on one day by sequence number", Journal_order::amount_order,
       entry(1, bilag(1), march, konto(1000), Money(-100)), entry(2, bilag(1), march, konto(1000), Money(100))},
      {"account order: by number", Journal_order::account_order, entry(9, bilag(1), april, konto(1000), Money(1)),
       entry(1, bilag(1), march, konto(6000), Money(1))},
      {"account order: every account before every invoice", Journal_order::account_order,
       entry(9, bilag(1), april, konto(99999), Money(1)), entry(1, bilag(1), march, faktura(1), Money(1))},
      {"account order: one account by date", Journal_order::account_order,
       entry(9, bilag(1), march, faktura(3), Money(1)), entry(1, bilag(1), april, faktura(3), Money(1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reverse check and the self-comparison show a strict order for the pair. std::sort in the
    // test below relies on that.
    EXPECT_TRUE(journal_order_less(c.order, c.first, c.second));
    EXPECT_FALSE(journal_order_less(c.order, c.second, c.first));
    EXPECT_FALSE(journal_order_less(c.order, c.first, c.first));
  }
}

TEST(journal_order_test, the_selector_lists_the_orders_with_their_texts) {
  std::vector<std::string> listed;
  // list_text is the selector's text and title_text the one that ends the table title. They differ
  // only for the amount and account orders, as the title checked in
  // the_orders_read_as_the_user_sees_them shows.
  for (const Journal_order order : listed_journal_orders) listed.push_back(list_text(order) + "/" + title_text(order));
  EXPECT_EQ(listed, (std::vector<std::string>{"bilagsorden/bilagsorden", "posteringsorden/posteringsorden",
                                              "datoorden/datoorden", "efter beløb/ordnet efter beløb",
                                              "efter kontonummer/ordnet efter konto- og fakturanummer"}));
}

// A journal posted out of date order, with invoices, a comment and equal amounts.
struct Journal_rows_test : ::testing::Test {
  // 14 entries in posting order: the comment is 1; each post adds the account's line and then the
  // bank line (bilag 3: 2,3; F17: 4,5; bilag 1: 6,7; bilag 2: 8,9; bilag 3 again, dated earlier:
  // 10,11; bilag 4: 12,13); the comment on bilag 4 is 14.
  Journal_rows_test() {
    fixture.journal.add_comment("Regnskab oprettet", {});
    fixture.post(bilag(3), Simple_date(2024, 3, 1), konto(1000), -100);
    fixture.post(fakturabilag(17), Simple_date(2024, 2, 1), faktura(17), 250);
    fixture.post(bilag(1), Simple_date(2024, 1, 15), konto(2000), 100);
    fixture.post(bilag(2), Simple_date(2024, 2, 1), konto(1000), 0);
    fixture.post(bilag(3), Simple_date(2024, 1, 15), konto(6000), -75.5);
    fixture.post(bilag(4), Simple_date(2024, 2, 1), konto(2000), 0);
    // A comment with a voucher shows that voucher's number, unlike the first comment.
    fixture.journal.add_comment("Bilag 4 rettet", bilag(4));
  }

  // The texts of one column, row by row in the table's current order.
  std::vector<std::string> column(const Journal_rows& rows, int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < rows.row_count(); ++row) texts.push_back(rows.cell(row, column).text);
    return texts;
  }

  Ledger_fixture fixture;
};

// Sorting a copy of the entries with the same comparator gives the expected order. Since every
// order ends in the sequence number, no two entries tie and the result is unique. Column 8 holds
// the sequence number, which names each row.
TEST_F(Journal_rows_test, every_order_sorts_the_rows_as_its_comparator_does) {
  std::vector<Journal_entry> entries(fixture.journal.entries().begin(), fixture.journal.entries().end());
  Journal_rows rows(fixture.book(), Journal_order::posting_order, false);
  for (const Journal_order order : listed_journal_orders) {
    SCOPED_TRACE(list_text(order));
    rows.set_order(order);
    std::sort(entries.begin(), entries.end(),
              [order](const Journal_entry& a, const Journal_entry& b) { return journal_order_less(order, a, b); });
    std::vector<std::string> expected;
    for (const Journal_entry& entry : entries) expected.push_back(entry.sequence_number.to_text());
    EXPECT_EQ(column(rows, 8), expected);
    EXPECT_EQ(rows.order(), order);
  }
}

TEST_F(Journal_rows_test, the_orders_read_as_the_user_sees_them) {
  Journal_rows rows(fixture.book(), Journal_order::voucher_order, false);
  // The comment without a voucher first; then transactions by number, voucher 3 gathering all four
  // of its lines and voucher 4 its comment; the invoice voucher F17 last.
  EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"", "1", "1", "2", "2", "3", "3", "3", "3", "4", "4", "4",
                                                       "F17", "F17"}));
  rows.set_order(Journal_order::account_order);
  // Both comments have no account and come first; the bank, 5000, has one line from each of the
  // six transactions; the invoice account F17 follows every account number.
  EXPECT_EQ(column(rows, 3), (std::vector<std::string>{"", "", "1000", "1000", "2000", "2000", "5000", "5000",
                                                       "5000", "5000", "5000", "5000", "6000", "F17"}));
  rows.set_order(Journal_order::amount_order);
  EXPECT_EQ(rows.title(), "Talvero - Testbog - Posteringsjournal - ordnet efter beløb");
  std::vector<std::string> amounts;
  for (int row = 0; row < rows.row_count(); ++row)
    amounts.push_back(rows.entry(row).amount.to_signed_text() + "@" + rows.entry(row).date.to_iso_text());
  // The comments carry the day they were made.
  const std::string today = "@" + Simple_date::today().to_iso_text();
  // Amounts are compared without sign, then by date, then by sequence number. The two entries
  // without an amount (the comments) come first, then the four zeros of 2024-02-01 by sequence
  // number. Then come 75,50 and -75,50 (sequences 10 and 11). For 100,00, the pair dated
  // 2024-01-15 (6, 7) precedes the one dated 2024-03-01 (2, 3), with each pair in posting order.
  EXPECT_EQ(amounts, (std::vector<std::string>{today, today, "0,00@2024-02-01", "0,00@2024-02-01",
                                               "0,00@2024-02-01", "0,00@2024-02-01", "-75,50@2024-01-15",
                                               "75,50@2024-01-15", "100,00@2024-01-15", "-100,00@2024-01-15",
                                               "-100,00@2024-03-01", "100,00@2024-03-01", "250,00@2024-02-01",
                                               "-250,00@2024-02-01"}));
}

TEST_F(Journal_rows_test, the_cursor_stays_on_its_entry_when_the_order_changes) {
  Journal_rows rows(fixture.book(), Journal_order::posting_order, false);
  // Each pass returns to posting order so that start keeps naming a row in posting order.
  for (int start = 0; start < rows.row_count(); ++start) {
    const Sequence_number kept = rows.sequence_number(start);
    for (const Journal_order order : listed_journal_orders) {
      rows.set_order(order);
      // With no voucher given, cursor_row finds the row of the kept sequence number, wherever the
      // current order has put it.
      const int row = rows.cursor_row({}, kept);
      EXPECT_EQ(rows.sequence_number(row), kept) << list_text(order) << " from row " << start;
    }
    rows.set_order(Journal_order::posting_order);
  }
  // With no entry, or one the journal lacks, the cursor falls back to the top row.
  EXPECT_EQ(rows.cursor_row({}, Sequence_number()), 0) << "no entry to keep";
  EXPECT_EQ(rows.cursor_row({}, Sequence_number(999)), 0) << "an entry the journal lacks";
}

TEST_F(Journal_rows_test, opened_on_a_voucher_the_cursor_goes_to_its_first_row_in_the_order) {
  const Journal_rows rows(fixture.book(), Journal_order::voucher_order, false);
  // Sequence number 4 is an F17 line, yet the cursor goes to voucher 3's first row. In voucher
  // order, rows 0 to 4 are the comment and the lines of vouchers 1 and 2, so voucher 3 starts at
  // row 5.
  const int row = rows.cursor_row(bilag(3), Sequence_number(4));
  EXPECT_EQ(row, 5);
  EXPECT_EQ(rows.transaction_number(row), bilag(3));
  EXPECT_EQ(rows.entry(row).date, Simple_date(2024, 1, 15)) << "the voucher's earliest entry";
  // F17 follows the 12 rows before it: the comment and the lines of vouchers 1 to 4.
  EXPECT_EQ(rows.cursor_row(fakturabilag(17), {}), 12);
  // An unknown voucher sends the cursor to the top row, even though sequence number 4 is in the
  // journal.
  EXPECT_EQ(rows.cursor_row(bilag(77), Sequence_number(4)), 0) << "a voucher the journal lacks";
}

TEST_F(Journal_rows_test, cells_show_zeros_by_the_accounts_side_invoices_and_missing_voucher_files) {
  const Journal_rows rows(fixture.book(), Journal_order::posting_order, false);
  // Ten columns in the two-amount form; cells reads the first nine, and column 9 is checked
  // against the entry's time below.
  ASSERT_EQ(rows.column_count(), 10);
  // Rows are found through cursor_row, so these checks do not depend on the posting order's row
  // numbers.
  const auto row_of = [&](int sequence) { return rows.cursor_row({}, Sequence_number(sequence)); };
  const auto cells = [&](int sequence) {
    std::vector<std::string> texts;
    for (int column = 0; column < 9; ++column) texts.push_back(rows.cell(row_of(sequence), column).text);
    return texts;
  };
  using Texts = std::vector<std::string>;
  // Columns 5 and 6 are the two amount columns; where a zero goes depends on the account type.
  // Column 7 shows "--" because the fixture has no voucher files, and the comment without a
  // voucher leaves it empty.
  EXPECT_EQ(cells(8), (Texts{"2", "2024-02-01", "bilag 2", "1000", "Salg", "", "0,00", "--", "8"}))
      << "a zero on an income account under fra";
  EXPECT_EQ(cells(12), (Texts{"4", "2024-02-01", "bilag 4", "2000", "Varekøb", "0,00", "", "--", "12"}))
      << "a zero on an expense account under til";
  EXPECT_EQ(cells(4), (Texts{"F17", "2024-02-01", "bilag F17", "F17", "F17", "250,00", "", "--", "4"}));
  EXPECT_EQ(cells(1), (Texts{"", Simple_date::today().to_iso_text(), "Regnskab oprettet", "", "", "", "", "", "1"}));
  EXPECT_EQ(cells(14), (Texts{"4", Simple_date::today().to_iso_text(), "Bilag 4 rettet", "", "", "", "", "--", "14"}));

  // The "--" marker carries the invalid role; the comment without a voucher keeps the normal role.
  EXPECT_EQ(rows.cell(row_of(8), 7).role, Cell_role::invalid);
  EXPECT_EQ(rows.cell(row_of(1), 7).role, Cell_role::normal);
  EXPECT_EQ(rows.cell(row_of(8), 6).alignment, Cell_alignment::right);
  EXPECT_EQ(rows.cell(row_of(8), 2).alignment, Cell_alignment::left);
  EXPECT_EQ(rows.cell(row_of(8), 9).text, rows.entry(row_of(8)).time);
  EXPECT_EQ(rows.account(row_of(4)), faktura(17));
}

TEST_F(Journal_rows_test, the_signed_form_has_one_amount_column) {
  // The last argument selects the signed form; the table then has nine columns instead of ten.
  const Journal_rows rows(fixture.book(), Journal_order::posting_order, true);
  std::vector<std::string> headings;
  for (const Source_column& column : rows.columns()) headings.push_back(column.top + column.bottom);
  EXPECT_EQ(headings, (std::vector<std::string>{"bilagsnr", "dato", "tekst", "konto", "kontonavn", "beløb", "filer",
                                                "post", "bogført"}));
  // Sequence 10 is bilag 3's -75,50 on 6000; the signed column shows the sign itself.
  EXPECT_EQ(rows.cell(rows.cursor_row({}, Sequence_number(10)), 5).text, "-75,50");
}

// The journal names the longest text of each amount column from its largest amounts, so that
// the table need not write every row to size the column. Of its texts, account names and
// posting stamps it names the widest as drawn, which a shorter text in capitals can be: by
// them the table shares its room.
TEST_F(Journal_rows_test, each_fixed_column_names_its_longest_text_and_each_free_column_its_widest) {
  fixture.chart.add_account(testing::account(2100, "MOMSKONTO", Account_type::liability));
  // 1e13 kroner makes the largest amount: 10.000.000.000.000,00 on 2000 and the same amount
  // negated on the bank.
  fixture.post(bilag(5), Simple_date(2024, 4, 1), konto(2000), 1e13, "Køb af kontorartikler");
  {
    const testing::Environment_scope user("USERNAME", "OLE NØRD");
    // USERNAME is set only for this posting, so only its posting stamp carries that name.
    fixture.post(bilag(6), Simple_date(2024, 4, 2), konto(2100), 10, "DANKORT-KØB NETTO");
  }
  // The journal keeps its largest amounts and widest texts whatever order the rows are shown in.
  for (const auto& [signed_amounts, order] : {std::pair{false, Journal_order::posting_order},
                                              std::pair{true, Journal_order::amount_order},
                                              std::pair{false, Journal_order::voucher_order}}) {
    SCOPED_TRACE(signed_amounts);
    const Journal_rows rows(fixture.book(), order, signed_amounts);
    testing::Capitals_measure measure;
    std::vector<std::string> widest;
    std::vector<std::string> drawn;
    for (int column = 0; column < rows.column_count(); ++column) {
      widest.push_back(rows.widest_text(column));
      // Every column of fixed width names its longest text, without asking every cell.
      if (rows.columns()[static_cast<std::size_t>(column)].width >= 0) {
        // Columns with a non-negative width are fixed. For them, the named text must be as long as
        // the longest cell text that longest_cell_text finds.
        EXPECT_EQ(widest.back().size(), longest_cell_text(rows, column).size()) << column;
      }
      drawn.push_back(rows.widest_drawn_text(column, measure));
    }
    // In the signed form, the bank's negative amount is the longest text of column 5. In the
    // two-amount form, the account and the bank put the unsigned amount in columns 5 and 6.
    const std::vector<std::string> expected =
        signed_amounts ? std::vector<std::string>{"", "", "", "", "", "-10.000.000.000.000,00", "", "", ""}
                       : std::vector<std::string>{"", "", "", "", "", "10.000.000.000.000,00", "10.000.000.000.000,00",
                                                  "", "", ""};
    // The amounts themselves.
    for (std::size_t column = 0; column < expected.size(); ++column)
      if (!expected[column].empty()) {
        EXPECT_EQ(widest[column], expected[column]) << column;
      }
    const int stamp = rows.column_count() - 1;
    std::vector<std::string> expected_drawn(static_cast<std::size_t>(rows.column_count()));
    // "DANKORT-KØB NETTO" has fewer characters than "Køb af kontorartikler" but is drawn wider in
    // capitals; the same holds for "MOMSKONTO" beside "Egenkapital".
    expected_drawn[2] = "DANKORT-KØB NETTO";
    expected_drawn[4] = "MOMSKONTO";
    // The stamp column's expected text comes from widest_drawn_cell_text, which checks every cell,
    // rather than from a fixed string.
    expected_drawn[static_cast<std::size_t>(stamp)] = widest_drawn_cell_text(rows, stamp, measure);
    EXPECT_EQ(drawn, expected_drawn);
    // The widest stamp as drawn is the one posted under the capitalised user name.
    EXPECT_NE(drawn[static_cast<std::size_t>(stamp)].find("|OLE NØRD|"), std::string::npos);
  }
}

TEST(journal_rows_test, an_empty_journal_has_no_rows_and_the_cursor_at_the_top) {
  const Ledger_fixture fixture;
  // The order does not matter for an empty journal; amount order is used.
  const Journal_rows rows(fixture.book(), Journal_order::amount_order, false);
  EXPECT_EQ(rows.row_count(), 0);
  // With no rows, cursor_row returns 0 whether a voucher, a sequence number or both are given.
  EXPECT_EQ(rows.cursor_row(bilag(1), Sequence_number(1)), 0);
  EXPECT_EQ(rows.cursor_row({}, Sequence_number(1)), 0);
}

}  // namespace
}  // namespace valnor
