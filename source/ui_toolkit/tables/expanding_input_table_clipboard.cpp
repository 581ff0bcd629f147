// The table's exchange with other programs: the clipboard and files dropped on it.

#include "ui_toolkit/tables/expanding_input_table.h"

#include "core/logging.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dispatch/deferred_calls.h"
#include "ui_toolkit/tables/clipboard_text.h"
#include "ui_toolkit/tables/dropped_files.h"

#include <FL/Fl.H>
#include <gsl/narrow>

#include <algorithm>
#include <exception>
#include <map>
#include <sstream>
#include <stdexcept>

namespace valnor {

namespace {

void write_rows(const Printable_table_base& table, const Table_selection& block, csv::writer& writer) {
  csv::Row row;
  for (int r = block.row_begin; r < block.row_end; ++r) {
    row.clear();
    for (int c = block.column_begin; c < block.column_end; ++c)
      row.push_back(table.get_display_data(r, c, false).plain_text());
    writer.write_row(row);
  }
}

void copy_to_clipboard(const std::string& text) {
  // Both X selections: the clipboard for ctrl+v elsewhere, the primary for the middle button.
  Fl::copy(text.data(), gsl::narrow<int>(text.size()), 2);
}

// A cell the paste will write, made before anything is written.
struct Pasted_cell {
  int row;
  int column;
  Display_element element;
};

}  // namespace

std::string Expanding_input_table::selection_as_text() const {
  std::ostringstream text;
  csv::writer writer(text, clipboard_csv);
  write_rows(*this, internal_get_selection(), writer);
  return text.str();
}

std::string Expanding_input_table::table_as_text() const {
  std::ostringstream text;
  csv::Row headings;
  for (int column = 0; column < number_columns(); ++column)
    headings.push_back(get_column_layout(column).one_line_heading);
  csv::writer writer(text, headings, clipboard_csv);
  Table_selection all;
  all.row_end = number_rows();
  all.column_end = number_columns();
  write_rows(*this, all, writer);
  return text.str();
}

void Expanding_input_table::copy_selection() const { copy_to_clipboard(selection_as_text()); }

void Expanding_input_table::copy_all() const { copy_to_clipboard(table_as_text()); }

void Expanding_input_table::request_paste() { Fl::paste(*this, 1, Fl::clipboard_plain_text); }

// Every cell is made by its column's editor before the first is stored, so a paste that
// fails changes nothing. Columns without an editor are never written: they are the table's
// own, not the user's.
void Expanding_input_table::paste_text(const std::string& text) {
  if (text.empty()) return;
  try {
    const std::vector<csv::Row> pasted = read_clipboard_text(text);
    const int n = static_cast<int>(pasted.size());
    int m = 0;
    for (const csv::Row& row : pasted) m = std::max(m, static_cast<int>(row.size()));
    const Table_selection s = internal_get_selection();
    std::vector<Pasted_cell> cells;
    int rows_needed = number_rows();
    if (n > 1 || m > 1) {
      const bool from_one_cell = s.rows() == 1 && s.columns() == 1 &&
                                 (s.row_begin + n - 1 < number_rows() || appends_rows_) &&
                                 s.column_begin + m - 1 < number_columns();
      const bool onto_selection = n == s.rows() && m == s.columns();
      if (!from_one_cell && !onto_selection) throw std::runtime_error("Dimensioner passer ikke sammen");
      for (int g = 0; g < n; ++g) {
        const int row = s.row_begin + g;
        for (int j = 0; j < static_cast<int>(pasted[g].size()); ++j) {
          const int column = s.column_begin + j;
          if (column >= number_columns() || (row >= number_rows() && !appends_rows_)) continue;
          if (get_column_layout(column).editor)
            cells.push_back({row, column, build_display_element(column, pasted[g][j])});
        }
      }
      rows_needed = std::max(rows_needed, s.row_begin + n);
    } else {
      if (pasted.empty() || pasted.front().empty()) return;
      std::map<int, Display_element> made;
      for (int column = s.column_begin; column < s.column_end; ++column)
        if (get_column_layout(column).editor) made[column] = build_display_element(column, pasted.front().front());
      for (int row = s.row_begin; row < s.row_end; ++row)
        for (const auto& [column, element] : made) cells.push_back({row, column, element});
    }
    if (rows_needed > number_rows()) rows(rows_needed);
    if (n > 1 || m > 1) cursor_to(s.row_begin, s.column_begin);
    for (const Pasted_cell& cell : cells) set_display_data(cell.row, cell.column, cell.element);
    if (!cells.empty()) cells_filled();
  } catch (const std::exception& error) {
    logging::log_error() << "Expanding_table::paste exception " << error.what();
    show_error("Sæt ind mislykkedes", error.what());
  }
  set_content_changed(true);
}

void Expanding_input_table::received_file_drop() {
  logging::log_debug() << "received_file_drop";
  const Dropped_files dropped =
      read_dropped_files(std::string_view(Fl::event_text(), static_cast<std::size_t>(Fl::event_length())));
  files_dropped(dropped.paths);
  // After the drop has ended, so the file manager is not kept waiting while the box is up.
  if (!dropped.skipped.empty())
    dispatch_later([message = skipped_files_message(dropped.skipped)] {
      show_information("Filer sprunget over", message);
    });
}

}  // namespace valnor
