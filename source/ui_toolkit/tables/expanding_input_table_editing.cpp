// The cursor, the selection, cell editing and the row operations of the table.

#include "ui_toolkit/tables/expanding_input_table.h"

#include "core/checks.h"
#include "core/logging.h"
#include "ui_toolkit/fields/generic_input_field.h"

#include <FL/Fl.H>
#include <FL/Fl_Input_.H>

#include <algorithm>
#include <exception>

namespace valnor {

namespace {

// One side of the selection: begin and end (exclusive) of the span between the two corners,
// clamped to a count of rows or columns.
std::pair<int, int> clamped_span(int a, int b, int count) {
  // The span between two corners as [begin, end), clamped to count; for example, corners 5 and 2
  // over 4 rows give {2, 4}, corners 7 and 9 over 4 rows collapse to the last row {3, 4}, and
  // corners -1 and -1 give the empty span {0, 0}.
  int begin = std::min(a, b);
  if (begin < 0 || count == 0) begin = 0;
  if (count > 0 && begin >= count) begin = count - 1;
  const int last = std::max(a, b);
  const int end = last >= begin ? std::min(last + 1, count) : begin;
  return {begin, end};
}

// Unlike clamped_span, a corner outside the table goes to 0 rather than to the nearest edge: 7
// over 4 rows gives 0.
int clamped_corner(int value, int count) { return value < 0 || value >= count ? 0 : value; }

// The table whose editor has the keys routed past it, and the dispatch that was there before.
Expanding_input_table* table_being_edited = nullptr;
// Shared by every table, so only one table routes keys at a time.
Fl_Event_Dispatch dispatch_before_editing = nullptr;

}  // namespace

// A text input keeps the keys that move between cells (it moves its text cursor by them, or
// does nothing), and its group gives Tab to the next widget inside the editor. So while a cell
// is edited, FLTK's dispatch hands those keys to the table first.
int Expanding_input_table::dispatch_while_editing(int event, Fl_Window* window) {
  // Read before the key is handled, because an edit that the key ends calls
  // route_keys_while_editing(false), which clears the saved dispatch.
  const Fl_Event_Dispatch next = dispatch_before_editing;
  if (event == FL_KEYBOARD && table_being_edited && table_being_edited->editor_keeps_key()) {
    Expanding_input_table* table = table_being_edited;
    // The key goes through the table's own handler as though the table had the focus.
    const int handled = table->handle(FL_KEYBOARD);
    // An edit that the key ended gave the focus to the table, which must not get it twice.
    if (handled || !table->is_editing()) return 1;
  }
  // With no dispatch installed before editing began, FLTK's own event handling takes the event.
  return next ? next(event, window) : Fl::handle_(event, window);
}

bool Expanding_input_table::editor_keeps_key() const {
  // Only keys that reach the open editor are taken; keys with Alt or Meta pass on untouched.
  if (!current_input_field_ || !current_input_field_->contains(Fl::focus())) return false;
  const int state = Fl::event_state();
  if (state & (FL_ALT | FL_META)) return false;
  const int key = Fl::event_key();
  switch (key) {
    case FL_Tab:
    case FL_Up:
    case FL_Down:
    case FL_Page_Up:
    case FL_Page_Down:
      return true;
    case FL_Home:
    case FL_End:
      return (state & FL_CTRL) != 0;
    case FL_Left:
    case FL_Right: {
      // Inside the text the arrows move the text cursor; at its end they leave the cell.
      const auto* input = dynamic_cast<const Fl_Input_*>(Fl::focus());
      if (!input) return false;
      const int end = key == FL_Left ? 0 : input->size();
      // Left leaves the cell only at position 0 and Right only at the end, with no text marked;
      // with text marked the mark differs from the position and the arrow stays in the text.
      return input->position() == end && input->mark() == end;
    }
    default:
      return false;
  }
}

void Expanding_input_table::route_keys_while_editing(bool route) {
  // The dispatch is saved and replaced only when no table was routing, so a second table taking
  // over keeps the dispatch that was there before the first.
  if (route && table_being_edited != this) {
    if (!table_being_edited) {
      dispatch_before_editing = Fl::event_dispatch();
      Fl::event_dispatch(dispatch_while_editing);
    }
    table_being_edited = this;
  } else if (!route && table_being_edited == this) {
    table_being_edited = nullptr;
    // The saved dispatch is put back only while ours is still installed, so one that was set since
    // is left in place.
    if (Fl::event_dispatch() == dispatch_while_editing) Fl::event_dispatch(dispatch_before_editing);
    dispatch_before_editing = nullptr;
  }
}

Table_selection Expanding_input_table::internal_get_selection() const {
  const int rows = number_rows();
  const int columns = number_columns();
  Table_selection s;
  // current_row and current_col are FLTK's anchor, and select_row and select_col its moving
  // corner.
  std::tie(s.row_begin, s.row_end) = clamped_span(current_row, select_row, rows);
  std::tie(s.column_begin, s.column_end) = clamped_span(current_col, select_col, columns);
  s.anchor_row = clamped_corner(current_row, rows);
  s.anchor_column = clamped_corner(current_col, columns);
  s.cursor_row = clamped_corner(select_row, rows);
  s.cursor_column = clamped_corner(select_col, columns);
  constexpr const char* where = "internal_get_selection";
  check_postcondition(0 <= s.row_begin && s.row_begin <= s.row_end && s.row_end <= rows, where,
                      "0 <= row_begin && row_begin <= row_end && row_end <= rows()");
  check_postcondition(0 <= s.column_begin && s.column_begin <= s.column_end && s.column_end <= columns, where,
                      "0 <= column_begin && column_begin <= column_end && column_end <= columns()");
  return s;
}

bool Expanding_input_table::cursor_is_cell() const {
  return 0 <= select_row && select_row < number_rows() && 0 <= select_col && select_col < number_columns();
}

Table_position Expanding_input_table::cursor_position() const {
  return {select_row, select_col, Table_position::cell};
}

Table_position Expanding_input_table::position_under_mouse() {
  int row = -1, column = -1;
  ResizeFlag resize = RESIZE_NONE;
  const TableContext context = cursor2rowcol(row, column, resize);
  // Negative rows and columns become -1; any context other than the headings or a cell leaves the
  // kind none.
  Table_position position{row < 0 ? -1 : row, column < 0 ? -1 : column, Table_position::none};
  if (context == CONTEXT_ROW_HEADER)
    position.kind = Table_position::row_heading;
  else if (context == CONTEXT_COL_HEADER)
    position.kind = Table_position::column_heading;
  else if (context == CONTEXT_CELL && row >= 0 && column >= 0)
    position.kind = Table_position::cell;
  return position;
}

int Expanding_input_table::remember_selection() {
  // With no cell selected, this answers 0 and the old remembered selection stays, so it is always
  // the last one that covered a cell.
  if (number_rows() == 0 || number_columns() == 0 || select_row < 0 || select_col < 0 || current_row < 0 ||
      current_col < 0)
    return 0;
  remembered_selection_ = internal_get_selection();
  return remembered_selection_.rows();
}

int Expanding_input_table::set_selection_corners(int anchor_row, int anchor_column, int cursor_row,
                                                 int cursor_column) {
  // The old zone and the new one are both damaged, so cells that leave the selection and cells
  // that join it are redrawn; unchanged corners cost no redraw.
  if (anchor_row != current_row || anchor_column != current_col || cursor_row != select_row ||
      cursor_column != select_col) {
    damage_zone(current_row, current_col, select_row, select_col);
    current_row = anchor_row;
    current_col = anchor_column;
    select_row = cursor_row;
    select_col = cursor_column;
    damage_zone(current_row, current_col, select_row, select_col);
  }
  return remember_selection();
}

int Expanding_input_table::cursor_to(int row, int column) {
  const int requested_row = row;
  if (row < 0) {
    logging::log_error() << "cursor_to: invalid row " << row << ", set row to 0";
    row = 0;
  }
  // In an empty table, row 0 becomes max(-1, 0) = 0 without a log, as only requests of row 1 or
  // more are logged here.
  if (row > number_rows() - 1) {
    row = std::max(number_rows() - 1, 0);
    if (requested_row >= 1)
      logging::log_error() << "cursor_to: invalid row " << requested_row << ", number or rows is "
                           << number_rows() << ", set row to " << row;
  }
  const int last_column = number_columns() - 1;
  if (column < 0) {
    logging::log_error() << "cursor_to: invalid column " << column << ", set to 0";
    column = 0;
  } else if (column > last_column) {
    logging::log_error() << "cursor_to: invalid column " << column << ", set to " << last_column;
    column = last_column;
  }
  // A whole-rows table selects from column 0 to the last column, whatever column was asked for.
  const int selected = whole_rows_ ? set_selection_corners(row, 0, row, last_column)
                                   : set_selection_corners(row, column, row, column);
  scroll_into_view(row, whole_rows_ ? 0 : column);
  return selected;
}

// A row above or below the visible rows comes to the top, a column outside the visible
// columns to the left edge.
void Expanding_input_table::scroll_into_view(int row, int column) {
  // row_position brings the row to the top, col_position brings the column to the left edge.
  if (row < toprow || row > botrow) row_position(row);
  if (column < leftcol || column > rightcol) col_position(column);
}

void Expanding_input_table::go_to_row(int row) {
  if (row >= number_rows()) return;
  set_selection_corners(0, 0, 0, 0);
  cursor_to(row, 0);
  take_focus();
  refit_auto_fit_columns();
}

void Expanding_input_table::select_all() {
  const int last_row = number_rows() - 1;
  const int last_column = number_columns() - 1;
  // In an empty table the corners are -1; clamped_span turns them into an empty selection and
  // nothing is remembered.
  set_selection_corners(0, 0, last_row, last_column);
  // Scrolls only when the last row or column lies beyond the visible ones.
  if (last_row > botrow) row_position(last_row);
  if (last_column > rightcol) col_position(last_column);
}

void Expanding_input_table::extend_selection_to_start() {
  // The anchor stays and the moving corner goes to the first cell.
  set_selection_corners(current_row, current_col, 0, 0);
  if (toprow > 0) row_position(0);
  if (leftcol > 0) col_position(0);
}

void Expanding_input_table::extend_selection_to_end() {
  const int last_row = number_rows() - 1;
  const int last_column = number_columns() - 1;
  set_selection_corners(current_row, current_col, last_row, last_column);
  if (last_row > botrow) row_position(last_row);
  if (last_column > rightcol) col_position(last_column);
}

void Expanding_input_table::advance_cursor() {
  // At the last column, the cursor goes down a row and, by the large leftward step, back to column
  // 0.
  if (select_col == number_columns() - 1)
    move_cursor(1, -99999, 0);
  else
    move_cursor(0, 1, 0);
  // move_cursor sets FLTK's corners directly, so the selection is remembered here.
  remember_selection();
}

bool Expanding_input_table::start_editing(int row, int column, const std::string& text) {
  // A running edit is committed first, even when the new cell is then refused.
  end_editing();
  if (row < 0 || row >= number_rows() || column < 0 || column >= number_columns()) return false;
  if (!rows_editable_ && !cells_editable_) return false;
  Generic_input_field* editor = get_column_layout(column).editor;
  if (!editor) return false;
  current_input_field_ = editor;
  edit_position_ = {row, column, Table_position::cell};
  std::array<int, 4>& cell = editor_rectangle_;
  // The editor is laid over the cell's rectangle, which is kept in editor_rectangle_.
  find_cell(CONTEXT_CELL, row, column, cell[0], cell[1], cell[2], cell[3]);
  editor->resize(cell[0], cell[1], cell[2], cell[3]);
  editor->show();
  editor->set_text(text.empty() ? stored_element(row, column).normalised_text() : text);
  editor->take_focus();
  // Keys are routed past the editor only once the editor holds the focus.
  route_keys_while_editing(true);
  return true;
}

bool Expanding_input_table::end_editing() {
  if (!is_editing()) return false;
  try {
    const Table_position position = edit_position_;
    bool cell_did_change = false;
    if (Generic_input_field* editor = current_input_field_) {
      // Hiding the editor takes the focus from it; the table, whose cell it was, gets it back.
      const bool had_focus = editor->contains(Fl::focus());
      editor->hide();
      // Read before the new text is stored, so that a change can be detected.
      const std::string old_text = stored_element(position.row, position.column).plain_text();
      const std::string new_text = convert_committed_text(position, old_text, editor->get_text());
      set_display_data(position.row, position.column, make_display_element(position.column, new_text));
      editor->clear();
      // Plain texts are compared, so an edit that leaves the same text sends no cell_changed and
      // causes no refit.
      cell_did_change = stored_element(position.row, position.column).plain_text() != old_text;
      if (had_focus) take_focus();
    } else {
      logging::log_error() << "Expanding_input_table::end_editing: current_input_field is nullptr!";
    }
    // The edit state is cleared before the notifications, so a cell_changed that starts another
    // edit finds none running.
    edit_position_ = {-1, -1, Table_position::cell};
    editor_rectangle_ = {};
    current_input_field_ = nullptr;
    route_keys_while_editing(false);
    if (cell_did_change) {
      cell_changed(position.row, position.column);
      cells_filled();
    }
    // The content counts as changed after every ended edit, even one that changed nothing.
    set_content_changed(true);
    return true;
  } catch (const std::exception& error) {
    report_internal_error("Expanding_input_table::end_editing", std::string_view(error.what()));
  }
}

bool Expanding_input_table::activate_cell() {
  if (on_activate) {
    // A set but empty callback still answers true and starts no edit.
    if (*on_activate) (*on_activate)();
    return true;
  }
  return start_editing(select_row, select_col, "");
}

bool Expanding_input_table::typed_text(const std::string& text) {
  if (text.empty() || !cursor_is_cell()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  // Backspace and Return open the editor with the cell's own text.
  if (first == '\b' || first == '\r') return start_editing(select_row, select_col, "");
  // The Delete key's text is DEL, which is no character to put into a cell.
  if (first >= ' ' && first != 0x7f) return start_editing(select_row, select_col, text);
  return false;
}

bool Expanding_input_table::clear_selected_cells() {
  const Table_selection s = internal_get_selection();
  for (int column = s.column_begin; column < s.column_end; ++column)
    if ((!rows_editable_ && !cells_editable_) || !get_column_layout(column).editor) return false;
  for (int row = s.row_begin; row < s.row_end; ++row)
    for (int column = s.column_begin; column < s.column_end; ++column) set_display_data(row, column, {});
  return true;
}

void Expanding_input_table::remove_rows(int first, int end) {
  // The range is clamped to the rows; remove_rows(-2, 100) over 5 rows removes all 5.
  first = std::max(first, 0);
  end = std::min(end, number_rows());
  if (first >= end) return;
  // Committed before the rows go, since the edited cell may be among them.
  end_editing();
  erase_display_rows(first, end);
  sync_fltk_rows();
  redraw();
  if (number_rows() == 0 && rows_editable_) add_blank_row();
  // The cursor goes to the row that took the place of first, or to the new last row; an empty
  // table gives row 0.
  cursor_to(std::max(std::min(first, number_rows() - 1), 0), 0);
}

void Expanding_input_table::remove_selected_rows() {
  const Table_selection s = internal_get_selection();
  remove_rows(s.row_begin, s.row_end);
}

// The rows from the cursor's on move down one, as removing moves them up, and the new row
// is blank in every column, also those without an editor.
void Expanding_input_table::insert_row() {
  end_editing();
  // Moves the cursor to the first column of its row.
  move_cursor(0, -99999, 0);
  // A cursor past the rows inserts at the end; in an empty table the new row is row 0.
  const int row = std::clamp(select_row, 0, number_rows());
  insert_display_row(row);
  sync_fltk_rows();
  redraw();
  cursor_to(row, 0);
}

}  // namespace valnor
