#pragma once
// The content of a table: a grid of prepared cells, row after row in one vector, or the rows
// of a row source that headless code computes; the layout of each column, and the lines that
// head its printout. Expanding_input_table is the widget that shows it.

#include "core/row_source.h"
#include "ui_toolkit/tables/column_layout.h"
#include "ui_toolkit/tables/display_element.h"

#include <string>
#include <vector>

namespace valnor {

class Text_printer;

class Printable_table_base {
public:
  // The column count is fixed here; every column starts with a layout that was never set.
  explicit Printable_table_base(int columns);
  virtual ~Printable_table_base();
  Printable_table_base(const Printable_table_base&) = delete;
  Printable_table_base& operator=(const Printable_table_base&) = delete;

  // The stored cell, or the source's as a valid cell in all three forms; an index outside the
  // rows is a broken contract.
  virtual Display_element get_display_data(int row, int column, bool stored_only) const;
  // Asks for a printer or a PDF file (the print dialogue) and prints the table, the closing
  // text after its last row. The lines are the style's width, or wider where a fixed column
  // must widen to print what it holds whole. Failures are shown in the box "Fejl ved udskrift".
  virtual void print() const;
  virtual void print(const std::string& closing_text) const;
  // Lays the table out in lines of the printer's width under the print headings and the
  // column headings on every page, a fixed column as wide as its longest text; a printer that
  // is not in a good state gets nothing.
  virtual void write_to_printer(Text_printer& printer, const std::string& closing_text) const;
  // Stores a copy, redraws the cell and marks the table changed. An index outside the grid,
  // or a table drawing from a row source, is a broken contract.
  virtual void set_display_data(int row, int column, const Display_element& element);
  // Gives the column its heading (top part over bottom part), alignment, width in characters
  // on paper and, unless display_width is not 0, on screen, and its editor (not owned, null
  // for none). A negative width makes the column fit itself to the room left. Returns the
  // column.
  virtual int set_column_data(int column, const std::string& top, const std::string& bottom, Fl_Align alignment,
                              int width, Generic_input_field* editor, int display_width = 0);
  virtual void redraw_cell(int row, int column);

  int number_rows() const { return row_source_ ? row_source_->row_count() : number_rows_; }
  int number_columns() const { return number_columns_; }
  const Column_layout& get_column_layout(int column) const;

  // The cell the column's editor makes of the text: its check, normalised, plain and display
  // forms. Without an editor the text is valid and all three forms. An editor that throws is
  // an internal error, which ends the program.
  Display_element make_display_element(int column, const std::string& text) const;
  // The same without the check: never valid, so a non-empty cell shows in the error colour.
  Display_element make_unchecked_display_element(int column, const std::string& text) const;

  // Stores what the column's editor makes of the text.
  void set_display_text(int row, int column, const std::string& text);
  // The stored normalised text; the text of an editor at work is not looked at.
  std::string get_display_text(int row, int column) const;
  // The plain text, with an editor's text for the cell being edited.
  std::string get_plain_text(int row, int column) const;

  // Every cell's normalised text, an editor's text included, is empty (also for a table
  // without columns).
  bool row_is_blank(int row) const;
  bool all_rows_above_are_nonblank(int row) const;
  bool all_rows_below_are_blank(int row) const;

  // Set by every change of the cells; the table clears it after telling the derived class.
  bool content_changed() const { return changed_; }
  void set_content_changed(bool changed) { changed_ = changed; }

  // The column fits itself and its texts show and print whole.
  void set_texts_whole(int column);

  // A line over the column headings on every printed page.
  void add_print_heading(const std::string& text);
  void clear_print_headings() { print_heading_lines_.clear(); }

protected:
  // As make_display_element, but what the editor throws reaches the caller.
  Display_element build_display_element(int column, const std::string& text) const;
  const Display_element& stored_element(int row, int column) const {
    return display_data_[static_cast<std::size_t>(row) * number_columns_ + column];
  }

  // From now on the rows are the source's, which must outlive the table or the next call, and
  // have as many columns; the grid is emptied. Null: the grid again, empty.
  void draw_rows_from(const Row_source* source);
  const Row_source* row_source() const { return row_source_; }

  // The grid gets the number of rows; new rows are cleared cells.
  void resize_display_data(int rows);
  // Rows [first, end) go; the rows below move up.
  void erase_display_rows(int first, int end);
  // A row of cleared cells comes before the row; that row and those below it move down.
  void insert_display_row(int row);

private:
  // The most characters of each column's texts, its heading's included: what the row source
  // names of it, or, in a table of its own cells, each cell's.
  std::vector<int> widest_print_texts() const;
  // The characters of the column's longest plain text, every cell asked.
  std::size_t longest_cell_text(int column) const;
  // The layout and the rows in lines of the printer's width, the columns widened to the texts.
  void print_rows(Text_printer& printer, const std::vector<int>& widest, const std::string& closing_text) const;

  bool changed_ = false;
  const Row_source* row_source_ = nullptr;
  int number_rows_ = 0;
  int number_columns_;
  std::vector<Column_layout> column_layouts_;
  std::vector<Display_element> display_data_;
  std::vector<std::string> print_heading_lines_;
};

}  // namespace valnor
