#include "talvero_gui/daybook/daybook_table.h"

#include "talvero_engine/book_test_support.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_gui/daybook/daybook_view_fixture.h"
#include "ui_toolkit/fields/selection_input_field.h"

#include <FL/Fl_Input.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace valnor {
namespace {

using testing::Daybook_view_test;
using testing::sale_line;
using Column = Daybook_table::Column;

struct Field_case {
  const char* what;
  int column;
  const char* typed;
  bool valid;
  const char* plain;
  const char* display;
};

// What each column's editor makes of a typed text, and the colour of the cell when it is not
// the cursor's: the error colour for a text that does not read, the normal one otherwise.
void expect_fields(Daybook_table& table, const std::vector<Field_case>& cases) {
  const Ui_style& style = ui_style();
  for (const Field_case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.typed + "\"");
    const Display_element cell = table.make_display_element(c.column, c.typed);
    EXPECT_EQ(cell.valid(), c.valid);
    EXPECT_EQ(cell.plain_text(), c.plain);
    EXPECT_EQ(cell.display_text(), c.display);
    EXPECT_EQ(table.cell_colours(0, c.column, false, false, cell),
              c.valid || cell.empty() ? style.normal_colours : style.invalid_colours);
  }
}

TEST_F(Daybook_view_test, each_column_checks_and_normalises_what_is_typed) {
  Customer customer;
  customer.internal_uuid = "k1";
  customer.navn = "Kunde";
  customer.genvej = "k";
  Customer_register customers;
  customers.add_or_update(customer, false);
  Invoice_list invoices;
  invoices.add(Invoice{"k1", Invoice_number(1), Simple_date(2024, 2, 1), Simple_date(2024, 2, 15), Money(100)});
  open_book_with("Med debitorer", {}, {true, Account_number(5220), Invoice_number(2)}, invoices, customers);
  show_daybook();
  expect_fields(table(), {
      {"a voucher number", Column::voucher, "12", true, "12", "12"},
      {"no invoice in the voucher column", Column::voucher, "F3", false, "F3", "F3"},
      {"a date as typed", Column::date, "5/3 2024", true, "2024-03-05", "2024-03-05"},
      {"no such date", Column::date, "32/1 2024", false, "32/1 2024", "32/1 2024"},
      {"an account by number", Column::account, "1100", true, "1100", "1100, Salg af ydelser, Danmark"},
      {"an account by shortcut", Column::account, "&deb", true, "5220", "5220, Debitorer"},
      {"a number the chart lacks", Column::account, "99", false, "99", "99"},
      {"an issued invoice", Column::account, "f1", true, "F1", "F1"},
      {"an invoice never issued", Column::account, "f9", false, "f9", "F9"},
      {"a VAT code in any case, blanks around", Column::vat_code, " s25 ", true, "S25", "S25"},
      {"no VAT", Column::vat_code, "-", true, "-", "-"},
      {"an unknown VAT code", Column::vat_code, "xx", false, "XX", "XX"},
      {"an empty VAT code", Column::vat_code, "", false, "", ""},
      {"Danish grouping", Column::debit, "2.000.000,13", true, "2.000.000,13", "2.000.000,13"},
      {"one decimal", Column::debit, "1234,5", true, "1.234,50", "1.234,50"},
      {"English grouping", Column::credit, "12,345.67", true, "12.345,67", "12.345,67"},
      {"a negative amount", Column::debit, "-5", true, "-5,00", "-5,00"},
      {"no amount", Column::credit, "fem", false, "fem", "fem"},
      {"a contra account", Column::contra_account, "5310", true, "5310", "5310, Bank"},
  });

  leave_view();
  open_book_with("Uden debitorer");
  show_daybook();
  // Without debtor accounting an F and digits are an account text, which no account has.
  expect_fields(table(), {{"no invoices", Column::account, "f1", false, "f1", "f1"}});
}

TEST_F(Daybook_view_test, a_typed_account_brings_its_vat_code_and_an_emptied_one_takes_it_away) {
  open_book_with("Bog", {{"1", "2024-03-05", "Husleje", "2110", "KFULD", "800,00", "", "5310"}});
  show_daybook();
  table().cursor_to(0, Column::account);
  for (const char key : std::string("1100")) testing::press_key(window(), key);
  testing::press_key(window(), FL_Enter);
  EXPECT_EQ(table().get_plain_text(0, Column::account), "1100");
  EXPECT_EQ(table().get_plain_text(0, Column::vat_code), "S25");
  table().cursor_to(0, Column::account);
  testing::press_key(window(), FL_Delete);
  EXPECT_EQ(table().get_plain_text(0, Column::vat_code), "");
}

// Pixels dark enough to be text on the white of an input.
int dark_pixels(Fl_Widget& widget) {
  const testing::Pixels pixels = testing::read_pixels(widget);
  int dark = 0;
  for (int y = 0; y < pixels.h; ++y)
    for (int x = 0; x < pixels.w; ++x) {
      const Rgb colour = pixels.at(x, y);
      dark += colour.r + colour.g + colour.b < 240 ? 1 : 0;
    }
  return dark;
}

// The account cells' editors are a text field with a "..." button: while a cell is edited the
// field shows, in the cells' font, what is typed and what is chosen in "Vælg konto" (F2).
TEST_F(Daybook_view_test, the_account_cells_show_what_is_typed_and_what_is_chosen) {
  open_book_with("Bog", {sale_line});
  show_daybook();
  const Ui_style& style = ui_style();
  for (const int column : {Column::account, Column::contra_account}) {
    SCOPED_TRACE(column);
    table().cursor_to(0, column);
    for (const char key : std::string("11")) testing::press_key(window(), key);
    ASSERT_TRUE(table().is_editing());
    auto* editor = dynamic_cast<Selection_input_field*>(table().get_column_layout(column).editor);
    ASSERT_NE(editor, nullptr);
    Fl_Input& input = *editor->text_field()->input();
    testing::run_until([] { return false; }, 0.1);
    testing::save_screenshot(window(), "daybook_account_editor_" + std::to_string(column));
    EXPECT_EQ(std::string(input.value()), "11");
    // The field covers the cell but for the button, and the digits are drawn in it.
    EXPECT_EQ(input.w(), editor->w() - editor->h());
    EXPECT_EQ(input.textfont(), style.font);
    EXPECT_EQ(input.textsize(), style.font_size);
    EXPECT_GT(dark_pixels(input), 0);

    // F2 chooses an account in the list (Enter takes only an account that can be posted on);
    // the field shows the choice at once.
    const testing::Modal_answers choose([](Fl_Window& list) {
      for (int downs = 0; downs < 20 && list.shown(); ++downs) {
        testing::press_key(list, FL_Down);
        testing::press_key(list, FL_Enter);
      }
      if (list.shown()) testing::press_key(list, FL_Escape);
    });
    testing::press_key(window(), FL_F + 2);
    EXPECT_TRUE(choose.answered());
    ASSERT_TRUE(table().is_editing());
    const std::string chosen = input.value();
    EXPECT_FALSE(chosen.empty());
    testing::run_until([] { return false; }, 0.1);
    EXPECT_GT(dark_pixels(input), 0);
    testing::press_key(window(), FL_Enter);
    EXPECT_EQ(table().get_plain_text(0, column), chosen);
  }
}

TEST_F(Daybook_view_test, a_new_line_is_prefilled_with_the_next_free_voucher_and_the_latest_date) {
  open_book_with("Tom");
  show_daybook();
  // An empty journal: voucher 1 on the period's first day.
  key_in_cell(0, Column::voucher, FL_Left);
  EXPECT_EQ(table().get_plain_text(0, Column::voucher), "1");
  EXPECT_EQ(table().get_plain_text(0, Column::date), "2024-01-01");

  leave_view();
  open_book_with("Brugt");
  post({{"3", "2024-02-01", "Salg", "5310", "", "100,00", "", "1100"},
        {"4", "2024-02-03", "Salg", "5310", "", "100,00", "", "1100"},
        {"2", "2024-02-02", "Salg", "5310", "", "100,00", "", "1100"}});
  show_daybook();
  // The journal's last voucher is 2: 3 and 4 are used, so 5 comes next, on the latest date.
  key_in_cell(0, Column::voucher, FL_Left);
  EXPECT_EQ(table().get_plain_text(0, Column::voucher), "5");
  EXPECT_EQ(table().get_plain_text(0, Column::date), "2024-02-03");

  // Under an open voucher the line goes on with its number and date; under a balanced one the
  // next free number follows.
  table().set_daybook({{"7", "2024-03-01", "Salg", "1100", "", "", "100,00", ""}});
  key_in_cell(1, Column::voucher, FL_Left);
  EXPECT_EQ(table().get_plain_text(1, Column::voucher), "7");
  EXPECT_EQ(table().get_plain_text(1, Column::date), "2024-03-01");
  table().set_daybook({{"7", "2024-03-01", "Salg", "1100", "", "", "100,00", "5310"}});
  key_in_cell(1, Column::voucher, FL_Left);
  EXPECT_EQ(table().get_plain_text(1, Column::voucher), "8");
}

TEST_F(Daybook_view_test, the_daybook_keys_step_copy_and_swap) {
  open_book_with("Bog");
  show_daybook();
  const std::vector<Daybook_entry> lines = {
      {"7", "2024-02-28", "Salg", "1100", "", "100,00", "", ""},
      {"", "2099-12-31", "Mere", "", "", "", "25,00", ""},
      {"1", "1900-01-01", "", "", "", "", "", ""},
  };
  struct Key_case {
    const char* what;
    int row;
    int column;
    int key;
    int state;
    std::vector<std::pair<int, std::string>> cells;  // (column, plain text) of the row afterwards
  };
  const Key_case cases[] = {
      {"F5 on an empty voucher steps from the one above", 1, Column::voucher, FL_F + 5, 0, {{Column::voucher, "8"}}},
      {"shift+F5 below 1 empties the voucher", 2, Column::voucher, FL_F + 5, FL_SHIFT, {{Column::voucher, ""}}},
      {"F5 on a date", 0, Column::date, FL_F + 5, 0, {{Column::date, "2024-02-29"}}},
      {"F5 on the last date there is leaves it", 1, Column::date, FL_F + 5, 0, {{Column::date, "2099-12-31"}}},
      {"shift+F5 on the first date there is leaves it", 2, Column::date, FL_F + 5, FL_SHIFT,
       {{Column::date, "1900-01-01"}}},
      {"F5 elsewhere does nothing", 0, Column::text, FL_F + 5, 0, {{Column::text, "Salg"}}},
      {"F6 copies the cell above", 1, Column::account, FL_F + 6, 0, {{Column::account, "1100"}}},
      {"F6 on the first row does nothing", 0, Column::text, FL_F + 6, 0, {{Column::text, "Salg"}}},
      {"shift+F6 turns the amounts above round", 1, Column::text, FL_F + 6, FL_SHIFT,
       {{Column::debit, ""}, {Column::credit, "100,00"}}},
      {"F7 swaps debit and credit", 0, Column::text, FL_F + 7, 0, {{Column::debit, ""}, {Column::credit, "100,00"}}},
  };
  for (const Key_case& c : cases) {
    SCOPED_TRACE(c.what);
    table().set_daybook(lines);
    EXPECT_EQ(key_in_cell(c.row, c.column, c.key, c.state), 1);
    for (const auto& [column, text] : c.cells) EXPECT_EQ(table().get_plain_text(c.row, column), text) << column;
  }
}

// Three lines, and in the table a blank row at the end; line 1 has empty cells of each kind.
std::vector<Daybook_entry> lines_with_gaps() {
  return {
      sale_line,
      {"2", "", "", "", "", "", "50,00", "5310"},
      {"3", "2024-03-07", "Husleje", "2110", "", "800,00", "", "5310"},
  };
}

// Delete empties the cell under the cursor and leaves the cursor there; Backspace and F2 open
// the cell's editor, where Delete is the editor's even when there is nothing left to delete.
// The key after any of them moves one cell, as it does anywhere else.
TEST_F(Daybook_view_test, delete_and_backspace_leave_the_cursor_for_the_next_key) {
  open_book_with("Bog");
  show_daybook();
  const std::vector<Daybook_entry> lines = lines_with_gaps();
  struct Key_case {
    const char* what;
    int row;
    int column;
    std::vector<int> keys;  // all but the last leave the cursor on the cell
    int to_row;
    int to_column;
    const char* text_after;  // the cell's plain text once the keys are in
  };
  const std::vector<Key_case> cases = {
      {"empty date, Enter", 1, Column::date, {FL_Delete, FL_Enter}, 1, Column::text, ""},
      {"empty text, Enter", 1, Column::text, {FL_Delete, FL_Enter}, 1, Column::account, ""},
      {"empty account, Enter", 1, Column::account, {FL_Delete, FL_Enter}, 1, Column::vat_code, ""},
      {"empty amount, Enter", 1, Column::debit, {FL_Delete, FL_Enter}, 1, Column::credit, ""},
      {"filled amount, Enter", 1, Column::credit, {FL_Delete, FL_Enter}, 1, Column::contra_account, ""},
      {"filled text, Enter", 2, Column::text, {FL_Delete, FL_Enter}, 2, Column::account, ""},
      {"last column, Enter", 1, Column::contra_account, {FL_Delete, FL_Enter}, 2, Column::voucher, ""},
      {"blank last row, Enter", 3, Column::text, {FL_Delete, FL_Enter}, 3, Column::account, ""},
      {"empty text, Tab", 1, Column::text, {FL_Delete, FL_Tab}, 1, Column::account, ""},
      {"empty text, Right", 1, Column::text, {FL_Delete, FL_Right}, 1, Column::account, ""},
      {"empty text, Left", 1, Column::text, {FL_Delete, FL_Left}, 1, Column::date, ""},
      {"empty text, Down", 1, Column::text, {FL_Delete, FL_Down}, 2, Column::text, ""},
      {"empty text, Up", 1, Column::text, {FL_Delete, FL_Up}, 0, Column::text, ""},
      {"filled account, Down", 0, Column::account, {FL_Delete, FL_Down}, 1, Column::account, ""},
      {"Backspace on filled text, Enter", 2, Column::text, {FL_BackSpace, FL_Enter}, 2, Column::account, "Husleje"},
      {"Backspace on empty text, Enter", 1, Column::text, {FL_BackSpace, FL_Enter}, 1, Column::account, ""},
      {"Backspace on an amount, Tab", 0, Column::debit, {FL_BackSpace, FL_Tab}, 0, Column::credit, "125,00"},
      {"Backspace on a date, Down", 0, Column::date, {FL_BackSpace, FL_Down}, 1, Column::date, "2024-03-05"},
      {"Backspace on an account, Up", 2, Column::account, {FL_BackSpace, FL_Up}, 1, Column::account, "2110"},
      {"Backspace on empty text, Left", 1, Column::text, {FL_BackSpace, FL_Left}, 1, Column::date, ""},
      {"F2 on empty text, Delete, Enter", 1, Column::text, {FL_F + 2, FL_Delete, FL_Enter}, 1, Column::account, ""},
      {"F2 on empty account, Delete, Enter", 1, Column::account, {FL_F + 2, FL_Delete, FL_Enter}, 1,
       Column::vat_code, ""},
      {"F2 on empty amount, Delete, Tab", 1, Column::debit, {FL_F + 2, FL_Delete, FL_Tab}, 1, Column::credit, ""},
      {"F2 on empty date, Delete, Down", 1, Column::date, {FL_F + 2, FL_Delete, FL_Down}, 2, Column::date, ""},
      {"F2 on filled text, Delete at its end, Enter", 2, Column::text, {FL_F + 2, FL_Delete, FL_Enter}, 2,
       Column::account, "Husleje"},
      {"Backspace on an empty blank-row cell, Delete, Enter", 3, Column::text, {FL_BackSpace, FL_Delete, FL_Enter}, 3,
       Column::account, ""},
  };
  for (const Key_case& c : cases) {
    SCOPED_TRACE(c.what);
    table().set_daybook(lines);
    table().cursor_to(c.row, c.column);
    for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
      testing::press_key(window(), c.keys[i]);
      EXPECT_EQ(table().cursor_position().row, c.row) << "after key " << i;
      EXPECT_EQ(table().cursor_position().column, c.column) << "after key " << i;
    }
    testing::press_key(window(), c.keys.back());
    EXPECT_FALSE(table().is_editing());
    EXPECT_EQ(table().cursor_position().row, c.to_row);
    EXPECT_EQ(table().cursor_position().column, c.to_column);
    EXPECT_EQ(table().get_plain_text(c.row, c.column), c.text_after);
    EXPECT_EQ(table().number_rows(), 4);
  }
}

// Cleared lines at the end go, but for one blank row, which the cursor then stands on as on
// a new line; cleared cells higher up keep their rows and the selection.
TEST_F(Daybook_view_test, clearing_the_last_lines_drops_the_blank_rows_they_leave) {
  open_book_with("Bog");
  show_daybook();
  const std::vector<Daybook_entry> lines = lines_with_gaps();
  table().set_daybook(lines);
  table().cursor_to(1, Column::voucher);
  testing::press_key(window(), FL_End, FL_CTRL | FL_SHIFT);
  testing::press_key(window(), FL_Delete);
  ASSERT_EQ(table().number_rows(), 2);
  EXPECT_EQ(table().cursor_position(), (Table_position{1, Column::voucher, Table_position::cell}));
  // The new last line is proposed its voucher and date again.
  EXPECT_EQ(table().get_plain_text(1, Column::voucher), "2");
  EXPECT_EQ(table().get_plain_text(1, Column::date), "2024-03-05");
  EXPECT_EQ(table().get_plain_text(1, Column::text), "");

  table().set_daybook(lines);
  table().cursor_to(2, Column::account);
  testing::press_key(window(), FL_Left, FL_SHIFT);
  testing::press_key(window(), FL_Up, FL_SHIFT);
  testing::press_key(window(), FL_Delete);
  EXPECT_EQ(table().number_rows(), 4);
  EXPECT_EQ(table().get_result(false)[1].modkonto, "5310");
  EXPECT_EQ(table().get_result(false)[2].tekst, "");
  EXPECT_EQ(table().get_result(false)[2].konto, "");
  const Table_selection selection = table().internal_get_selection();
  EXPECT_EQ(std::tie(selection.anchor_row, selection.anchor_column, selection.cursor_row, selection.cursor_column),
            std::make_tuple(2, int(Column::account), 1, int(Column::text)));
}

TEST_F(Daybook_view_test, future_dates_and_lines_with_voucher_files_are_marked) {
  open_book_with("Bog", {{"1", "2099-01-01", "Fremtid", "", "", "", "", ""}, sale_line});
  const testing::Temporary_folder sources;
  testing::write_file(sources / "bon.pdf", testing::pdf_bytes);
  book().add_daybook_voucher(testing::number("1"), sources / "bon.pdf");
  show_daybook();
  table().cursor_to(2, 0);
  testing::show_and_wait(window());
  testing::save_screenshot(window(), "daybook_marked_lines");
  // As drawn: the colour most of the cell shows, around its text.
  const testing::Pixels pixels = testing::read_pixels(table());
  const auto background = [&](int row, int column) {
    int left = 0;
    for (int before = 0; before < column; ++before) left += table().col_width(before);
    const int top = table().col_header_height() + row * table().row_height(row);
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = top + 3; y < top + table().row_height(row) - 3; ++y)
      for (int x = left + 3; x < left + table().col_width(column) - 3; ++x) {
        const Rgb colour = pixels.at(x, y);
        ++counts[{colour.r, colour.g, colour.b}];
      }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto [r, g, b] = most->first;
    return Rgb{r, g, b};
  };
  const Ui_style& style = ui_style();
  EXPECT_EQ(background(0, Column::date), style.inverted_colours.background);
  EXPECT_EQ(background(0, Column::text), style.marked_colours.background);
  EXPECT_EQ(background(1, Column::date), style.normal_colours.background);
  // The second line is of the same voucher, so its files are its files too.
  EXPECT_EQ(background(1, Column::text), style.marked_colours.background);
  EXPECT_EQ(background(1, Column::account), style.normal_colours.background);
}

TEST_F(Daybook_view_test, an_account_cell_offers_to_show_its_account_sheet) {
  open_book_with("Bog", {sale_line});
  show_daybook();
  const auto first_entry = [&](int column) {
    table().cursor_to(0, column);
    return std::string(
        table().context_menu_items(0, column, Table_position::cell, table().internal_get_selection()).front().label());
  };
  EXPECT_EQ(first_entry(Column::text), "Indsæt linje");
  EXPECT_EQ(first_entry(Column::contra_account), "Vis &Konto");
  table().context_menu_items(0, Column::contra_account, Table_position::cell, table().internal_get_selection())
      .front()
      .do_callback(&table());
  EXPECT_EQ(host.requests, std::vector<std::string>{"kontokort 1100"});
}

// A right-aligned credit amount and the account beside it, as drawn: half the style's gap is
// kept free inside either cell, so the two texts never meet.
TEST_F(Daybook_view_test, a_cells_text_keeps_a_margin_from_the_next_cells_text) {
  open_book_with("Bog", {{"1", "2024-03-05", "Salg", "1100", "-", "", "12.500,00", "5310"}});
  show_daybook();
  table().cursor_to(0, Column::text);
  testing::show_and_wait(window());
  testing::save_screenshot(window(), "daybook_cell_margins");

  // The row's band, and the columns' left edges, in the table's own pixels.
  const testing::Pixels pixels = testing::read_pixels(table());
  const int top = Fl::box_dy(table().box()) + (table().col_header() ? table().col_header_height() : 0);
  int left = Fl::box_dx(table().box()) + (table().row_header() ? table().row_header_width() : 0);
  for (int column = 0; column < Column::credit; ++column) left += table().col_width(column);
  const int border = left + table().col_width(Column::credit);
  const auto has_text = [&](int x) {
    for (int y = top; y < top + table().row_height(0); ++y) {
      const Rgb colour = pixels.at(x, y);
      if (colour.r + colour.g + colour.b < 240) return true;
    }
    return false;
  };
  int amount_end = left;
  for (int x = left; x < border; ++x)
    if (has_text(x)) amount_end = x + 1;
  int account_start = border + table().col_width(Column::contra_account);
  for (int x = account_start - 1; x >= border; --x)
    if (has_text(x)) account_start = x;
  EXPECT_GT(amount_end, left) << "intet beløb tegnet";
  EXPECT_GE(border - amount_end, ui_style().gap / 2);
  EXPECT_GE(account_start - border, ui_style().gap / 2);
}

// A colour's relative luminance, as contrast between colours is reckoned for the eye.
double luminance(const Rgb& colour) {
  const auto linear = [](int component) {
    const double c = component / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// The menu key opens the account cell's menu; the dividers after "Vis Konto" and after
// "Fjern linje" stand out from the menu's background as lines across it.
TEST_F(Daybook_view_test, the_context_menus_dividers_are_seen) {
  open_book_with("Bog", {sale_line});
  show_daybook();
  table().cursor_to(0, Column::account);
  struct Menu {
    int dividers = -1;
    static void look(void* data) {
      Fl_Window* menu = Fl::grab();
      if (!menu) return;
      testing::save_screenshot(*menu, "daybook_context_menu");
      const testing::Pixels pixels = testing::read_pixels(*menu);
      const Rgb background = pixels.most_common();
      int& dividers = static_cast<Menu*>(data)->dividers;
      dividers = 0;
      // A row well inside the frame whose pixels all contrast with the background.
      for (int y = 4; y < pixels.h - 4; ++y) {
        bool line = true;
        for (int x = 4; x < pixels.w - 4 && line; ++x)
          line = (luminance(background) + 0.05) / (luminance(pixels.at(x, y)) + 0.05) >= 3.0;
        dividers += line ? 1 : 0;
      }
      testing::press_key(*menu, FL_Escape);
    }
  } menu;
  Fl::add_timeout(0.3, Menu::look, &menu);
  testing::press_key(window(), FL_Menu);
  Fl::remove_timeout(Menu::look, &menu);
  EXPECT_EQ(menu.dividers, 2);
}

}  // namespace
}  // namespace valnor
