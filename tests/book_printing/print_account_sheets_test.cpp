/*
 * Tests print_account_sheets, which writes one sheet for each account with entries in a chosen
 * account range and date period to a PDF. The Print_test fixture posts a small ledger and owns a
 * temporary folder with the target path kontokort.pdf. Its print method builds an
 * Account_sheets_printout from the book and the request, and passes it to a PDF text printer 132
 * characters wide. The tests read the PDF text back and check the order of the sheets, the page
 * count of each sheet and the widening of lines for huge amounts. They also check that a failed
 * printout leaves an existing file untouched.
 */
#include "book_printing/print_account_sheets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "printing/pdf_driver.h"
#include "support/expect_error.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"
#include "talvero_engine/ledger/ledger_test_support.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::bilag;
using testing::konto;
using testing::Ledger_fixture;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

// The starting line width in characters; the widening test expects 134 once its amounts need more
// room.
constexpr int line_width = 132;

// A sale on 1000, ninety purchases on 2000, nothing on 1020 and 6000; the bank against each.
struct Print_test : ::testing::Test {
  // Ninety purchases of 10 from 1 February onward make account 2000 run to three pages and add up
  // to 900,00, the figure the first test looks for.
  Print_test() {
    fixture.post(bilag(1), Simple_date(2024, 1, 10), konto(1000), -1000, "Salg af ydelser");
    for (int day = 0; day < 90; ++day) fixture.post(bilag(2 + day), add_days(Simple_date(2024, 2, 1), day), konto(2000), 10);
  }

  // Always prints at the base width; the widening test calls account_sheets_line_width and
  // print_account_sheets itself.
  void print(const Account_sheets_request& request) const {
    print_account_sheets(Account_sheets_printout(fixture.book(), request), make_pdf_text_printer(line_width, false, pdf),
                         line_width);
  }

  Ledger_fixture fixture;
  Temporary_folder folder;
  fs::path pdf = folder / "kontokort.pdf";
};

TEST_F(Print_test, each_account_with_entries_gets_its_own_pages_in_number_order) {
  // The request covers accounts 1000 to 6000 over the whole of 2024.
  print({"1000", "6000", "2024-01-01", "2024-12-31", false});
  testing::expect_valid_pdf(pdf);
  const std::string text = testing::pdf_text(pdf);

  // Finds a text or fails with the whole text read back; the positions it returns are compared to
  // check the order of sheets and pages.
  const auto at = [&](const std::string& what) {
    const std::size_t found = text.find(what);
    EXPECT_NE(found, std::string::npos) << what << " in\n" << text;
    return found;
  };
  const std::size_t sale = at("Konto 1000: Salg");
  const std::size_t purchases = at("Konto 2000: Varekøb");
  const std::size_t bank = at("Konto 5000: Bank");
  EXPECT_LT(sale, purchases);
  EXPECT_LT(purchases, bank);
  EXPECT_EQ(text.find("Konto 1020"), std::string::npos) << "no entries, no pages";
  EXPECT_EQ(text.find("Konto 6000"), std::string::npos);

  // Each sheet counts its own pages.
  EXPECT_LT(at("Side 1 af 1"), purchases);
  // Account 1000 fits on one page, before the purchases; account 2000 runs to three pages and ends
  // before the bank sheet begins.
  EXPECT_LT(purchases, at("Side 1 af 3"));
  EXPECT_LT(at("Side 3 af 3"), bank);
  // The bank sheet holds the counter entry of the sale and of each purchase, so it also counts its
  // own pages from "Side 1 af 3".
  EXPECT_GT(text.find("Side 1 af 3", bank), bank);
  at("2024-01-01 til 2024-12-31 Testbog");
  at("saldo");
  at("kredit");
  at("Salg af ydelser");
  at("900,00");
}

// Entries of the largest amount the daybook takes both ways, and balances beyond it both ways:
// the four amount columns need more than the text and stamp columns can give up, so the
// printout asks for a wider line, and every amount is printed whole.
TEST_F(Print_test, amounts_that_need_more_than_the_line_widen_it_and_print_whole) {
  // Three entries of 1e13 and seven of -1e13 on account 1020 give a debit total of 30 thousand
  // billion and a final balance of 40 thousand billion. The test looks for both, next to the
  // single entry of 10 thousand billion.
  for (int i = 0; i < 3; ++i) fixture.post(bilag(100 + i), Simple_date(2024, 6, 1), konto(1020), 1e13);
  for (int i = 0; i < 7; ++i) fixture.post(bilag(200 + i), Simple_date(2024, 6, 2), konto(1020), -1e13);
  const Account_sheets_printout printout(fixture.book(), {"1000", "1020", "2024-01-01", "2024-12-31", false});
  // Here the amounts need two characters more than the base width of 132.
  const int widened = account_sheets_line_width(printout, line_width);
  EXPECT_EQ(widened, 134);
  print_account_sheets(printout, make_pdf_text_printer(widened, false, pdf), widened);
  const std::string text = testing::pdf_text(pdf);
  // The text must contain no '$' anywhere, and each listed amount must appear in full.
  EXPECT_EQ(text.find('$'), std::string::npos) << text;
  for (const char* amount : {"10.000.000.000.000,00", "30.000.000.000.000,00", "40.000.000.000.000,00", "1.000,00"})
    EXPECT_NE(text.find(amount), std::string::npos) << amount << "\n" << text;
  // A printout of account 1000 alone has no large amounts, so it keeps the base width.
  EXPECT_EQ(account_sheets_line_width(
                Account_sheets_printout(fixture.book(), {"1000", "1000", "2024-01-01", "2024-12-31", false}), line_width),
            line_width);
}

// The purchases begin in February: their sheet for January has its headings and no rows.
TEST_F(Print_test, an_account_without_entries_in_the_period_has_a_sheet_without_rows) {
  // January only: account 1000 has its sale on one page, and account 2000 gets a second page with
  // headings but no rows.
  print({"1000", "2000", "2024-01-01", "2024-01-31", false});
  const std::string text = testing::pdf_text(pdf);
  EXPECT_EQ(testing::pdf_info(pdf, "Pages"), "2");
  const std::size_t purchases = text.find("Konto 2000: Varekøb");
  ASSERT_NE(purchases, std::string::npos) << text;
  EXPECT_NE(text.find("2024-01-01 til 2024-01-31 Testbog", purchases), std::string::npos) << text;
  EXPECT_NE(text.find("bilagsnr", purchases), std::string::npos) << text;
  // No February date may appear anywhere after the purchases heading.
  EXPECT_EQ(text.find("2024-02-01", purchases), std::string::npos) << text;
}

TEST_F(Print_test, a_printout_without_any_sheet_delivers_nothing) {
  // An earlier file at the target path has to survive a printout that fails.
  write_file(pdf, "den forrige udskrift");
  // Asking for accounts from 6000 down to 1000 selects nothing, so the request ends in an error.
  testing::expect_runtime_error([&] { print({"6000", "1000", "2024-01-01", "2024-12-31", false}); },
                                "Intet at udskrive");
  EXPECT_EQ(read_file(pdf), "den forrige udskrift");
}

TEST_F(Print_test, a_sheet_that_fails_after_others_were_written_leaves_no_partial_document) {
  // Balances beyond what an amount holds: the sheet of 3000 cannot be made, after that of 2000.
  std::vector<Posting> largest;
  // 9300 pairs of plus and minus 1e13 on one voucher push the balances of 3000 and 5000 past their
  // limit. The sheet for 2000 comes first and is written, so the error arrives partway through the
  // document.
  for (int i = 0; i < 9300; ++i) {
    largest.push_back({bilag(1000), Simple_date(2024, 6, 1), "", konto(3000), Money(1e13)});
    largest.push_back({bilag(1000), Simple_date(2024, 6, 1), "", konto(5000), Money(-1e13)});
  }
  fixture.post_lines(largest);
  write_file(pdf, "den forrige udskrift");
  testing::expect_error<std::range_error>([&] { print({"2000", "3000", "2024-01-01", "2024-12-31", false}); },
                                          "Money: value too large");
  EXPECT_EQ(read_file(pdf), "den forrige udskrift");
  EXPECT_EQ(testing::names_in(folder.path()), (std::set<std::string>{"kontokort.pdf"})) << "no temporary file left";
}

}  // namespace
}  // namespace valnor
