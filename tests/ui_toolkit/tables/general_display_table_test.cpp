#include "ui_toolkit/tables/general_display_table.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace valnor {
namespace {

using Style = Expanding_input_table::Style;
using General_display_table_test = testing::Gui_test;

// Rows computed when asked, like a journal's: "post n" and n's amount; it remembers which
// rows it was asked for.
class Counted_rows : public Row_source {
public:
  explicit Counted_rows(int rows) : rows_(rows) {}

  int row_count() const override { return rows_; }
  int column_count() const override { return 2; }
  Source_cell cell(int row, int column) const override {
    asked.insert(row);
    if (column == 0) return {"post " + std::to_string(row + 1)};
    return {std::to_string(row + 1) + ",00", Cell_alignment::right};
  }
  // As a journal names them, without computing a cell.
  std::string widest_text(int column) const override {
    return column == 0 ? "" : std::to_string(rows_) + ",00";
  }
  std::string widest_drawn_text(int column, Text_measure&) const override {
    return column == 0 ? "post " + std::to_string(rows_) : "";
  }

  mutable std::set<int> asked;

private:
  int rows_;
};

struct Display_window {
  explicit Display_window(int columns = 2) : window(600, 400) {
    table = new General_display_table(0, 0, window.w(), window.h(), columns, Style::single_row);
    table->col_header(1);
    window.end();
    table->set_column_data(0, "", "tekst", FL_ALIGN_LEFT, -20, nullptr);
    if (columns > 1) table->set_column_data(1, "", "beløb", FL_ALIGN_RIGHT, 13, nullptr);
  }
  Fl_Window window;
  General_display_table* table = nullptr;
};

TEST_F(General_display_table_test, a_million_rows_show_at_once_and_only_the_drawn_ones_are_computed) {
  Counted_rows rows(1'000'000);
  Display_window fixture;
  fixture.table->show_rows(&rows);
  testing::show_and_wait(fixture.window);
  EXPECT_EQ(fixture.table->number_rows(), 1'000'000);
  EXPECT_EQ(fixture.table->rows(), 1'000'000);
  EXPECT_LT(rows.asked.size(), 100u) << "a screenful is asked for, not the table";

  // The user goes to the end: the last row is there, and drawing it asks for a screenful more.
  rows.asked.clear();
  fixture.table->take_focus();
  testing::press_key(fixture.window, FL_End, FL_CTRL);
  testing::read_pixels(*fixture.table);
  EXPECT_EQ(fixture.table->cursor_position().row, 999'999);
  EXPECT_TRUE(rows.asked.count(999'999));
  EXPECT_LT(rows.asked.size(), 100u);
  EXPECT_EQ(fixture.table->get_plain_text(999'999, 0), "post 1000000");
  testing::save_screenshot(fixture.window, "general_display_table_million_rows");
}

TEST_F(General_display_table_test, copying_and_the_cells_read_the_source) {
  Counted_rows rows(3);
  Display_window fixture;
  fixture.table->show_rows(&rows);
  EXPECT_EQ(fixture.table->table_as_text(),
            "\"tekst\"\t\"beløb\"\n\"post 1\"\t\"1,00\"\n\"post 2\"\t\"2,00\"\n\"post 3\"\t\"3,00\"\n");
  const Display_element cell = fixture.table->get_display_data(1, 1, false);
  EXPECT_TRUE(cell.valid());
  EXPECT_EQ(cell.display_text(), "2,00");
}

TEST_F(General_display_table_test, fewer_rows_keep_the_cursor_within_them_and_none_show_nothing) {
  Counted_rows many(10);
  Counted_rows few(4);
  Display_window fixture;
  fixture.table->show_rows(&many);
  fixture.table->cursor_to(8, 0);
  fixture.table->rows_changed();
  EXPECT_EQ(fixture.table->cursor_position().row, 8);
  fixture.table->show_rows(&few);
  EXPECT_EQ(fixture.table->cursor_position().row, 0);
  fixture.table->cursor_to(3, 0);
  fixture.table->show_rows(nullptr);
  EXPECT_EQ(fixture.table->number_rows(), 0);
  EXPECT_EQ(fixture.table->rows(), 0);
}

// One row of each role, one column.
class Role_rows : public Row_source {
public:
  int row_count() const override { return static_cast<int>(roles.size()); }
  int column_count() const override { return 1; }
  Source_cell cell(int row, int) const override { return {"", Cell_alignment::left, roles[row]}; }

  std::array<Cell_role, 5> roles{Cell_role::normal, Cell_role::marked, Cell_role::inverted, Cell_role::invalid,
                                 Cell_role::heading};
};

TEST_F(General_display_table_test, each_role_is_drawn_in_its_colours_and_the_cursor_over_them) {
  Role_rows rows;
  Display_window fixture(1);
  fixture.table->show_rows(&rows);
  fixture.table->cursor_to(4, 0);
  testing::show_and_wait(fixture.window);
  const testing::Pixels pixels = testing::read_pixels(*fixture.table);
  const Ui_style& style = ui_style();
  const int row_height = fixture.table->row_height(0);
  const auto background_of = [&](int row) {
    return pixels.at(fixture.table->w() / 2, fixture.table->col_header_height() + row * row_height + row_height / 2);
  };
  EXPECT_EQ(background_of(0), style.normal_colours.background);
  EXPECT_EQ(background_of(1), style.marked_colours.background);
  EXPECT_EQ(background_of(2), style.inverted_colours.background);
  EXPECT_EQ(background_of(3), style.invalid_colours.background);
  EXPECT_EQ(background_of(4), style.sum_row_cursor_colours.background);
  fixture.table->cursor_to(0, 0);
  testing::show_and_wait(fixture.window);
  EXPECT_EQ(testing::read_pixels(*fixture.table)
                .at(fixture.table->w() / 2, fixture.table->col_header_height() + 4 * row_height + row_height / 2),
            style.sum_row_colours.background);
}

TEST_F(General_display_table_test, a_general_display_table_is_a_read_only_table) {
  Counted_rows rows(2);
  Display_window fixture;
  fixture.table->show_rows(&rows);
  EXPECT_FALSE(fixture.table->rows_editable());
  EXPECT_FALSE(fixture.table->cells_editable());
  EXPECT_FALSE(fixture.table->start_editing(0, 0, "x"));
  testing::type_into(*fixture.table, "x");
  EXPECT_EQ(fixture.table->get_plain_text(0, 0), "post 1");
}

// The columns a source names become the table's, the first as many as it has; those given an
// editor can be edited, the others not.
TEST_F(General_display_table_test, laid_out_columns_take_the_sources_headings_widths_and_editors) {
  const Source_column named[] = {
      {"bilags-", "nummer", Cell_alignment::right, 8},
      {"filnavn", "", Cell_alignment::left, -25},
      {"", "type", Cell_alignment::centre, 6},
      {"", "ikke vist", Cell_alignment::left, 4},
  };
  Fl_Window window(600, 400);
  auto* table = new Expanding_input_table(0, 0, window.w(), window.h(), 3, Style::editable_cells);
  table->col_header(1);
  const int one_line = table->col_header_height();
  Generic_input_field* const editors[] = {add_widget<Any_input_field>(0, 0, 10, 10, nullptr), nullptr, nullptr};
  lay_out_columns(*table, named, Heading_lines::as_needed, editors);
  window.end();
  table->add_rows({{"1", "bon", "pdf"}});
  testing::show_and_wait(window);

  struct Case {
    const char* heading;
    Fl_Align alignment;
    int print_width;
    bool auto_fit;
    bool edited;
  };
  const Case cases[] = {
      {"bilags-\nnummer", FL_ALIGN_RIGHT, 8, false, true},
      {"filnavn", FL_ALIGN_LEFT, 25, true, false},
      {"type", FL_ALIGN_CENTER, 6, false, false},
  };
  for (int column = 0; column < 3; ++column) {
    const Case& c = cases[column];
    SCOPED_TRACE(c.heading);
    const Column_layout& layout = table->get_column_layout(column);
    EXPECT_EQ(layout.heading, c.heading);
    EXPECT_EQ(layout.alignment, c.alignment);
    EXPECT_EQ(layout.print_width, c.print_width);
    EXPECT_EQ(layout.auto_fit, c.auto_fit);
    EXPECT_EQ(layout.pixel_width, digit_width(ui_style(), std::abs(named[column].width)));
    EXPECT_EQ(table->start_editing(0, column, "7"), c.edited);
    table->end_editing();
  }
  EXPECT_EQ(table->get_plain_text(0, 0), "7");
  EXPECT_EQ(table->get_plain_text(0, 1), "bon");
  // The two-line heading doubles the heading row; the name takes what the others leave.
  EXPECT_EQ(table->col_header_height(), 2 * one_line);
  EXPECT_GT(table->col_width(1), table->get_column_layout(1).pixel_width);
}

// Posted entries as a journal shows them: a posting stamp, which must show whole, a text and an
// account's name, which may give way, and an amount of fixed width. Each column that fits
// itself names its widest text as drawn, and the amount's column its longest amount.
class Posted_rows : public Row_source {
public:
  static const std::vector<Source_column>& columns() {
    static const std::vector<Source_column> named = {
        {"", "bogført", Cell_alignment::left, -15, true},
        {"", "tekst", Cell_alignment::left, -25},
        {"", "kontonavn", Cell_alignment::left, -11},
        {"", "beløb", Cell_alignment::right, 13},
    };
    return named;
  }

  int row_count() const override { return static_cast<int>(rows_.size()); }
  int column_count() const override { return static_cast<int>(columns().size()); }
  Source_cell cell(int row, int column) const override {
    return {rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]};
  }
  std::string widest_drawn_text(int column, Text_measure& measure) const override {
    return columns()[static_cast<std::size_t>(column)].width < 0 ? widest_drawn_cell_text(*this, column, measure) : "";
  }
  std::string widest_text(int column) const override { return column == 3 ? longest_cell_text(*this, column) : ""; }

  // More rows like the first.
  void add_many(int count) {
    for (int i = 0; i < count; ++i) rows_.push_back(rows_.front());
  }

private:
  std::vector<std::array<std::string, 4>> rows_ = {
      {"2024-12-01T08:00:00Z|bogholder|pc", "Køb af kontorartikler", "Varekøb", "149,00"},
      {"2024-12-01T08:00:00Z|bogholder|pc", "DANKORT-KØB NETTO", "Bank", "-149,00"},
      {"2024-12-01T08:00:00Z|bogholder|pc", "Husleje lager og kontor, december 2026 med varme", "Husleje", "-9,00"},
  };
};

// Where the table has room, every column shows its widest text whole and the texts share what
// is left. Where it has not, the amount's column first gives up its blank beyond its amounts
// and heading. Then the stamp still shows whole and the name takes what it needs, as it needs
// less than an equal share: only the text gives way. Where not even the headings of the text
// and the name fit beside the stamp and the amounts, each keeps its heading and its widest
// text or 25 characters, whichever is less, and the table scrolls sideways. With room again, the amount's column has its laid-out width back.
TEST_F(General_display_table_test, only_the_columns_of_free_texts_give_way_where_the_table_has_no_room) {
  const Posted_rows rows;
  // What each column needs, measured in a table of the program's style: its heading and its
  // widest text.
  std::array<int, 4> needs{};
  std::array<int, 4> headings{};
  int readable = 0;
  int amount = 0;
  int least_amount = 0;
  int frame = 0;
  {
    Fl_Window window(600, 400);
    General_display_table table(0, 0, window.w(), window.h(), 4, Style::cell_cursor);
    window.end();
    lay_out_columns(table, Posted_rows::columns(), Heading_lines::as_needed);
    for (std::size_t column = 0; column < needs.size(); ++column) {
      headings[column] = table.cell_width_for(Posted_rows::columns()[column].bottom);
      needs[column] = headings[column];
      for (int row = 0; row < rows.row_count(); ++row)
        needs[column] = std::max(needs[column], table.cell_width_for(rows.cell(row, static_cast<int>(column)).text));
    }
    amount = table.col_width(3);
    least_amount = needs[3];
    readable = table.cell_width_for(std::string(25, '0'));
    frame = Fl::box_dw(table.box());
  }
  ASSERT_GT(needs[1], needs[2]) << "the text is the widest of the free texts";
  const int blank = amount - least_amount;
  const int short_by = 20;
  ASSERT_GT(blank, short_by) << "the amount's column is laid out wider than its amounts";
  const int all = needs[0] + needs[1] + needs[2] + amount;
  struct Case {
    const char* what;
    int inner_width;
    std::array<int, 4> widths;  // the stamp, the text, the name and the amount
  };
  const Case cases[] = {
      {"room for all, 100 pixels over", all + 100, {needs[0], needs[1] + 50, needs[2] + 50, amount}},
      {"the amount gives up some blank", all - short_by, {needs[0], needs[1], needs[2], amount - short_by}},
      {"the text gives way", all - blank - short_by, {needs[0], needs[1] - short_by, needs[2], least_amount}},
      {"the table scrolls, the texts whole or 25 characters wide", needs[0] + least_amount + 10,
       {needs[0], std::max(headings[1], std::min(needs[1], readable)),
        std::max(headings[2], std::min(needs[2], readable)), least_amount}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fl_Window window(c.inner_width + frame, 400);
    General_display_table table(0, 0, window.w(), window.h(), 4, Style::cell_cursor);
    window.end();
    lay_out_columns(table, Posted_rows::columns(), Heading_lines::as_needed);
    table.show_rows(&rows);
    const auto widths = [&] {
      return std::array<int, 4>{table.col_width(0), table.col_width(1), table.col_width(2), table.col_width(3)};
    };
    EXPECT_EQ(widths(), c.widths);
    // The window made wide enough again.
    window.size(all + 100 + frame, window.h());
    table.size(window.w(), table.h());
    EXPECT_EQ(widths(), cases[0].widths);
  }
}

// A column the user drags keeps its width while the table lives: when the window is made
// smaller, when a vertical scroll bar comes with more rows, and when the cursor goes to a row.
// The text that fits itself takes what the dragged column leaves.
TEST_F(General_display_table_test, a_dragged_column_keeps_its_width) {
  Posted_rows rows;
  Fl_Window window(1200, 300);
  General_display_table table(0, 0, window.w(), window.h(), 4, Style::cell_cursor);
  window.end();
  table.col_header(1);
  lay_out_columns(table, Posted_rows::columns(), Heading_lines::as_needed);
  table.col_resize(1);
  table.show_rows(&rows);
  testing::show_and_wait(window);
  const int laid_out = table.col_width(3);
  const int text = table.col_width(1);
  // The border after the name, between the name and the amount, dragged 60 pixels right.
  int border = Fl::box_dx(table.box());
  for (int column = 0; column <= 2; ++column) border += table.col_width(column);
  const int name = table.col_width(2);
  testing::drag_mouse(table, border - 1, table.col_header_height() / 2, border + 59, table.col_header_height() / 2);
  ASSERT_EQ(table.col_width(2), name + 60) << "the drag did not reach the border";
  const auto expect_kept = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(table.col_width(2), name + 60);
  };
  expect_kept("the drag");
  EXPECT_EQ(table.col_width(3), laid_out);
  // What the two shared out may have left a pixel over.
  EXPECT_NEAR(table.col_width(1), text - 60, 1) << "the text takes what the name leaves";

  window.size(800, window.h());
  expect_kept("a smaller window");
  rows.add_many(40);
  table.rows_changed();
  testing::show_and_wait(window);
  expect_kept("a vertical scroll bar");
  table.go_to_row(30);
  expect_kept("go_to_row");
  testing::save_screenshot(window, "general_display_table_dragged_column");

  // A table built anew lays its columns out again.
  General_display_table again(0, 0, window.w(), window.h(), 4, Style::cell_cursor);
  lay_out_columns(again, Posted_rows::columns(), Heading_lines::as_needed);
  again.show_rows(&rows);
  EXPECT_LT(again.col_width(2), name + 60);
}

}  // namespace
}  // namespace valnor
