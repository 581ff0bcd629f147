#pragma once
// The views of the journal's entries (account sheets, their printing, the journal) alone in a
// bare window over the test's host, on a small book whose journal the test writes as the program
// would have: a chart with posting, heading and sum accounts, entries in a known order with
// known posting stamps, and one invoice.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"
#include "talvero_engine/ledger/ledger_test_support.h"
#include "talvero_gui/ledger/ledger_views.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/view_test.h"
#include "ui_toolkit/tables/expanding_input_table.h"

#include <FL/Fl_Window.H>

#include <functional>
#include <string>
#include <vector>

namespace valnor::testing {

// One row of "posteringer.csv" after the first, the creation comment: voucher, date, text,
// account and amount as stored.
struct Stored_entry {
  std::string voucher;
  std::string date;
  std::string text;
  std::string account;
  std::string amount;
};

// The posting stamp of every entry.
inline const std::string stamp = "2024-12-01T08:00:00Z|bogholder|pc";

// Accounts of the ledger chart: 1000 Salg has no entries, 1020 Andet salg is where the
// sales go, 2000 Varekøb has entries in November only, 3000 Husleje one in February, 5000
// Bank the other sides, 5600 Debitorer is the debtor control account, which the invoice F3
// is posted on, and 6000 has none. Entry 1 is the creation comment; the invoice was posted
// after the purchase of November, and the rent's voucher is numbered after the purchase's.
inline const std::vector<Stored_entry> standard_entries = {
    {"1", "2024-01-15", "Salg januar", "1020", "-1.000,00"},  //  2
    {"1", "2024-01-15", "Salg januar", "5000", "1.000,00"},   //  3
    {"6", "2024-02-01", "Husleje februar", "3000", "500,00"}, //  4
    {"6", "2024-02-01", "Husleje februar", "5000", "-500,00"},//  5
    {"3", "2024-03-10", "Salg marts", "1020", "-250,50"},     //  6
    {"3", "2024-03-10", "Salg marts", "5000", "250,50"},      //  7
    {"4", "2024-03-10", "Returvare", "1020", "100,00"},       //  8
    {"4", "2024-03-10", "Returvare", "5000", "-100,00"},      //  9
    {"5", "2024-11-20", "Varekøb", "2000", "2.000,00"},       // 10
    {"5", "2024-11-20", "Varekøb", "5000", "-2.000,00"},      // 11
    {"F3", "2024-04-01", "Faktura 3", "F3", "625,00"},        // 12
    {"F3", "2024-04-01", "Faktura 3", "1020", "-625,00"},     // 13
};

// The standard entries and three of the largest amount the daybook takes, paid into the bank
// from 6000: the bank's balance grows beyond any amount a user can type.
inline std::vector<Stored_entry> entries_with_the_largest_amounts() {
  std::vector<Stored_entry> entries = standard_entries;
  for (int i = 0; i < 3; ++i) {
    entries.push_back({"7", "2024-06-01", "Indskud", "5000", "9.999.999.999.999,99"});
    entries.push_back({"7", "2024-06-01", "Indskud", "6000", "-9.999.999.999.999,99"});
  }
  return entries;
}

class Journal_views_test : public View_test {
protected:
  void SetUp() override {
    View_test::SetUp();
    install_ledger_views();
  }

  void TearDown() override {
    View_test::TearDown();
    install_view(Now_showing_type::account, {});
    install_view(Now_showing_type::journal, {});
    install_menu_dialogue(Command::print_account_sheets, {});
  }

  // A book "Firma" of 2024 over the ledger chart, with debtor accounting, whose journal holds
  // the entries after its creation comment, open in the host.
  Book& open_book_with(const std::vector<Stored_entry>& entries = standard_entries) {
    Book_content content;
    content.chart = ledger_chart();
    content.chart.update_account(account(5600, "Debitorer", Account_type::asset, "&deb"));
    content.debtor_settings = {true, Account_number(5600), Invoice_number(4)};
    { const Book made = new_book("Firma", content); }
    std::string journal = "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n"
                          "\"1\";\"" + stamp + "\";;\"2024-01-01\";\"Regnskab oprettet\";;\n";
    int sequence = 1;
    for (const Stored_entry& e : entries)
      journal += "\"" + std::to_string(++sequence) + "\";\"" + stamp + "\";\"" + e.voucher + "\";\"" + e.date +
                 "\";\"" + e.text + "\";\"" + e.account + "\";\"" + e.amount + "\"\n";
    rewrite_book_file(folder() / "posteringer.csv", journal);
    host.book_ = open("Firma");
    return host.book_;
  }

  // The texts of a table's row, cell by cell.
  static std::vector<std::string> row_texts(const Expanding_input_table& table, int row) {
    std::vector<std::string> texts;
    for (int column = 0; column < table.number_columns(); ++column)
      texts.push_back(table.get_plain_text(row, column));
    return texts;
  }

  // The cell of the table as the user clicks it, or double-clicks it.
  static void click_cell(Expanding_input_table& table, int row, int column, bool double_click = false) {
    int x = 0;
    for (int c = 0; c < column; ++c) x += table.col_width(c);
    x += table.col_width(column) / 2;
    const int y = table.col_header_height() + row * table.row_height(row) + table.row_height(row) / 2;
    click_at(table, x, y);
    if (double_click) click_at(table, x, y, FL_LEFT_MOUSE, true);
  }

  std::string title() const { return host.title; }

  // The view, as show builds it, shows every amount of its table whole in either form (its
  // box "beløb med fortegn (F12)") at the normal and the largest text size, and prints each
  // whole: no "$" in their place.
  template <class View>
  void expect_amounts_shown_and_printed_whole(const std::function<View&()>& show, const std::string& name) {
    const Temporary_folder folder;
    const Pdf_folder_scope last_folder(folder.path());
    for (const double zoom : {1.0, 1.4}) {
      SCOPED_TRACE(zoom);
      const Scoped_look_and_feel_change trying_out;
      rescale_ui_style(ui_style(), zoom);
      View& shown = show();
      for (const bool signed_amounts : {false, true}) {
        SCOPED_TRACE(signed_amounts);
        if ((shown.signed_box().value() != 0) != signed_amounts) click(shown.signed_box());
        expect_cells_whole(shown.table());
        const std::string form = name + (signed_amounts ? "_fortegn_" : "_") + std::to_string(static_cast<int>(zoom * 10));
        save_screenshot(window(), form);
        const std::filesystem::path printout = folder / (form + ".pdf");
        const Chosen_file chooser(printout.string());
        const Modal_answers answer = answer_modal_with("Gem som PDF (Enter)");
        shown.print();
        const std::string text = pdf_text(printout);
        EXPECT_EQ(text.find('$'), std::string::npos) << text;
        for (int row = 0; row < shown.table().number_rows(); ++row)
          for (int column = 0; column < shown.table().number_columns(); ++column) {
            if (shown.table().get_column_layout(column).auto_fit) continue;
            const std::string cell = shown.table().get_plain_text(row, column);
            EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << text;
          }
      }
    }
  }
};

}  // namespace valnor::testing
