#pragma once
// A table as the views make one, in a window of its own: a text column and an amount column
// with editors, and a balance column without one, which only the program writes.

#include "core/money.h"
#include "gui_support/gestures.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/tables/expanding_input_table.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl_Window.H>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace valnor::testing {

// Counts what the table tells the derived class.
class Recording_table : public Expanding_input_table {
public:
  using Expanding_input_table::Expanding_input_table;

  void cell_changed(int row, int column) override { changed_cells.emplace_back(row, column); }
  void data_changed() override { ++data_changes; }
  void cursor_moved(int row, int column) override { cursor_moves.emplace_back(row, column); }
  void files_dropped(const std::vector<std::filesystem::path>& paths) override { dropped.push_back(paths); }

  // The cell's rectangle relative to the table, for clicks.
  std::array<int, 4> cell_rectangle(int row, int column) {
    std::array<int, 4> r{};
    find_cell(CONTEXT_CELL, row, column, r[0], r[1], r[2], r[3]);
    r[0] -= x();
    r[1] -= y();
    return r;
  }
  void click_cell(int row, int column, int button = FL_LEFT_MOUSE, bool double_click = false) {
    const std::array<int, 4> r = cell_rectangle(row, column);
    click_at(*this, r[0] + r[2] / 2, r[1] + r[3] / 2, button, double_click);
  }
  // The cursor (FLTK's moving corner) and the anchor.
  std::pair<int, int> cursor() const { return {cursor_row(), cursor_column()}; }

  std::vector<std::pair<int, int>> changed_cells;
  int data_changes = 0;
  std::vector<std::pair<int, int>> cursor_moves;
  std::vector<std::vector<std::filesystem::path>> dropped;
};

struct Table_window {
  explicit Table_window(Expanding_input_table::Style style, int rows = 3)
      : window(ui_style().dialogue_width, ui_style().dialogue_height) {
    const Ui_style& look = ui_style();
    Place place;
    table = create<Recording_table>(&place, window.w() - 2 * look.margin_x, window.h() - 2 * look.margin_y, 3, style);
    text = add_widget<Any_input_field>(0, 0, 10, 10, nullptr);
    amount = add_widget<Interpreted_input_field<Money>>(0, 0, 10, 10, nullptr);
    table->col_header(1);
    table->row_header(1);
    table->set_column_data(0, "", "tekst", FL_ALIGN_LEFT, -25, text);
    table->set_column_data(1, "", "beløb", FL_ALIGN_RIGHT, longest_amount_chars(), amount);
    table->set_column_data(2, "", "saldo", FL_ALIGN_RIGHT, longest_amount_chars() + 1, nullptr);
    window.end();
    window.resizable(table);
    for (int row = 0; row < rows; ++row)
      table->add_row({"linje " + std::to_string(row + 1), std::to_string(row + 1) + "00,00", "saldo"});
    table->set_content_changed(false);
  }

  // Rows of plain texts, as the table holds them.
  std::vector<std::vector<std::string>> plain_rows() const {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < table->number_rows(); ++row) {
      rows.emplace_back();
      for (int column = 0; column < table->number_columns(); ++column)
        rows.back().push_back(table->get_plain_text(row, column));
    }
    return rows;
  }

  Fl_Window window;
  Recording_table* table = nullptr;
  Any_input_field* text = nullptr;
  Interpreted_input_field<Money>* amount = nullptr;
};

}  // namespace valnor::testing
