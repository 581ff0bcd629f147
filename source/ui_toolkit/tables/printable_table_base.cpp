/*
 * Holds a table's content apart from the widget. It is either a grid of Display_element cells in
 * one row-major vector with its own row count, or a borrowed Row_source that is asked for one cell
 * at a time. Every change to the grid requires that no source is set, and each change sets the
 * changed flag, which the widget reads and clears. Cells are built from text through the column's
 * editor, which gives the check and the normalised, plain and display forms. Column layouts hold
 * each column's headings, alignment, width and editor.
 */
#include "ui_toolkit/tables/printable_table_base.h"

#include "core/checks.h"
#include "ui_toolkit/fields/generic_input_field.h"
#include "ui_toolkit/style/ui_style.h"

#include <gsl/narrow>

#include <cstdlib>
#include <exception>

namespace valnor {

Printable_table_base::Printable_table_base(int columns)
    : number_columns_(columns), column_layouts_(gsl::narrow<std::size_t>(columns)) {}

Printable_table_base::~Printable_table_base() = default;

Display_element Printable_table_base::get_display_data(int row, int column, bool) const {
  check_precondition(0 <= row && row < number_rows() && 0 <= column && column < number_columns_, "get_display_data",
                     "0 <= r && r < number_rows && 0 <= c && c < number_columns");
  // Only the source's text is asked for, and it is returned as a valid cell in all its forms.
  if (row_source_) return Display_element(true, row_source_->cell(row, column).text);
  return stored_element(row, column);
}

void Printable_table_base::set_display_data(int row, int column, const Display_element& element) {
  check_precondition(!row_source_, "set_display_data", "!row_source");
  check_precondition(0 <= column && column < number_columns_ && 0 <= row && row < number_rows_, "set_display_data",
                     "0 <= c && c < number_columns && 0 <= r && r < number_rows");
  // Row-major: in a grid of 3 columns, row 2, column 1 is element 2*3+1 = 7.
  display_data_[static_cast<std::size_t>(row) * number_columns_ + column] = element;
  redraw_cell(row, column);
  changed_ = true;
}

int Printable_table_base::set_column_data(int column, const std::string& top, const std::string& bottom,
                                          Fl_Align alignment, int width, Generic_input_field* editor,
                                          int display_width) {
  check_precondition(0 <= column && column < number_columns_, "set_column_data",
                     "0 <= column && column < columns()");
  // The characters for digit_width are display_width when it is nonzero, else width, with the sign
  // dropped. Width -12 with display_width 0 gives 12, and the signed width still goes into the
  // layout.
  const int characters = std::abs(display_width != 0 ? display_width : width);
  column_layouts_[column] =
      make_column_layout(top, bottom, alignment, width, editor, digit_width(ui_style(), characters));
  return column;
}

void Printable_table_base::set_texts_whole(int column) {
  check_precondition(0 <= column && column < number_columns_, "set_texts_whole", "0 <= column && column < columns()");
  column_layouts_[static_cast<std::size_t>(column)].whole_texts = true;
}

// Nothing to redraw at this level; set_display_data calls it so that an override in the widget can
// repaint the cell.
void Printable_table_base::redraw_cell(int, int) {}

const Column_layout& Printable_table_base::get_column_layout(int column) const {
  check_precondition(0 <= column && column < gsl::narrow<int>(column_layouts_.size()), "get_column_layout",
                     "0 <= c && c < gsl::narrow<gsl::index>(column_layouts.size())");
  return column_layouts_[column];
}

Display_element Printable_table_base::build_display_element(int column, const std::string& text) const {
  check_precondition(0 <= column && column < number_columns_, "make_display_element",
                     "0 <= column && column < number_columns");
  const Generic_input_field* editor = column_layouts_[column].editor;
  // Without an editor the raw text is valid and serves as every form.
  if (!editor) return Display_element(true, text);
  // Each of the editor's four calls gets the raw text, not the normalised one.
  return Display_element(editor->check(text), editor->normalise(text), editor->to_plain(text),
                         editor->to_display(text));
}

Display_element Printable_table_base::make_display_element(int column, const std::string& text) const {
  try {
    return build_display_element(column, text);
  } catch (const std::exception& error) {
    // The editor's exception goes to report_internal_error, which ends the program, so there is no
    // return after it.
    report_internal_error("Printable_table_base::make_display_element", std::string_view(error.what()));
  }
}

Display_element Printable_table_base::make_unchecked_display_element(int column, const std::string& text) const {
  try {
    const Display_element checked = build_display_element(column, text);
    // Rebuilt with the check forced to false and the three forms kept, so even text the editor
    // accepts comes back invalid.
    return Display_element(false, checked.normalised_text(), checked.plain_text(), checked.display_text());
  } catch (const std::exception& error) {
    report_internal_error("Printable_table_base::make_display_element", std::string_view(error.what()));
  }
}

void Printable_table_base::set_display_text(int row, int column, const std::string& text) {
  set_display_data(row, column, make_display_element(column, text));
}

std::string Printable_table_base::get_display_text(int row, int column) const {
  return get_display_data(row, column, true).normalised_text();
}

std::string Printable_table_base::get_plain_text(int row, int column) const {
  return get_display_data(row, column, false).plain_text();
}

bool Printable_table_base::row_is_blank(int row) const {
  check_precondition(0 <= row && row < number_rows(), "row_is_blank", "0 <= r && r < rows()");
  // A row is blank when every column's element is empty; with no columns the loop never runs and
  // the row counts as blank.
  for (int column = 0; column < number_columns_; ++column)
    if (!get_display_data(row, column, false).empty()) return false;
  return true;
}

bool Printable_table_base::all_rows_above_are_nonblank(int row) const {
  check_precondition(0 <= row && row < number_rows(), "all_rows_above_are_nonblank",
                     "0 <= thisrow && thisrow < rows()");
  // Stops at the first blank row above; row 0 has none above and gives true. Each row above is
  // scanned across every column.
  for (int above = 0; above < row; ++above)
    if (row_is_blank(above)) return false;
  return true;
}

bool Printable_table_base::all_rows_below_are_blank(int row) const {
  check_precondition(0 <= row && row < number_rows(), "all_rows_below_are_blank",
                     "0 <= thisrow && thisrow < rows()");
  // The last row has nothing below it and gives true.
  for (int below = row + 1; below < number_rows(); ++below)
    if (!row_is_blank(below)) return false;
  return true;
}

void Printable_table_base::add_print_heading(const std::string& text) { print_heading_lines_.push_back(text); }

void Printable_table_base::draw_rows_from(const Row_source* source) {
  check_precondition(!source || source->column_count() == number_columns_, "draw_rows_from",
                     "source->column_count() == number_columns");
  // The stored cells go even when the source is null, so switching back leaves an empty grid.
  // While a source is set, number_rows() reads the source's count instead of number_rows_.
  display_data_.clear();
  number_rows_ = 0;
  row_source_ = source;
  changed_ = true;
}

void Printable_table_base::resize_display_data(int rows) {
  check_precondition(!row_source_, "rows", "!row_source");
  check_precondition(rows >= 0, "rows", "n >= 0");
  // Shrinking drops the trailing rows' cells, and growing appends default-constructed, cleared
  // cells.
  display_data_.resize(static_cast<std::size_t>(rows) * number_columns_);
  number_rows_ = rows;
  changed_ = true;
}

void Printable_table_base::erase_display_rows(int first, int end) {
  check_precondition(!row_source_, "erase_display_rows", "!row_source");
  const auto begin = display_data_.begin();
  // The caller keeps 0 <= first <= end <= number_rows(). With 4 columns, first 1 and end 3 erase
  // elements 4 to 11.
  display_data_.erase(begin + static_cast<std::ptrdiff_t>(first) * number_columns_,
                      begin + static_cast<std::ptrdiff_t>(end) * number_columns_);
  number_rows_ -= end - first;
  changed_ = true;
}

void Printable_table_base::insert_display_row(int row) {
  check_precondition(!row_source_, "insert_display_row", "!row_source");
  // A full row of default cells goes in at row times the column count; a row equal to
  // number_rows() appends.
  display_data_.insert(display_data_.begin() + static_cast<std::ptrdiff_t>(row) * number_columns_,
                       static_cast<std::size_t>(number_columns_), Display_element());
  ++number_rows_;
  changed_ = true;
}

}  // namespace valnor
