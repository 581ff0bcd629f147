/*
 * Checks Account_sheet_rows, the table of one account's or invoice's entries over a scope. It
 * starts with an opening balance row when the period begins after earlier entries, then lists each
 * entry with its amount and running balance, in debit and credit columns or in signed ones,
 * followed by a posting number and a posting stamp. It also checks how a row leads back to its
 * entry, how the debtor control account gathers invoice entries, and how each column names its
 * widest text without scanning rows. The column headings of both forms and of a printout are
 * covered too.
 */
#include "talvero_engine/ledger/account_sheet_rows.h"

#include <gtest/gtest.h>

#include <string>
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

using Rows = std::vector<std::vector<std::string>>;

// Every cell but the posting stamp, which holds the time of the posting.
Rows texts(const Account_sheet_rows& rows) {
  // The loop bound column + 1 < column_count stops one column short, dropping the posting stamp,
  // whose time the tables cannot fix in advance.
  Rows result;
  for (int row = 0; row < rows.row_count(); ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column + 1 < rows.column_count(); ++column) cells.push_back(rows.cell(row, column).text);
    result.push_back(cells);
  }
  return result;
}

// Sales on 1000 in January, two entries on 5 February (a sale, then a return), and one in
// March; an expense of nothing on 2000; an invoice F17 paid in two parts, and F18.
struct Sheet_test : ::testing::Test {
  Sheet_test() {
    // A journal comment filed under the unset account, which the unset account's sheet is expected
    // to leave out.
    fixture.journal.add_comment("Regnskab oprettet", {});
    fixture.post(bilag(1), Simple_date(2024, 1, 10), konto(1000), -1000);
    // Two entries share one date; the sheet is expected to order them by sequence number, bilag 2
    // before bilag 3.
    fixture.post(bilag(2), Simple_date(2024, 2, 5), konto(1000), -500);
    fixture.post(bilag(3), Simple_date(2024, 2, 5), konto(1000), 200);
    // After this the balance of 1000 is -1000 - 500 + 200 - 1234.56 = -2534.56, the opening
    // balance of any period starting after 1 March.
    fixture.post(bilag(4), Simple_date(2024, 3, 1), konto(1000), -1234.56);
    // A zero amount, which the sheet must still show as 0,00 rather than leave blank.
    fixture.post(bilag(5), Simple_date(2024, 3, 2), konto(2000), 0);
    fixture.post(fakturabilag(17), Simple_date(2024, 3, 4), faktura(17), 1000);
    fixture.post(fakturabilag(18), Simple_date(2024, 3, 5), faktura(18), 250);
    fixture.post(bilag(6), Simple_date(2024, 3, 20), faktura(17), -600);
    fixture.post(bilag(7), Simple_date(2024, 4, 2), faktura(17), -400);
  }

  // Builds a fresh sheet from the book on each call, so settings changed on the fixture later,
  // such as debtor_account, take effect.
  Account_sheet_rows sheet(Account_or_invoice_number account, Simple_date from, Simple_date to,
                           bool signed_amounts = false) const {
    return Account_sheet_rows(fixture.book(), Account_sheet_scope{account, from, to, signed_amounts});
  }

  Ledger_fixture fixture;
};

TEST_F(Sheet_test, rows_follow_the_period_with_an_opening_and_a_running_balance) {
  const Simple_date none;
  struct Case {
    const char* what;
    Account_or_invoice_number account;
    Simple_date from;
    Simple_date to;
    bool signed_amounts;
    Rows rows;
  };
  // From 5 February the opening row carries the 1.000,00 credit of 10 January. Bilag 2 adds a
  // 500,00 credit for 1.500,00, and bilag 3 a 200,00 debit for 1.300,00. The last cells, 4 and 6,
  // are the entries' posting numbers.
  const Case cases[] = {
      {"a period after the first entry opens with its balance; both ends are included, and one date's entries "
       "follow their sequence numbers",
       konto(1000), Simple_date(2024, 2, 5), Simple_date(2024, 2, 29), false,
       {{"", "2024-02-05", "", "", "", "", "1.000,00", ""},
        {"2", "2024-02-05", "bilag 2", "", "500,00", "", "1.500,00", "4"},
        {"3", "2024-02-05", "bilag 3", "200,00", "", "", "1.300,00", "6"}}},
      {"the same in signed form", konto(1000), Simple_date(2024, 2, 5), Simple_date(2024, 2, 29), true,
       {{"", "2024-02-05", "", "", "-1.000,00", ""},
        {"2", "2024-02-05", "bilag 2", "-500,00", "-1.500,00", "4"},
        {"3", "2024-02-05", "bilag 3", "200,00", "-1.300,00", "6"}}},
      {"no start date: no opening row, and everything up to the end", konto(1000), none, Simple_date(2024, 2, 4),
       false, {{"1", "2024-01-10", "bilag 1", "", "1.000,00", "", "1.000,00", "2"}}},
      {"a start after every entry: the opening row alone, with the balance of all", konto(1000),
       Simple_date(2024, 6, 1), Simple_date(2024, 12, 31), true, {{"", "2024-06-01", "", "", "-2.534,56", ""}}},
      {"a period before every entry has no rows, not even an opening one", konto(1000), Simple_date(2024, 1, 1),
       Simple_date(2024, 1, 9), false, {}},
      {"nothing posted on the account", konto(1020), none, none, false, {}},
      {"a sum account has no entries of its own", konto(1999), none, none, false, {}},
      {"nor has the unset account, though the journal's comments are filed under it", Account_or_invoice_number(),
       none, none, false, {}},
      {"a zero reads 0,00 under til and as a debit balance", konto(2000), none, none, false,
       {{"5", "2024-03-02", "bilag 5", "0,00", "", "0,00", "", "10"}}},
      {"an invoice's sheet: the invoice and its payments, down to a balance of zero", faktura(17), none, none,
       false,
       {{"F17", "2024-03-04", "bilag F17", "1.000,00", "", "1.000,00", "", "12"},
        {"6", "2024-03-20", "bilag 6", "", "600,00", "400,00", "", "16"},
        {"7", "2024-04-02", "bilag 7", "", "400,00", "0,00", "", "18"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Account_sheet_rows rows = sheet(c.account, c.from, c.to, c.signed_amounts);
    EXPECT_EQ(texts(rows), c.rows);
    // Debit and credit take two amount columns and two balance columns, the signed form one of
    // each: 9 against 7, counting the stamp the texts drop.
    EXPECT_EQ(rows.column_count(), c.signed_amounts ? 7 : 9);
  }
}

TEST_F(Sheet_test, the_debtor_control_account_lists_every_invoice_entry_by_date) {
  const Simple_date none;
  // Collects each row's voucher text from column 0.
  const auto vouchers = [&](const Account_sheet_rows& rows) {
    std::vector<std::string> numbers;
    for (int row = 0; row < rows.row_count(); ++row) numbers.push_back(rows.cell(row, 0).text);
    return numbers;
  };
  // Without debtor_account set, 5600 is an ordinary account with no entries of its own.
  EXPECT_TRUE(vouchers(sheet(konto(5600), none, none)).empty()) << "without debtor accounting";
  fixture.debtor_account = Account_number(5600);
  // With 5600 as control account every invoice entry shows, ordered by date: F17 on 4 March, F18
  // on 5 March, bilag 6 on 20 March and bilag 7 on 2 April.
  EXPECT_EQ(vouchers(sheet(konto(5600), none, none)), (std::vector<std::string>{"F17", "F18", "6", "7"}));
}

TEST_F(Sheet_test, a_row_names_its_entry_for_the_jumps_and_the_opening_row_none) {
  // From 1 February there are four rows: the opening row, then bilag 2, 3 and 4.
  const Account_sheet_rows rows = sheet(konto(1000), Simple_date(2024, 2, 1), Simple_date(2024, 12, 31));
  ASSERT_EQ(rows.row_count(), 4);
  // The opening row has no entry and no transaction number, so a jump from it has nothing to open.
  EXPECT_FALSE(rows.entry(0).has_value());
  EXPECT_FALSE(rows.transaction_number(0).is_valid());
  EXPECT_EQ(rows.transaction_number(3), bilag(4));
  EXPECT_EQ(rows.entry(3)->sequence_number, Sequence_number(8));
  EXPECT_EQ(rows.entry(3)->amount, Money(-1234.56));
  // Column 8, the stamp in the debit and credit form, holds the entry's time text.
  EXPECT_EQ(rows.cell(3, 8).text, rows.entry(3)->time);
  EXPECT_FALSE(rows.transaction_number(4).is_valid()) << "outside the sheet";
  // contains checks both bounds: row 4 and column 9 are each one past the end.
  EXPECT_TRUE(rows.contains(3, 8));
  EXPECT_FALSE(rows.contains(4, 0));
  EXPECT_FALSE(rows.contains(0, 9));
}

// The table makes a column as wide as its longest text, which the sheet names from its largest
// amounts instead of writing every row; balances grow beyond any amount a user can type. Of the
// texts and the posting stamps of the entries shown it names the widest as drawn, which a
// shorter text in capitals can be: by them the table shares its room.
TEST_F(Sheet_test, each_fixed_column_names_its_longest_text_and_each_free_column_its_widest) {
  // Two extra credits of 10^13 take the balance to -2534.56 - 2e13, so the widest balance text,
  // 20.000.000.002.534,56, outgrows any single amount.
  fixture.post(bilag(8), Simple_date(2024, 5, 1), konto(1000), -1e13, "Køb af kontorartikler");
  {
    // Bilag 9 is posted while USERNAME holds the test's user name, which the last check expects to
    // find in the widest stamp.
    const testing::Environment_scope user("USERNAME", "OLE NØRD");
    fixture.post(bilag(9), Simple_date(2024, 5, 2), konto(1000), -1e13, "DANKORT-KØB NETTO");
  }
  struct Case {
    const char* what;
    Simple_date from;
    bool signed_amounts;
    std::vector<std::string> widest;
  };
  const Case cases[] = {
      {"debit and credit", Simple_date(), false,
       {"", "", "", "200,00", "10.000.000.000.000,00", "", "20.000.000.002.534,56", "", ""}},
      {"signed", Simple_date(), true, {"", "", "", "-10.000.000.000.000,00", "-20.000.000.002.534,56", "", ""}},
      // Only the opening balance is negative, the amounts of the period all credits.
      {"after an opening balance", Simple_date(2024, 5, 2), false,
       {"", "", "", "", "10.000.000.000.000,00", "", "20.000.000.002.534,56", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Account_sheet_rows rows = sheet(konto(1000), c.from, Simple_date(2024, 12, 31), c.signed_amounts);
    // The measure by which drawn widths are compared; under it the shorter text in capitals
    // outweighs Køb af kontorartikler.
    testing::Capitals_measure measure;
    std::vector<std::string> widest;
    std::vector<std::string> drawn;
    for (int column = 0; column < rows.column_count(); ++column) {
      widest.push_back(rows.widest_text(column));
      // Every column of fixed width names its longest text, without asking every cell.
      if (rows.columns()[static_cast<std::size_t>(column)].width >= 0) {
        // Only lengths are compared against a scan of every cell, since several texts in a column
        // may share the longest length.
        EXPECT_EQ(widest.back().size(), longest_cell_text(rows, column).size()) << column;
      }
      drawn.push_back(rows.widest_drawn_text(column, measure));
    }
    // The amounts themselves.
    for (std::size_t column = 0; column < c.widest.size(); ++column)
      if (!c.widest[column].empty()) {
        // An empty expectation leaves that column unchecked.
        EXPECT_EQ(widest[column], c.widest[column]) << column;
      }
    const int stamp = rows.column_count() - 1;
    // Every column but the text column and the stamp is expected to name no widest drawn text.
    std::vector<std::string> expected_drawn(static_cast<std::size_t>(rows.column_count()));
    expected_drawn[2] = "DANKORT-KØB NETTO";
    // The stamp's expectation comes from scanning every cell under the same measure, since the
    // stamp holds posting times.
    expected_drawn[static_cast<std::size_t>(stamp)] = widest_drawn_cell_text(rows, stamp, measure);
    EXPECT_EQ(drawn, expected_drawn);
    EXPECT_NE(drawn[static_cast<std::size_t>(stamp)].find("|OLE NØRD|"), std::string::npos);
  }
}

TEST(account_sheet_rows_test, the_columns_of_both_forms_read_as_the_view_shows_them) {
  // Joins each column's two heading lines with |, so an empty top line shows as a leading |.
  const auto headings = [](const Account_sheet_rows& rows) {
    std::vector<std::string> lines;
    for (const Source_column& column : rows.columns()) lines.push_back(column.top + "|" + column.bottom);
    return lines;
  };
  EXPECT_EQ(headings(Account_sheet_rows(false)),
            (std::vector<std::string>{"|bilagsnr", "|dato", "|tekst", "til|(debet)", "fra|(kredit)", "saldo|debet",
                                      "saldo|kredit", "post-|nummer", "post-|dato"}));
  EXPECT_EQ(headings(Account_sheet_rows(true)),
            (std::vector<std::string>{"|bilagsnr", "|dato", "|tekst", "|bevægelse", "|saldo", "post-|nummer",
                                      "post-|dato"}));
  // Built from the form alone, a sheet has its columns but no rows.
  EXPECT_EQ(Account_sheet_rows(false).row_count(), 0);
}

TEST(account_sheet_rows_test, the_printout_headings_name_the_account_the_period_and_the_book) {
  const Chart_of_accounts chart = testing::ledger_chart();
  // The first heading names the account by number and name, the second the period followed by the
  // book's name.
  EXPECT_EQ(account_sheet_headings("Testbog", chart.find_account(konto(1000)),
                                   {konto(1000), Simple_date(2024, 1, 1), Simple_date(2024, 6, 30), false}),
            (std::vector<std::string>{"Konto 1000: Salg", "2024-01-01 til 2024-06-30 Testbog"}));
}

}  // namespace
}  // namespace valnor
