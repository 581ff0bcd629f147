/*
 * Tests the panel that lists the journal's voucher numbers as runs of consecutive numbers. Each
 * case writes a new book, overwrites its journal file with generated vouchers, reopens the book by
 * name, shows the view and compares the table's rows with the expected series. The second test
 * enlarges the text style and then measures the widest number against the first column.
 */
#include "talvero_gui/ledger/transaction_numbers_panel.h"

#include "talvero_gui/ledger/ledger_view_fixture.h"

#include <FL/fl_draw.H>

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Ledger_view_test;

// A journal whose vouchers each move 100 kr from the income account 1100 into the bank.
std::string journal_of(const std::vector<std::string>& vouchers) {
  // The header row is followed by the book's creation line, which has an empty voucher field. That
  // is why a journal with no vouchers still parses yet yields no series.
  std::string journal =
      "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n"
      "\"1\";\"2024-01-01T08:00:00Z|a|b\";;\"2024-01-01\";\"Regnskab oprettet\";;\n";
  int sequence = 1;
  for (const std::string& voucher : vouchers)
    for (const char* line : {"\"5310\";\"100,00\"\n", "\"1100\";\"-100,00\"\n"})
      journal += "\"" + std::to_string(++sequence) + "\";\"2024-03-01T08:00:00Z|a|b\";\"" + voucher +
                 "\";\"2024-03-01\";\"Salg\";" + line;
  return journal;
}

// Column 0 and column 1 are joined with "-", and column 2 is appended with no separator. A row
// "1", "3", "" becomes "1-3".
std::vector<std::string> rows_of(const Transaction_numbers_table& table) {
  std::vector<std::string> rows;
  for (int row = 0; row < table.number_rows(); ++row)
    rows.push_back(table.get_plain_text(row, 0) + "-" + table.get_plain_text(row, 1) + table.get_plain_text(row, 2));
  return rows;
}

// The journal's numbers in series, transaction numbers before invoice numbers; a number the
// daybook holds is not used until it is posted.
TEST_F(Ledger_view_test, the_journals_voucher_numbers_are_shown_in_series) {
  struct Case {
    const char* what;
    std::vector<std::string> vouchers;
    std::vector<std::string> rows;
  };
  // In the second case, 4 is missing from the journal because it sits only in the daybook. The
  // runs therefore break after 3 and after 5, which gives "1-3", "5-5" and "7-8".
  const Case cases[] = {
      {"only the comment of the book's making", {}, {}},
      {"gaps and a series of one", {"1", "2", "3", "5", "7", "8"}, {"1-3", "5-5", "7-8"}},
      {"invoices apart, a number used twice counts once", {"1", "2", "2", "F3", "F4"}, {"1-2", "F3-F4"}},
  };
  testing::Book_content content;
  // The daybook line carries voucher 4. This makes 4 a number held but not posted, so it must stay
  // a gap in every case.
  content.daybook = {Daybook_entry{"4", "2024-03-02", "Salg", "1100", "", "", "500,00", "5310"}};
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Firma " + std::to_string(++number);
    { const Book made = new_book(name, content); }
    // Books are made one per case in folders numbered 1, 2, 3 under data, matching the counter
    // used in the book's name.
    testing::rewrite_book_file(data / std::to_string(number) / "posteringer.csv", journal_of(c.vouchers));
    host.book_ = open(name);
    // This checks that rewriting the journal left the daybook entry in place, so the gap at 4
    // really comes from the daybook.
    ASSERT_EQ(book().daybook().size(), 1u);
    Transaction_numbers_panel& panel = show_view<Transaction_numbers_panel>(Now_showing_type::transaction_numbers);
    EXPECT_EQ(rows_of(panel.table()), c.rows);
    // Only the case with gaps and a series of one is saved as a screenshot.
    if (number == 2) testing::save_screenshot(window(), "bilagsnumre");
    leave_view();
  }
}

// At the largest text size the widest number still fits its column.
TEST_F(Ledger_view_test, the_series_fit_at_the_largest_text_size) {
  // The style change is undone when the test ends. The rescale by 1.4 gives the largest text size
  // the test covers.
  const Scoped_look_and_feel_change largest;
  rescale_ui_style(ui_style(), 1.4);
  const std::filesystem::path folder = open_new_book("Firma").folder();
  // The open book is replaced by an empty Book before its journal file is overwritten and the book
  // is opened again.
  host.book_ = Book();
  testing::rewrite_book_file(folder / "posteringer.csv", journal_of({"1", "2", "12345678", "F3"}));
  host.book_ = open("Firma");
  Transaction_numbers_table& table =
      show_view<Transaction_numbers_panel>(Now_showing_type::transaction_numbers).table();
  // The eight-digit number forms a series of one, so it appears in both halves of
  // "12345678-12345678". This makes it the widest text in column 0.
  EXPECT_EQ(rows_of(table), (std::vector<std::string>{"1-2", "12345678-12345678", "F3-F3"}));
  // The drawing font is set to the style's font and size, so fl_width measures the number as the
  // table draws it. The test then requires a strict margin inside the column.
  fl_font(ui_style().font, ui_style().font_size);
  EXPECT_LT(static_cast<int>(fl_width("12345678")), table.col_width(0));
  testing::save_screenshot(window(), "bilagsnumre_stor_tekst");
}

}  // namespace
}  // namespace valnor
