/*
 * Tests the editable table widget through a shared window fixture and a recording subclass. It
 * covers display elements built by each column's editor, adding, inserting and removing rows,
 * column widths and headings, colours read back from drawn pixels, keyboard and mouse editing,
 * cursor clamping with its log lines, the context menu in each style, and the exits on a bad style
 * or a changed column count. Tests that read pixels or send keys and clicks first show the window
 * and wait for it. Menu_answer answers from a timeout because the context menu is already up while
 * the click that opened it is still being handled.
 */
#include "ui_toolkit/tables/expanding_input_table.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "support/log_capture.h"
#include "ui_toolkit/tables/table_fixture.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <string>
#include <utility>
#include <vector>

namespace valnor {
namespace {

using Style = Expanding_input_table::Style;
using Cell = std::pair<int, int>;
using Rows = std::vector<std::vector<std::string>>;
using Expanding_input_table_test = testing::Gui_test;

// A point well inside the cell, away from its text and border.
Rgb background_of(testing::Recording_table& table, int row, int column) {
  // The rectangle is x, y, width and height, as the sums below use it.
  const std::array<int, 4> r = table.cell_rectangle(row, column);
  const bool right_aligned = table.get_column_layout(column).alignment == FL_ALIGN_RIGHT;
  // The sample is taken 4 pixels in from the side away from the text, at mid height. Right-aligned
  // cells are sampled at x + 4 and all others at x + width - 4, so the pixel shows background
  // rather than a glyph.
  return testing::read_pixels(table).at(right_aligned ? r[0] + 4 : r[0] + r[2] - 4, r[1] + r[3] / 2);
}

TEST_F(Expanding_input_table_test, cells_are_made_by_their_columns_editor_once) {
  // An expanding table with no rows; column 1 has the amount editor and column 2 has none.
  testing::Table_window fixture(Style::expanding, 0);
  Expanding_input_table& table = *fixture.table;
  // The amount editor judges and rewrites; the balance column takes any text as it is.
  const Display_element amount = table.make_display_element(1, "12345,5");
  EXPECT_TRUE(amount.valid());
  // The editor's plain text adds the thousands point and two decimals to "12345,5".
  EXPECT_EQ(amount.plain_text(), "12.345,50");
  const Display_element rejected = table.make_display_element(1, "abc");
  EXPECT_FALSE(rejected.valid());
  // A rejected value still keeps the typed text as its display text.
  EXPECT_EQ(rejected.display_text(), "abc");
  EXPECT_TRUE(table.make_display_element(2, "abc").valid());
  // Unlike make_display_element on the same column, the unchecked maker gives an invalid element
  // for "--".
  EXPECT_FALSE(table.make_unchecked_display_element(2, "--").valid());
  // A default element equals an invalid one with three empty texts, and it counts as empty.
  EXPECT_EQ(Display_element(), Display_element(false, "", "", ""));
  EXPECT_TRUE(Display_element().empty());

  // Extra texts are ignored, missing ones leave default cells.
  table.add_row({"a", "1", "x", "ignored"});
  table.add_row({"b"});
  table.add_rows({{"c", "3"}, {"d", "4"}});
  // Through the amount editor "1" becomes "1,00"; add_rows pads and trims its rows the same way
  // add_row does.
  EXPECT_EQ(fixture.plain_rows(),
            (Rows{{"a", "1,00", "x"}, {"b", "", ""}, {"c", "3,00", ""}, {"d", "4,00", ""}}));
  // Row 1 got only its first text, so its column 2 cell is still a default element.
  EXPECT_EQ(table.get_display_data(1, 2, true), Display_element());
  EXPECT_EQ(table.rows(), 4);
  // Rows added with text take the style's line height.
  EXPECT_EQ(table.row_height(3), ui_style().line_height);
  EXPECT_TRUE(table.content_changed());

  // Appends row 4 with no content, for the blank-row queries below.
  table.add_blank_row();
  EXPECT_TRUE(table.row_is_blank(4));
  EXPECT_FALSE(table.row_is_blank(3));
  // all_rows_below_are_blank(3) holds because only the blank row 4 follows, while from row 2 the
  // nonblank row 3 follows.
  EXPECT_TRUE(table.all_rows_above_are_nonblank(4));
  EXPECT_TRUE(table.all_rows_below_are_blank(3));
  EXPECT_FALSE(table.all_rows_below_are_blank(2));
  // Setting the row count to zero empties the data too, as number_rows shows.
  table.rows(0);
  EXPECT_EQ(table.number_rows(), 0);
  EXPECT_EQ(table.rows(), 0);
}

TEST_F(Expanding_input_table_test, columns_take_their_widths_headings_and_room) {
  Fl_Window window(600, 300);
  // Built directly with four columns in the cell-cursor style, without the fixture.
  Expanding_input_table table(0, 0, 600, 300, 4, Style::cell_cursor);
  window.end();
  const Ui_style& look = ui_style();
  EXPECT_EQ(table.col_header_height(), look.line_height);
  // A column left unset has 117 pixels on screen and a print width of 17.
  EXPECT_EQ(table.col_width(3), 117);  // never set
  EXPECT_EQ(table.get_column_layout(3).print_width, 17);

  table.set_column_data(0, "moms-", "kode", FL_ALIGN_LEFT, 5, nullptr);
  // A nonempty top heading line makes the header row two lines tall.
  EXPECT_EQ(table.col_header_height(), 2 * look.line_height);
  table.set_column_data(1, "sum-", "fra", FL_ALIGN_RIGHT, 9, nullptr);
  EXPECT_EQ(table.col_header_height(), 2 * look.line_height);  // doubled once only
  // The heading joins its two lines with a newline; the one-line form joins them directly and
  // drops the trailing hyphen.
  EXPECT_EQ(table.get_column_layout(0).heading, "moms-\nkode");
  EXPECT_EQ(table.get_column_layout(0).one_line_heading, "momskode");
  EXPECT_EQ(table.get_column_layout(1).one_line_heading, "sumfra");
  // The width is a character count, turned into pixels by digit_width.
  EXPECT_EQ(table.col_width(0), digit_width(look, 5));

  // A negative width fits the column to the room the others leave; a display width, when
  // given, is the width on screen, while the width stays the width on paper.
  table.set_column_data(2, "", "konto", FL_ALIGN_RIGHT, 16, nullptr, 9);
  // Given 9 as display width, the screen uses 9 characters while printing keeps 16.
  EXPECT_EQ(table.col_width(2), digit_width(look, 9));
  EXPECT_EQ(table.get_column_layout(2).print_width, 16);
  table.set_column_data(3, "", "tekst", FL_ALIGN_LEFT, -25, nullptr);
  // The negative width -25 marks the column auto-fit, with 25 as its print width.
  EXPECT_TRUE(table.get_column_layout(3).auto_fit);
  EXPECT_EQ(table.get_column_layout(3).print_width, 25);
  const int others = table.col_width(0) + table.col_width(1) + table.col_width(2);
  // The auto-fit column takes the inner width, 600 less the box frame, minus the three fixed
  // columns, and it is refitted on resize.
  EXPECT_EQ(others + table.col_width(3), 600 - Fl::box_dw(table.box()));
  table.resize(0, 0, 500, 300);
  EXPECT_EQ(others + table.col_width(3), 500 - Fl::box_dw(table.box()));
}

TEST_F(Expanding_input_table_test, a_rejected_value_shows_in_the_error_colour_and_an_empty_cell_never) {
  testing::Table_window fixture(Style::expanding, 2);
  testing::Recording_table& table = *fixture.table;
  // The amount editor rejects "abc", so the cell draws in the error colours.
  table.set_display_text(0, 1, "abc");
  // An invalid element with empty texts draws in normal colours, not error colours.
  table.set_display_data(1, 1, Display_element(false, "", "", ""));
  table.set_display_text(1, 2, "abc");  // no editor: any text is valid
  // The cursor is put in column 0 so that its colour covers none of the cells checked above.
  table.cursor_to(1, 0);
  testing::show_and_wait(fixture.window);
  const Ui_style& look = ui_style();
  EXPECT_EQ(background_of(table, 0, 1), look.invalid_colours.background);
  EXPECT_EQ(background_of(table, 1, 1), look.normal_colours.background);
  EXPECT_EQ(background_of(table, 1, 2), look.normal_colours.background);
  EXPECT_EQ(background_of(table, 1, 0), look.cursor_colours.background);
  testing::save_screenshot(fixture.window, "table_expanding");
}

TEST_F(Expanding_input_table_test, a_whole_row_table_draws_the_cursor_row_without_a_frame) {
  // In single-row style the cursor and the selection cover whole rows.
  testing::Table_window fixture(Style::single_row, 3);
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  table.click_cell(1, 2);
  // Clicking any cell selects its row, with the cursor in the first column.
  EXPECT_EQ(table.cursor(), Cell(1, 0));
  // The selection is the whole row: one row by three columns.
  EXPECT_EQ(table.internal_get_selection().rows(), 1);
  EXPECT_EQ(table.internal_get_selection().columns(), 3);
  const Ui_style& look = ui_style();
  for (int column = 0; column < 3; ++column) EXPECT_EQ(background_of(table, 1, column), look.cursor_colours.background);
  // No frame: the cell's top-left pixel has the cursor colour too.
  const std::array<int, 4> r = table.cell_rectangle(1, 1);
  EXPECT_EQ(testing::read_pixels(table).at(r[0], r[1]), look.cursor_colours.background);
  EXPECT_EQ(background_of(table, 0, 0), look.normal_colours.background);
  // The recording table logs each cursor move; the last one is the clicked row at column 0.
  EXPECT_EQ(table.cursor_moves.back(), Cell(1, 0));
  // The selection the recording subclass was told about matches the table's own selection.
  EXPECT_EQ(table.remembered_selection(), table.internal_get_selection());
  testing::save_screenshot(fixture.window, "table_single_row");
}

TEST_F(Expanding_input_table_test, typing_edits_the_cell_and_every_way_out_commits) {
  testing::Table_window fixture(Style::expanding, 2);
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  // Focus is needed so that the pressed keys reach the table.
  table.take_focus();
  table.cursor_to(0, 1);

  // Typed characters replace the content; the table shows the editor's text live.
  testing::press_key(fixture.window, '7');
  testing::press_key(fixture.window, '5');
  // The first typed key opens the amount editor and replaces the cell's text with what is typed.
  EXPECT_EQ(fixture.amount->get_text(), "75");
  EXPECT_TRUE(fixture.amount->visible());
  EXPECT_EQ(table.get_plain_text(0, 1), "75,00");
  // Stored data, read with true, keeps 100,00 until the edit commits, while get_plain_text already
  // shows the editor's live text.
  EXPECT_EQ(table.get_display_data(0, 1, true).plain_text(), "100,00");
  testing::save_screenshot(fixture.window, "table_editing");

  // Escape keeps what was typed.
  testing::press_key(fixture.window, FL_Escape);
  EXPECT_FALSE(table.is_editing());
  EXPECT_FALSE(fixture.amount->visible());
  EXPECT_EQ(table.get_plain_text(0, 1), "75,00");
  EXPECT_EQ(table.get_display_text(0, 1), "75");  // the editor's normalised form
  // Only cell (0,1) is reported changed.
  EXPECT_EQ(table.changed_cells, (std::vector<Cell>{{0, 1}}));
  EXPECT_EQ(table.cursor(), Cell(0, 1));
  // After Escape, focus stays with the table or one of its child widgets.
  EXPECT_TRUE(table.contains(Fl::focus()) || Fl::focus() == &table);

  // F2 opens the editor with the cell's own text, and closes it again; an unchanged cell is
  // not reported changed.
  testing::press_key(fixture.window, FL_F + 2);
  EXPECT_EQ(fixture.amount->get_text(), "75");
  testing::press_key(fixture.window, FL_F + 2);
  EXPECT_FALSE(table.is_editing());
  EXPECT_EQ(table.changed_cells.size(), 1u);

  // Backspace opens it as F2 does; Down commits and moves on.
  testing::press_key(fixture.window, FL_BackSpace);
  EXPECT_TRUE(table.is_editing());
  // The text goes straight into the editor's input widget.
  testing::type_into(*fixture.amount->input(), "1");
  EXPECT_EQ(fixture.amount->get_text(), "1");
  testing::press_key(fixture.window, FL_Down);
  EXPECT_FALSE(table.is_editing());
  EXPECT_EQ(table.get_plain_text(0, 1), "1,00");
  // Down moves the cursor to the next row in the same column.
  EXPECT_EQ(table.cursor(), Cell(1, 1));
  EXPECT_GT(table.data_changes, 0);
}

TEST_F(Expanding_input_table_test, a_double_click_activates_or_edits) {
  // Column 0 has the plain text editor in this style.
  testing::Table_window fixture(Style::editable_cells, 2);
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  table.click_cell(1, 0);
  // A second click flagged as a double click opens the editor holding the cell's own text.
  table.click_cell(1, 0, FL_LEFT_MOUSE, true);
  EXPECT_TRUE(table.is_editing());
  EXPECT_EQ(fixture.text->get_text(), "linje 2");
  // A click on another cell commits.
  table.click_cell(0, 1);
  EXPECT_FALSE(table.is_editing());

  int activations = 0;
  Callback activate = [&] { ++activations; };
  // Once on_activate is set, a double click calls it once and opens no editor.
  table.on_activate = &activate;
  table.click_cell(1, 0);
  table.click_cell(1, 0, FL_LEFT_MOUSE, true);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(table.is_editing());
}

TEST_F(Expanding_input_table_test, the_cursor_goes_to_the_nearest_cell_and_says_so) {
  testing::Table_window fixture(Style::cell_cursor, 3);
  Expanding_input_table& table = *fixture.table;
  const testing::Log_capture log;
  // Out-of-range rows and columns go to the nearest cell and log one line each, which leaves the
  // cursor at (2,2).
  table.cursor_to(-3, 2);
  table.cursor_to(7, 5);
  EXPECT_EQ(table.cursor_position(), (Table_position{2, 2, Table_position::cell}));
  const std::string logged = log.text();
  EXPECT_NE(logged.find("cursor_to: invalid row -3, set row to 0"), std::string::npos) << logged;
  EXPECT_NE(logged.find("cursor_to: invalid row 7, number or rows is 3, set row to 2"), std::string::npos);
  EXPECT_NE(logged.find("cursor_to: invalid column 5, set to 2"), std::string::npos);

  // On an empty table, cursor_to(0,0) logs nothing.
  testing::Table_window empty(Style::cell_cursor, 0);
  const testing::Log_capture quiet;
  empty.table->cursor_to(0, 0);
  EXPECT_EQ(quiet.text().find("cursor_to"), std::string::npos);
}

TEST_F(Expanding_input_table_test, removing_rows_keeps_one_blank_row_in_an_expanding_table_only) {
  testing::Table_window expanding(Style::expanding, 5);
  expanding.table->cursor_to(1, 1);
  // The selection runs from row 1 to the last row, so only row 0 is left.
  expanding.table->extend_selection_to_end();
  expanding.table->remove_selected_rows();
  EXPECT_EQ(expanding.plain_rows(), (Rows{{"linje 1", "100,00", "saldo"}}));
  // Removing the last row of an expanding table leaves one blank row.
  expanding.table->remove_rows(0, 1);
  EXPECT_EQ(expanding.plain_rows(), (Rows{{"", "", ""}}));

  testing::Table_window read_only(Style::cell_cursor, 2);
  // A range reaching past both ends removes every row, and the read-only style keeps no blank row.
  read_only.table->remove_rows(-1, 10);
  EXPECT_EQ(read_only.table->number_rows(), 0);
  EXPECT_EQ(read_only.table->rows(), 0);
}

// The mended fault: inserting used to copy the rows below through the clipboard text and
// paste them one row lower, which left row r's content in place when a column had no editor.
TEST_F(Expanding_input_table_test, inserting_a_row_moves_the_rows_below_down_in_every_column) {
  testing::Table_window fixture(Style::expanding, 3);
  Expanding_input_table& table = *fixture.table;
  // The rejected "abc" is stored as an invalid element, which must move down with its row.
  table.set_display_data(1, 1, table.make_display_element(1, "abc"));  // rejected, kept as it is
  table.cursor_to(1, 2);
  // A blank row goes in at the cursor's row 1, and every column below it shifts down one, the
  // column without an editor too.
  table.insert_row();
  EXPECT_EQ(fixture.plain_rows(), (Rows{{"linje 1", "100,00", "saldo"},
                                        {"", "", ""},
                                        {"linje 2", "abc", "saldo"},
                                        {"linje 3", "300,00", "saldo"}}));
  EXPECT_FALSE(table.get_display_data(2, 1, true).valid());
  // The cursor moves to column 0 of the new row.
  EXPECT_EQ(table.cursor_position(), (Table_position{1, 0, Table_position::cell}));
  EXPECT_EQ(table.rows(), 4);
}

TEST_F(Expanding_input_table_test, delete_clears_the_selection_only_where_every_column_can_be_edited) {
  testing::Table_window fixture(Style::expanding, 2);
  Expanding_input_table& table = *fixture.table;
  table.cursor_to(0, 0);
  table.extend_selection_to_end();
  // The selection covers every cell, including column 2, so the clear is refused and the cells
  // keep their text.
  EXPECT_FALSE(table.clear_selected_cells());  // the balance column has no editor
  EXPECT_EQ(table.get_plain_text(1, 1), "200,00");
  table.cursor_to(0, 0);
  // Moving the cursor without extending leaves a selection of just the cursor cell, which can be
  // cleared.
  table.cursor_to(0, 1);
  EXPECT_EQ(table.internal_get_selection().columns(), 1);
  EXPECT_TRUE(table.clear_selected_cells());
  EXPECT_EQ(table.get_display_data(0, 1, true), Display_element());
}

// The mended fault: Delete with the text cursor at the end of an open editor, where it has
// nothing to delete, reached the table and emptied every selected cell under the editor.
TEST_F(Expanding_input_table_test, keys_an_open_editor_leaves_unused_never_clear_the_selection) {
  // Each key is paired with its modifier state, and each is sent while the editor holds only "7".
  const std::pair<int, int> keys[] = {{FL_Delete, 0}, {FL_Delete, FL_CTRL}, {'x', FL_CTRL}};
  for (const auto& [key, state] : keys) {
    SCOPED_TRACE("key " + std::to_string(key) + " state " + std::to_string(state));
    // Each key gets a fresh fixture, so one key's result does not affect the next.
    testing::Table_window fixture(Style::expanding, 2);
    testing::Recording_table& table = *fixture.table;
    testing::show_and_wait(fixture.window);
    table.take_focus();
    // Four cells selected, the cursor in the first.
    table.cursor_to(1, 1);
    table.extend_selection_to_start();
    // "7" opens the editor of the cursor cell (0,0) in the text column.
    testing::press_key(fixture.window, '7');
    ASSERT_TRUE(table.is_editing());
    testing::press_key(fixture.window, key, state);
    EXPECT_TRUE(table.is_editing());
    EXPECT_EQ(fixture.text->get_text(), "7");
    const Rows edited{{"7", "100,00", "saldo"}, {"linje 2", "200,00", "saldo"}};
    EXPECT_EQ(fixture.plain_rows(), edited);
    // Enter commits "7" and moves right to (0,1); the other selected cells keep their text.
    testing::press_key(fixture.window, FL_Enter);
    EXPECT_EQ(fixture.plain_rows(), edited);
    EXPECT_EQ(table.cursor(), Cell(0, 1));
  }
}

// The mended fault: Delete on a selection that takes in a column without an editor is
// refused, and its text, DEL, then opened the cursor cell's editor holding that character.
TEST_F(Expanding_input_table_test, delete_that_cannot_clear_the_selection_changes_nothing) {
  testing::Table_window fixture(Style::expanding, 2);
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  table.take_focus();
  table.cursor_to(0, 2);
  // Shift+Left extends the selection over columns 1 and 2 of row 0.
  testing::press_key(fixture.window, FL_Left, FL_SHIFT);
  ASSERT_EQ(table.internal_get_selection().columns(), 2);
  // Column 2 has no editor, so Delete is refused; the test checks that it opens no editor and
  // changes no text.
  testing::press_key(fixture.window, FL_Delete);
  EXPECT_FALSE(table.is_editing());
  EXPECT_EQ(fixture.plain_rows(), (Rows{{"linje 1", "100,00", "saldo"}, {"linje 2", "200,00", "saldo"}}));
}

// Each entry's label gets " (inaktiv)" when inactive and " —" when a divider follows, so one
// vector comparison checks labels, state and dividers.
std::vector<std::string> labels_of(const std::vector<Fl_Menu_Item>& items) {
  std::vector<std::string> labels;
  for (const Fl_Menu_Item& item : items)
    labels.push_back(std::string(item.label()) + (item.active() ? "" : " (inaktiv)") +
                     ((item.flags & FL_MENU_DIVIDER) ? " —" : ""));
  return labels;
}

TEST_F(Expanding_input_table_test, the_context_menu_offers_what_the_style_allows) {
  struct Case {
    Style style;
    int selected_rows;
    std::vector<std::string> labels;
  };
  // Editable cells show the row and paste entries inactive, while the read-only styles leave them
  // out; two selected rows use the plural remove label.
  const Case cases[] = {
      {Style::expanding, 1, {"Indsæt linje", "Fjern linje —", "Vælg alt", "Kopiér", "Kopiér alt", "Sæt ind"}},
      {Style::expanding, 2, {"Indsæt linje", "Fjern linjer —", "Vælg alt", "Kopiér", "Kopiér alt", "Sæt ind"}},
      {Style::editable_cells,
       1,
       {"Indsæt linje (inaktiv)", "Fjern linje (inaktiv) —", "Vælg alt", "Kopiér", "Kopiér alt",
        "Sæt ind (inaktiv)"}},
      {Style::cell_cursor, 1, {"Vælg alt", "Kopiér", "Kopiér alt"}},
      {Style::single_row, 1, {"Kopiér", "Kopiér alt"}},
      {Style::multi_row, 2, {"Kopiér", "Kopiér alt"}},
  };
  for (const Case& c : cases) {
    // The trace shows the style's number.
    SCOPED_TRACE(static_cast<int>(c.style));
    testing::Table_window fixture(c.style, 3);
    fixture.table->cursor_to(0, 0);
    // The cursor at (1,0), extended to the start, selects rows 0 and 1.
    if (c.selected_rows == 2) {
      fixture.table->cursor_to(1, 0);
      fixture.table->extend_selection_to_start();
    }
    const Table_selection selection = fixture.table->internal_get_selection();
    EXPECT_EQ(selection.rows(), c.selected_rows);
    // The menu is asked for at cell (0,0) with the current selection.
    EXPECT_EQ(labels_of(fixture.table->context_menu_items(0, 0, Table_position::cell, selection)), c.labels);
  }
}

// Answers the context menu once it is up: a screenshot, then the keys.
class Menu_answer {
public:
  // Polling starts at construction every 0.02 seconds; the destructor removes the timeout so no
  // callback reaches a destroyed object.
  Menu_answer(std::string screenshot, std::vector<int> keys) : screenshot_(std::move(screenshot)), keys_(std::move(keys)) {
    Fl::add_timeout(0.02, poll, this);
  }
  ~Menu_answer() { Fl::remove_timeout(poll, this); }
  bool answered() const { return answered_; }

private:
  // While Fl::grab() has no shown window the timeout rearms. Once the menu is up, it marks the
  // answer, takes the screenshot if one is named and sends the keys, and it does not rearm, so it
  // answers once.
  static void poll(void* data) {
    auto* answer = static_cast<Menu_answer*>(data);
    Fl_Window* menu = Fl::grab();
    if (!menu || !menu->shown()) {
      Fl::repeat_timeout(0.02, poll, data);
      return;
    }
    answer->answered_ = true;
    if (!answer->screenshot_.empty()) testing::save_screenshot(*menu, answer->screenshot_);
    for (const int key : answer->keys_) testing::press_key(*menu, key);
  }

  std::string screenshot_;
  std::vector<int> keys_;
  bool answered_ = false;
};

TEST_F(Expanding_input_table_test, a_right_click_keeps_a_selection_it_falls_in_and_runs_the_chosen_entry) {
  testing::Table_window fixture(Style::expanding, 3);
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  table.cursor_to(0, 0);
  table.cursor_to(1, 1);
  table.extend_selection_to_start();
  {
    // Escape closes the menu without running an entry.
    const Menu_answer answer("table_context_menu", {FL_Escape});
    // Row 1 lies in the two-row selection, so the right click keeps the selection.
    table.click_cell(1, 0, FL_RIGHT_MOUSE);
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_EQ(table.internal_get_selection().rows(), 2);

  // Outside the selection the cursor moves first; the second entry removes its row.
  {
    const Menu_answer answer("", {FL_Down, FL_Down, FL_Enter});
    // Cell (2,2) is outside the selection, so the cursor moves to row 2, and that is the row
    // removed.
    table.click_cell(2, 2, FL_RIGHT_MOUSE);
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_EQ(fixture.plain_rows(), (Rows{{"linje 1", "100,00", "saldo"}, {"linje 2", "200,00", "saldo"}}));
}

TEST(Expanding_input_table_death_test, an_unknown_style_or_a_new_column_count_ends_the_program) {
  // The threadsafe style runs each death statement in a fresh run of the test binary, so each
  // block prepares the user interface itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The constructor does not know a style cast from 5, and it exits with code 1 and this message.
  EXPECT_EXIT(
      {
        testing::prepare_user_interface();
        Fl_Window window(100, 100);
        Expanding_input_table table(0, 0, 100, 100, 2, static_cast<Style>(5));
      },
      ::testing::ExitedWithCode(1), "Ukendt Style i Expanding_input_table");
  // Changing the column count after construction fails the precondition in cols and exits with
  // code 1.
  EXPECT_EXIT(
      {
        testing::prepare_user_interface();
        Fl_Window window(100, 100);
        Expanding_input_table table(0, 0, 100, 100, 2, Style::expanding);
        table.cols(3);
      },
      ::testing::ExitedWithCode(1), "Fejl detekteret i cols: indgangsbetingelse ikke opfyldt:\nfalse");
}

}  // namespace
}  // namespace valnor
