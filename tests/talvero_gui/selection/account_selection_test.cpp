/*
 * Tests the account selection table and the windows and fields built on it. It checks that each
 * style decides the columns, which rows OK may choose and whether balances are shown. It also
 * checks how the starting row follows the highlight or the focus account, and how the focus
 * pointer follows the cursor. choose_row gives a modal answer that presses Down a set number of
 * times and then Enter or a double click. It records whether the window stayed open, so the OK
 * rules can be checked by style. Further tests cover F2 in an account field, the field's parsing
 * of shortcuts, names and numbers, select_account_or_invoice without invoices, and printing from a
 * selection window.
 */
#include "talvero_gui/selection/account_selection_table.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "printing/pdf_printer.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/ledger/chart_of_accounts_rows.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "talvero_gui/selection/select_account.h"
#include "talvero_gui/selection/select_account_or_invoice.h"
#include "talvero_gui/selection/small_chart.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace valnor {
namespace {

using Style = Account_selection_style;
using Rows = std::vector<std::vector<std::string>>;
using Account_selection_test = testing::Gui_test;

// Reads every cell's plain text, row by row.
Rows rows_of(const Expanding_input_table& table) {
  Rows rows;
  for (int row = 0; row < table.number_rows(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < table.number_columns(); ++column)
      rows.back().push_back(table.get_plain_text(row, column));
  }
  return rows;
}

std::vector<std::string> headings_of(const Expanding_input_table& table) {
  std::vector<std::string> headings;
  for (int column = 0; column < table.number_columns(); ++column)
    headings.push_back(table.get_column_layout(column).one_line_heading);
  return headings;
}

TEST_F(Account_selection_test, every_account_is_listed_with_the_columns_of_the_style) {
  const Chart_of_accounts chart = testing::small_chart();
  Fl_Window window(ui_style().dialogue_width, ui_style().dialogue_height);
  Account_selection_table postable(0, 0, window.w(), window.h(), {&chart, Style::select_postable_account});
  Account_selection_table any(0, 0, window.w(), window.h(), {&chart, Style::select_any_account});
  window.end();
  // The postable style shows five columns. Any-account adds sumfra, saldovisning and ERSTkonto.
  EXPECT_EQ(headings_of(postable), (std::vector<std::string>{"konto", "navn", "type", "genvej", "momskode"}));
  EXPECT_EQ(rows_of(postable), (Rows{{"1", "Status", "Tekst", "", ""},
                                     {"1000", "Kasse", "Aktiv", "k", ""},
                                     {"1100", "Bank", "Aktiv", "", ""},
                                     {"1900", "Aktiver i alt", "Sum aktiver", "", ""},
                                     {"2000", "Salg", "Indtægt", "", "S25"},
                                     {"2100", "Husleje", "Omkostning", "", "K25"}}));
  EXPECT_EQ(headings_of(any), (std::vector<std::string>{"konto", "navn", "type", "genvej", "momskode", "sumfra",
                                                        "saldovisning", "ERSTkonto"}));
  // Row 3 is the sum account 1900, whose sumfra column holds 1000.
  EXPECT_EQ(rows_of(any)[3], (std::vector<std::string>{"1900", "Aktiver i alt", "Sum aktiver", "", "", "1000", "", ""}));
  // Column 6 is saldovisning, and it shows "Ja" for Kasse on row 1.
  EXPECT_EQ(rows_of(any)[1][6], "Ja");
  // Column headers take two lines, so the header is two line heights tall.
  EXPECT_EQ(any.col_header_height(), 2 * ui_style().line_height);
  EXPECT_FALSE(any.row_header());
  EXPECT_TRUE(any.col_resize());
  // Laid out as the chart view lays out the chart: "type" and "genvej" of fixed width, the name
  // taking the room the others leave.
  for (int column = 0; column < any.number_columns(); ++column) {
    const Column_layout& layout = any.get_column_layout(column);
    const Source_column& chart_view = Chart_of_accounts_rows::columns()[static_cast<std::size_t>(column)];
    SCOPED_TRACE(layout.one_line_heading);
    EXPECT_EQ(layout.auto_fit, chart_view.width < 0);
    EXPECT_EQ(layout.print_width, std::abs(chart_view.width));
  }
}

TEST_F(Account_selection_test, the_cursor_starts_at_the_first_account_from_the_highlight_and_the_focus_follows_it) {
  const Chart_of_accounts chart = testing::small_chart();
  Fl_Window window(ui_style().dialogue_width, ui_style().dialogue_height);
  Account_number focus(2000);
  // 1050 is not in the chart, so the cursor starts at the first account after it, which is 1100 on
  // row 2. The focus account is overwritten with that account.
  Account_selection_table highlighted(0, 0, window.w(), window.h(),
                                      {&chart, Style::select_any_account, Account_number(1050), &focus});
  EXPECT_EQ(highlighted.cursor_position().row, 2);  // 1100
  EXPECT_EQ(focus, Account_number(1100));
  // Without a highlight the focus account is where the cursor starts.
  focus = Account_number(1950);
  // With an empty highlight, the focus value 1950 sets the start. The next account is 2000 on row
  // 4.
  Account_selection_table focused(0, 0, window.w(), window.h(), {&chart, Style::select_any_account, {}, &focus});
  window.end();
  EXPECT_EQ(focused.cursor_position().row, 4);  // 2000
  EXPECT_EQ(focus, Account_number(2000));
  testing::show_and_wait(window);
  focused.take_focus();
  // Up moves to row 3. The focus account and get_result both follow the cursor to 1900.
  testing::press_key(window, FL_Up);
  EXPECT_EQ(focus, Account_number(1900));
  EXPECT_EQ(focused.get_result(), Account_number(1900));
  EXPECT_TRUE(focused.result_valid());
}

// Picks the row in the selection window by keys, then presses OK; the window's state at that
// moment is kept for the test.
struct Choice {
  // downs counts Down presses from the starting row. still_shown records whether the window was
  // still open after the choice was made.
  int downs = 0;
  bool double_click = false;
  bool still_shown = false;
  std::string title{};
};

// The lambda keeps choice by reference, so choice must outlive the returned answer.
testing::Modal_answers choose_row(Choice& choice) {
  return testing::Modal_answers([&choice](Fl_Window& window) {
    choice.title = window.label();
    auto* table = testing::find_widget<Account_selection_table>(window);
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < choice.downs; ++i) testing::press_key(window, FL_Down);
    if (choice.double_click) {
      const int row = table->cursor_position().row;
      int x = 0, y = 0, w = 0, h = 0;
      // The click lands mid-width in column 0 and mid-height in the cursor's row below the header.
      // It takes each row to be as high as row 0.
      x = table->col_width(0) / 2;
      y = table->col_header_height() + row * table->row_height(0) + table->row_height(0) / 2;
      (void)w;
      (void)h;
      testing::click_at(*table, x, y);
      // A second click at the same spot follows, with the last argument set to true for the double
      // click.
      testing::click_at(*table, x, y, FL_LEFT_MOUSE, true);
    } else {
      testing::press_key(window, FL_Enter);
    }
    // A window still open here means OK refused the row. Escape then closes it so the selection
    // returns.
    choice.still_shown = window.shown();
    if (window.shown()) testing::press_key(window, FL_Escape);
  });
}

TEST_F(Account_selection_test, ok_chooses_only_what_the_style_allows) {
  const Chart_of_accounts chart = testing::small_chart();
  struct Case {
    const char* what;
    Style style;
    int downs;  // from account 1000
    bool double_click;
    Account_number expected;
  };
  // From 1000, two Downs reach the sum account 1900, which the postable style refuses. Three Downs
  // reach 2000.
  const Case cases[] = {
      {"an asset account", Style::select_postable_account, 1, false, Account_number(1100)},
      {"a sum account keeps the window open", Style::select_postable_account, 2, false, Account_number()},
      {"also on a double click", Style::select_postable_account, 2, true, Account_number()},
      {"a double click chooses", Style::select_postable_account, 3, true, Account_number(2000)},
      {"any account may be a sum account", Style::select_any_account, 2, false, Account_number(1900)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choice choice{c.downs, c.double_click};
    const testing::Modal_answers answer = choose_row(choice);
    const Account_number chosen = select_account("Vælg konto", {&chart, c.style, Account_number(1000)});
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(choice.title, "Vælg konto");
    EXPECT_EQ(chosen, c.expected);
    EXPECT_EQ(chosen.is_valid(), c.expected.is_valid());
    // The window stays open exactly when no valid account is chosen.
    EXPECT_EQ(choice.still_shown, !c.expected.is_valid());
  }
}

TEST_F(Account_selection_test, the_windows_of_the_three_styles_as_the_user_sees_them) {
  testing::Book_environment environment;
  environment.new_book("A");
  testing::rewrite_book_file(environment.folder() / "posteringer.csv",
                             testing::journal_with_one_sale("1.000,00", "-1.000,00"));
  const Book book = environment.open("A");
  struct Case {
    Style style;
    const char* screenshot;
  };
  for (const Case& c : {Case{Style::select_postable_account, "account_selection_postable"},
                        Case{Style::select_any_account, "account_selection_any"},
                        Case{Style::select_any_account_with_balance, "account_selection_with_balance"}}) {
    Modal_scope scope;
    Account_number result;
    Account_number focus;
    Selection_window<Account_selection_table> window(
        "Vælg konto", {&book.chart_of_accounts(), c.style, Account_number(5310), &focus, &book}, &result, {});
    testing::show_and_wait(window);
    EXPECT_EQ(Fl::focus(), &window.table());
    EXPECT_EQ(focus, Account_number(5310));
    testing::save_screenshot(window, c.screenshot);
    if (c.style == Style::select_any_account_with_balance) {
      const Expanding_input_table& table = window.table();
      const int row = table.cursor_position().row;
      // In the balance style, column 8 is saldo and shows the sale's 1.000,00 on the cursor row.
      EXPECT_EQ(table.get_plain_text(row, 8), "1.000,00");
      EXPECT_EQ(table.get_column_layout(8).one_line_heading, "saldo");
    }
    window.hide();
  }
}

TEST_F(Account_selection_test, f2_in_the_account_field_opens_the_window_and_a_choice_runs_the_callback) {
  const Chart_of_accounts chart = testing::small_chart();
  Fl_Window window(ui_style().width_70, 3 * ui_style().row_height);
  int callbacks = 0;
  Callback callback = [&] { ++callbacks; };
  Place place;
  auto* field = create<Account_number_input_field>(&place, ui_style().width_25, ui_style().widget_height, &chart,
                                                   &callback);
  window.end();
  testing::show_and_wait(window);
  // "k" is the shortcut for 1000, and the window opens on that account.
  field->set_text("k");
  field->take_focus();

  {  // Cancelled: the text stays, no callback.
    const testing::Modal_answers answer = testing::answer_modal_with_key(FL_Escape);
    testing::press_key(window, FL_F + 2);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Vælg konto");
  }
  // Cancelling keeps the typed text and the focus, and does not call the callback.
  EXPECT_EQ(field->get_text(), "k");
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(field->contains(Fl::focus()));

  {  // The window opens on the field's account; one row down is 1100.
    // One Down from the field's account 1000 reaches 1100. Choosing it writes the number and runs
    // the callback once.
    Choice choice{1};
    const testing::Modal_answers answer = choose_row(choice);
    testing::press_key(window, FL_F + 2);
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_EQ(field->get_text(), "1100");
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(field->contains(Fl::focus()));
}

TEST_F(Account_selection_test, the_account_field_reads_names_and_shortcuts_and_shows_the_name) {
  const Chart_of_accounts chart = testing::small_chart();
  Fl_Window window(300, 100);
  Account_number_input_field& field = *add_widget<Account_number_input_field>(0, 0, 200, 30, &chart, nullptr);
  Expanding_input_table& table =
      *add_widget<Expanding_input_table>(0, 0, 300, 100, 1, Expanding_input_table::Style::expanding);
  window.end();
  struct Case {
    std::string text;
    bool valid;
    std::string plain;
    std::string display;
  };
  // Check, plain and display agree: a known shortcut, name or number becomes the number, and the
  // display adds the name. Unknown text stays as typed and is invalid.
  const Case cases[] = {
      {"k", true, "1000", "1000, Kasse"},        // shortcut
      {"Bank", true, "1100", "1100, Bank"},      // name
      {"2000", true, "2000", "2000, Salg"},      // number
      {"9999", false, "9999", "9999"},           // no such account
      {"xyz", false, "xyz", "xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(field.check(c.text), c.valid);
    EXPECT_EQ(field.to_plain(c.text), c.plain);
    EXPECT_EQ(field.to_display(c.text), c.display);
  }
  field.set_text("k");
  EXPECT_EQ(field.account_or_invoice_number(), Account_or_invoice_number(Account_number(1000)));
  // An invoice-like text still yields an account-kind value, which is invalid.
  field.set_text("F12");
  EXPECT_TRUE(field.account_or_invoice_number().is_account());
  EXPECT_FALSE(field.account_or_invoice_number().is_valid());

  // In a table column the field's forms are the cell's.
  table.set_column_data(0, "", "konto", FL_ALIGN_LEFT, 16, &field, 9);
  const Display_element cell = table.make_display_element(0, "k");
  EXPECT_TRUE(cell.valid());
  EXPECT_EQ(cell.plain_text(), "1000");
  EXPECT_EQ(cell.display_text(), "1000, Kasse");
}

TEST_F(Account_selection_test, the_account_or_invoice_of_a_daybook_line_is_an_account_or_unset) {
  testing::Book_environment environment;
  const Book book = environment.new_book("A");
  {
    // No Downs: Enter chooses at the starting row, and the title shows the book has no invoices.
    Choice choice{0};
    const testing::Modal_answers answer = choose_row(choice);
    const Account_or_invoice_number chosen = select_account_or_invoice(book);
    EXPECT_EQ(choice.title, "Vælg konto");
    // The window opens at the first account; the first postable one from there is chosen.
    EXPECT_TRUE(chosen.is_account());
  }
  // Escape returns an invalid account without a choice.
  const testing::Modal_answers cancel = testing::answer_modal_with_key(FL_Escape);
  const Account_or_invoice_number cancelled = select_account_or_invoice(book);
  EXPECT_TRUE(cancel.answered());
  EXPECT_TRUE(cancelled.is_account());
  EXPECT_FALSE(cancelled.is_valid());
}

// The lines of a printout, character by character of the Courier font it is set in.
std::vector<std::string> lines_of(const std::filesystem::path& pdf) {
  return testing::fixed_width_lines(pdf, mm_to_points(Pdf_geometry::a4(false).print_width_mm) / 132);
}

TEST_F(Account_selection_test, a_selection_window_prints_its_list_under_the_callers_headings) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  const testing::Chosen_file chooser((folder / "konti.pdf").string());
  Chart_of_accounts chart;
  chart.add_account(Account_description(Account_number(1000), "Kasse", Account_type::asset, "k", "",
                                        Account_number(), false, Erst_account_number()));
  Modal_scope scope;
  Account_number result;
  // Print options turn printing on with "Kontoplan" as the caller's heading, which then starts the
  // printout's first line.
  Selection_window<Account_selection_table> window("Vælg konto", {&chart}, &result, {true, {"Kontoplan"}});
  testing::show_and_wait(window);
  testing::save_screenshot(window, "account_selection_with_print_button");
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  // Ctrl+P prints, and the print dialogue is answered by saving as PDF to the chosen file.
  testing::press_key(window, 'p', FL_CTRL);
  EXPECT_TRUE(answer.answered());
  const std::vector<std::string> lines = lines_of(folder / "konti.pdf");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0].substr(0, 9), "Kontoplan");
  EXPECT_NE(lines[4].find("1000  Kasse"), std::string::npos) << lines[4];
  // Printing leaves the window open and sets no result.
  EXPECT_TRUE(window.shown());
  EXPECT_FALSE(result.is_valid());
}

}  // namespace
}  // namespace valnor
