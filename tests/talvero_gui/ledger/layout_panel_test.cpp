/*
 * Tests of the chart view Layout_panel in the Ledger_view_test host: its table's rows and
 * balances, the cursor it remembers, its context menu, its refusals on closed and write-protected
 * books, and deleting accounts. Each test opens a book, shows the view with show_view and reads
 * its table through get_plain_text, finding rows by the account number in column 0. The cursor's
 * account is kept in host.contexts().chart_position, and each test calls leave_view before showing
 * the view again. Message boxes and modal dialogues are answered by scoped testing helpers that
 * record what was shown.
 */
#include "talvero_gui/ledger/layout_panel.h"

#include "gui_support/pixels.h"
#include "talvero_gui/ledger/layout_panel_table.h"
#include "talvero_gui/ledger/ledger_view_fixture.h"
#include "ui_toolkit/tables/table_position.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Box_answers;
using testing::Ledger_view_test;

// The title of the account dialogue, which Modal_answers matches in order to answer it.
const char* const edit_title = "Talvero - Firma - Redigér konto";

// A row's cells joined by "|".
std::string row_text(const Layout_panel_table& table, int row) {
  std::string text;
  // The bar goes only between cells, so cells "a", "" and "c" give "a||c", which is how empty
  // cells show in the expected rows.
  for (int column = 0; column < table.number_columns(); ++column)
    text += (column > 0 ? "|" : "") + table.get_plain_text(row, column);
  return text;
}

// The row whose first cell is the account's number as text, or -1 when no row has it; the delete
// test uses -1 to tell that an account is gone.
int row_of(const Layout_panel_table& table, int account) {
  for (int row = 0; row < table.number_rows(); ++row)
    if (table.get_plain_text(row, 0) == std::to_string(account)) return row;
  return -1;
}

// The labels in menu order, so a whole menu compares as one vector.
std::vector<std::string> labels_of(const std::vector<Fl_Menu_Item>& items) {
  std::vector<std::string> labels;
  for (const Fl_Menu_Item& item : items) labels.push_back(item.label());
  return labels;
}

TEST_F(Ledger_view_test, the_chart_lists_every_account_with_its_balance_and_keeps_the_cursors_account) {
  open_book_with_a_sale("Firma");
  // Set before the view is shown: the cursor is expected on the first account from 5305 on, which
  // is 5310.
  host.contexts().chart_position = Account_number(5305);
  Layout_panel& panel = show_view<Layout_panel>(Now_showing_type::layout);
  Layout_panel_table& table = panel.table();
  // One row for each account description of the chart, sums and headings included.
  ASSERT_EQ(table.number_rows(), static_cast<int>(book().chart_of_accounts().account_descriptions().size()));
  // The sale of 1.000,00 shows as -1.000,00 on 1100 and as 1.000,00 on the bank 5310.
  EXPECT_EQ(row_text(table, row_of(table, 1100)), "1100|Salg af ydelser, Danmark|Indtægt||S25|||1010|-1.000,00");
  EXPECT_EQ(row_text(table, row_of(table, 5310)), "5310|Bank|Aktiv||||Ja|6480|1.000,00");
  // An account without postings shows no balance; a sum shows its range's.
  EXPECT_EQ(row_text(table, row_of(table, 5220)), "5220|Debitorer|Aktiv|&deb||||6190|");
  EXPECT_EQ(row_text(table, row_of(table, 1190)), "1190|Omsætning i alt|Sum indtægter|||1010|||-1.000,00");
  // The first account from the remembered one on.
  EXPECT_EQ(table.get_result(), Account_number(5310));
  testing::save_screenshot(window(), "kontoplan");

  // Moving the cursor writes the new account into chart_position at once, so the view shown again
  // starts on 5390.
  testing::press_key(window(), FL_Down);
  EXPECT_EQ(host.contexts().chart_position, Account_number(5390));
  leave_view();
  EXPECT_EQ(show_view<Layout_panel>(Now_showing_type::layout).table().get_result(), Account_number(5390));
  leave_view();

  {
    // The largest text size for this block only; each button's label must fit inside the button,
    // and the button inside the panel.
    const Scoped_look_and_feel_change largest;
    rescale_ui_style(ui_style(), 1.4);
    Layout_panel& large = show_view<Layout_panel>(Now_showing_type::layout);
    for (const char* caption : {"&Ny konto", "Slet konto (DEL)", "R&edigér konto", "Vis &konto",
                                "Tilføj konti fra standardkontoplan (INS)"}) {
      const Fl_Button* button = testing::find_button(large, caption);
      ASSERT_NE(button, nullptr) << caption;
      int text_width = 0, text_height = 0;
      button->measure_label(text_width, text_height);
      EXPECT_LE(text_width, button->w()) << caption;
      EXPECT_LE(button->x() + button->w(), large.x() + large.w()) << caption;
    }
    testing::save_screenshot(window(), "kontoplan_stor_tekst");
    leave_view();
  }
}

// What the context menu of a row offers depends on the row's account and on whether the book
// can be changed; its entries run the view's actions.
TEST_F(Ledger_view_test, the_context_menu_offers_what_the_rows_account_allows) {
  // labels is the whole menu expected for the account, in order.
  struct Case {
    const char* what;
    int account;
    bool read_only;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"income", 1100, false, {"Vis &konto", "R&edigér konto", "&Indsæt konto", "Slet konto", "Kopiér", "Kopiér alt"}},
      {"asset", 5310, false, {"Vis &konto", "R&edigér konto", "&Indsæt konto", "Slet konto", "Kopiér", "Kopiér alt"}},
      {"sum", 1190, false, {"R&edigér konto", "&Indsæt konto", "Slet konto", "Kopiér", "Kopiér alt"}},
      {"text", 1000, false, {"R&edigér konto", "&Indsæt konto", "Slet konto", "Kopiér", "Kopiér alt"}},
      {"write-protected", 1100, true, {"Vis &konto", "Kopiér", "Kopiér alt"}},
      {"write-protected sum", 1190, true, {"Kopiér", "Kopiér alt"}},
  };
  open_new_book("Firma");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    book().set_read_only(c.read_only);
    Layout_panel_table& table = show_view<Layout_panel>(Now_showing_type::layout).table();
    const int row = row_of(table, c.account);
    table.cursor_to(row, 0);
    const std::vector<Fl_Menu_Item> items =
        table.context_menu_items(row, 0, Table_position::cell, table.internal_get_selection());
    EXPECT_EQ(labels_of(items), c.labels);
    if (!c.read_only) {
      // Slet konto is third from the end in every writable case, so it is found by position; it
      // carries the Delete key and a divider.
      const Fl_Menu_Item& remove = items[c.labels.size() - 3];
      EXPECT_EQ(remove.shortcut(), FL_Delete);
      EXPECT_TRUE(remove.flags & FL_MENU_DIVIDER);
    }
    leave_view();
  }
  // Writable again, so the menu entries used below can act.
  book().set_read_only(false);

  // The first entry of 1100's menu: the account's sheet.
  Layout_panel_table& table = show_view<Layout_panel>(Now_showing_type::layout).table();
  table.cursor_to(row_of(table, 1100), 1);
  // Runs the first entry's callback with the table as its widget, as picking it from the menu
  // would.
  table.context_menu_items(table.cursor_position().row, 1, Table_position::cell, table.internal_get_selection())
      .front()
      .do_callback(&table);
  // host.requests records each sheet the view asks the host to show.
  EXPECT_EQ(host.requests, std::vector<std::string>{"kontokort 1100"});
  // A double click on a sum account shows nothing; on a posting account its sheet.
  table.cursor_to(row_of(table, 1190), 1);
  // activate_cell acts as the double click: on the sum 1190 it requests nothing, so only 5310 is
  // added.
  table.activate_cell();
  table.cursor_to(row_of(table, 5310), 1);
  table.activate_cell();
  EXPECT_EQ(host.requests, (std::vector<std::string>{"kontokort 1100", "kontokort 5310"}));
}

TEST_F(Ledger_view_test, a_closed_book_refuses_every_change_of_its_chart_until_allowed) {
  // Closed but writable: the buttons stay active, and each attempt at a change shows a box
  // instead.
  open_new_book("Firma").set_closed();
  host.contexts().chart_position = Account_number(1100);
  Layout_panel& panel = show_view<Layout_panel>(Now_showing_type::layout);
  const std::string stored = chart_file();
  {
    testing::Shown_boxes boxes;
    testing::click(*testing::find_button(panel, "&Ny konto"));
    testing::press_key(window(), FL_Delete);
    testing::click(*testing::find_button(panel, "R&edigér konto"));
    testing::press_key(window(), FL_Insert);
    testing::press_key(window(), FL_F + 12);
    // Five attempts give five boxes: new, delete, edit, insert and F12.
    EXPECT_EQ(boxes.titles(), std::vector<std::string>(5, "Regnskabet er afsluttet"));
    EXPECT_TRUE(boxes.boxes.front().message.starts_with(
        "Dette regnskab er afsluttet.\nDu kan derfor ikke ændre i kontoplanen.\n"));
    // Showing a sheet changes nothing, so it goes through and makes the one request checked below.
    testing::click(*testing::find_button(panel, "Vis &konto"));
  }
  EXPECT_EQ(chart_file(), stored);
  EXPECT_EQ(host.requests, std::vector<std::string>{"kontokort 1100"});

  // The temporary allowance opens the account dialogue.
  temporary_settings.allow_closed_book_changes = true;
  // The dialogue is cancelled, so the chart file must still be as stored.
  const testing::Modal_answers answer({{edit_title, testing::clicking("Fortryd (Esc)")}});
  testing::click(*testing::find_button(panel, "&Ny konto"));
  EXPECT_TRUE(answer.answered());
  EXPECT_EQ(chart_file(), stored);
}

TEST_F(Ledger_view_test, a_write_protected_book_offers_no_change_of_its_chart) {
  // Write-protected: the change buttons are inactive and the Delete and F12 keys do nothing, not
  // even show a box.
  open_new_book("Firma").set_read_only(true);
  Layout_panel& panel = show_view<Layout_panel>(Now_showing_type::layout);
  for (const char* caption :
       {"&Ny konto", "Slet konto (DEL)", "R&edigér konto", "Tilføj konti fra standardkontoplan (INS)"})
    EXPECT_FALSE(testing::find_button(panel, caption)->active()) << caption;
  EXPECT_TRUE(testing::find_button(panel, "Vis &konto")->active());
  const std::string stored = chart_file();
  testing::Shown_boxes boxes;
  testing::press_key(window(), FL_Delete);
  testing::press_key(window(), FL_F + 12);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(chart_file(), stored);
}

// Each delete asks first; afterwards the cursor goes to the account before the deleted one,
// stays on an account that was kept, and after the first account goes to the next.
TEST_F(Ledger_view_test, after_a_delete_the_cursor_goes_to_the_account_before) {
  struct Case {
    const char* what;
    int account;
    int answer;  // 2: "Sle&t", 1: "Nej, fortryd (Esc)"
    bool deleted;
    int cursor;
    std::vector<std::string> errors;
  };
  // The cases run in order on one book: "regretted" keeps 1110, so "deleted" can then delete it.
  const Case cases[] = {
      {"regretted", 1110, 1, false, 1110, {}},
      {"an account with postings is kept", 5310, 2, false, 5310,
       {"Kontoen kan ikke slettes, da der er posteringer på kontoen."}},
      {"deleted", 1110, 2, true, 1100, {}},
      {"the first account: the next one", 1000, 2, true, 1010, {}},
  };
  open_book_with_a_sale("Firma");
  Layout_panel& panel = show_view<Layout_panel>(Now_showing_type::layout);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel.table().cursor_to(row_of(panel.table(), c.account), 0);
    const std::string name = account(c.account).name();
    // Answers the confirmation with c.answer and records every box shown, in order.
    Box_answers boxes({c.answer});
    testing::press_key(window(), FL_Delete);
    ASSERT_GE(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].message, "Bekræft sletning af konto\n" + std::to_string(c.account) + ", " + name);
    EXPECT_EQ(boxes.boxes[0].buttons, (std::array<std::string, 3>{"Nej, fortryd (Esc)", "Sle&t", ""}));
    std::vector<std::string> errors;
    // Any box after the confirmation is an error reported by the delete.
    for (std::size_t box = 1; box < boxes.boxes.size(); ++box) {
      EXPECT_EQ(boxes.boxes[box].title, "Fejl ved sletning af konto");
      errors.push_back(boxes.boxes[box].message);
    }
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(account(c.account).is_valid(), !c.deleted);
    // get_result is the cursor's account: 1100 before the deleted 1110, and 1010 after the deleted
    // first account 1000.
    EXPECT_EQ(panel.table().get_result(), Account_number(c.cursor));
    EXPECT_EQ(row_of(panel.table(), c.account) >= 0, !c.deleted);
  }
}

}  // namespace
}  // namespace valnor
