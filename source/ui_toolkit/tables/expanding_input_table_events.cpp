// The table's events: mouse, keys, the context menu, and the paste and drop events that the
// clipboard part takes on.

#include "ui_toolkit/tables/expanding_input_table.h"

#include "core/checks.h"
#include "core/logging.h"
#include "ui_toolkit/dispatch/event_dispatcher.h"
#include "ui_toolkit/dispatch/internal_error_box.h"
#include "ui_toolkit/fields/typed_text.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace valnor {

int Expanding_input_table::handle(int event) {
  try {
    if (event == FL_PUSH) {
      // Fl_Table takes hold of a column's border where the mouse presses on it: the right
      // border of the column under the mouse, or the left one of the next.
      int row = 0;
      int column = 0;
      ResizeFlag border = RESIZE_NONE;
      cursor2rowcol(row, column, border);
      resized_column_ = border == RESIZE_COL_RIGHT ? column : border == RESIZE_COL_LEFT ? column - 1 : -1;
    }
    if (event != FL_DRAG && event != FL_RELEASE) return handle_event(event);
    // Fl_Table moves that border while the mouse drags it. Only that column's width is the
    // user's: a command of the context menu run on the release may refit the others.
    const int resizing = is_interactive_resize() ? resized_column_ : -1;
    const int before = resizing >= 0 && resizing < cols() ? col_width(resizing) : 0;
    const int handled = handle_event(event);
    if (resizing >= 0 && resizing < cols() && col_width(resizing) != before) {
      dragged_widths_[resizing] = col_width(resizing);
      // The fitting columns share what the dragged one leaves them.
      refit_auto_fit_columns();
    }
    return handled;
  } catch (const std::exception& error) {
    report_internal_error("Expanding_input_table::handle(), event was " + std::string(event_name(event)) + "(" +
                              std::to_string(event) + ")",
                          std::string_view(error.what()));
  }
}

int Expanding_input_table::handle_event(int event) {
  bool double_click = false;
  int handled = 0;
  switch (event) {
    case FL_PUSH:
      take_focus();
      if (is_editing()) {
        const Table_position position = position_under_mouse();
        if (!position.is_cell() || position.row != edit_position_.row || position.column != edit_position_.column)
          end_editing();
      }
      handled = Fl_Table::handle(event);
      break;
    case FL_RELEASE:
      if (Fl::event_button() == FL_RIGHT_MOUSE) {
        if (show_context_menu(position_under_mouse(), true)) {
          handled = 1;
          break;
        }
      } else if (Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() > 0 && position_under_mouse().is_cell()) {
        double_click = true;
      }
      handled = Fl_Table::handle(event);
      break;
    case FL_KEYDOWN:
      handled = handle_keyboard_event();
      // Keys with Alt belong to the window's menus and buttons, and Tab without cell
      // navigation leaves the table as it leaves any other widget.
      if (!handled && !Fl::event_state(FL_ALT | FL_META) && Fl::event_key() != FL_Tab)
        handled = Fl_Table::handle(event);
      break;
    case FL_PASTE:
      if (drop_pending_) {
        logging::log_debug() << "FL_PASTE file drop";
        drop_pending_ = false;
        received_file_drop();
      } else if (rows_editable_) {
        paste_text(std::string(Fl::event_text(), static_cast<std::size_t>(Fl::event_length())));
      }
      handled = 1;
      break;
    case FL_DND_ENTER:
      handled = accepts_file_drops_ && (!Fl::modal() || Fl::modal() == window()) ? 1 : Fl_Table::handle(event);
      break;
    case FL_DND_DRAG:
      handled = 1;
      break;
    case FL_DND_RELEASE:
      // FLTK delivers the dropped text as the paste event that follows.
      drop_pending_ = true;
      handled = 1;
      break;
    default:
      handled = Fl_Table::handle(event);
      break;
  }

  const int last_column = number_columns() - 1;
  if (handled && whole_rows_ && current_row >= 0 && current_col >= 0 && cursor_is_cell()) {
    if (multi_row_flag_)
      set_selection_corners(current_row, 0, select_row, last_column);
    else
      set_selection_corners(select_row, last_column, select_row, 0);
  }
  if (content_changed() && !in_notification_) {
    in_notification_ = true;
    data_changed();
    set_content_changed(false);
    in_notification_ = false;
  }
  if (double_click && activate_cell()) handled = 1;
  if (!handled) return 0;
  if (cursor_is_cell()) cursor_moved(select_row, select_col);
  return 1;
}

bool Expanding_input_table::handle_text_event() {
  try {
    const char* text = Fl::event_text();
    if (!text || !*text) return false;
    const std::string typed(text);
    if (contains_private_use_character(typed)) return false;
    return typed_text(typed);
  } catch (const std::exception& error) {
    report_internal_error_and_continue("Fejl detekteret i Expanding_input_table::handle_text_event: " +
                                       std::string(error.what()));
    return false;
  }
}

bool Expanding_input_table::handle_keyboard_event() {
  try {
    const int state = Fl::event_state();
    if (state & (FL_ALT | FL_META)) return false;
    const bool ctrl = (state & FL_CTRL) != 0;
    const bool shift = (state & FL_SHIFT) != 0;
    // Shortcuts are judged by the key, not by the text it types, so AltGr's characters
    // (@ £ $ € {) still reach the cell.
    const int key = Fl::event_key();
    // The cursor as it was when the key came.
    const int row = select_row;
    const int column = select_col;
    const int last_row = number_rows() - 1;
    const int last_column = number_columns() - 1;
    const auto passes_on = [&] { return !ctrl && handle_text_event(); };
    const auto commits = [&] {
      const Table_position edited = edit_position_;
      if (end_editing()) cursor_to(edited.row, edited.column);
    };

    if (ctrl) {
      switch (key) {
        case 'a':
          select_all();
          return true;
        case 'c':
          copy_selection();
          return true;
        case 'f':
          if (!rows_editable_) return false;
          remove_selected_rows();
          return true;
        case 'i':
          if (!rows_editable_) return false;
          insert_row();
          return true;
        case 'k':
          copy_all();
          return true;
        case 'p':
          return print_key();
        case 'v':
          if (!rows_editable_) return false;
          request_paste();
          return true;
        case 'x':
          if (!rows_editable_) return false;
          // What an open editor did not cut is not the table's to cut either.
          if (is_editing()) return true;
          copy_selection();
          clear_selected_cells();
          return true;
        default:
          break;
      }
    }

    switch (key) {
      case FL_Tab:
        commits();
        if (!tab_cell_navigation_) return passes_on();
        return tab_key(shift, row, column) || passes_on();
      case FL_Enter:
      case FL_KP_Enter:
        if (!rows_editable_ && !cells_editable_) return passes_on();
        commits();
        return enter_key(row, column);
      case FL_Escape:
        return end_editing() || passes_on();
      case FL_Home:
      case FL_End:
        commits();
        if (!ctrl) return passes_on();
        if (key == FL_Home)
          shift ? extend_selection_to_start() : static_cast<void>(cursor_to(0, 0));
        else
          shift ? extend_selection_to_end() : static_cast<void>(cursor_to(last_row, last_column));
        return true;
      case FL_Left:
        commits();
        return column == 0 || passes_on();
      case FL_Up:
        commits();
        return row == 0 || passes_on();
      case FL_Right:
        commits();
        return column == last_column || passes_on();
      case FL_Down:
        commits();
        return row == last_row || passes_on();
      case FL_Page_Up:
      case FL_Page_Down:
        page_up_or_down(key == FL_Page_Down);
        return true;
      case FL_Menu:
        return show_context_menu(cursor_position(), false);
      case FL_F + 10:
        return shift ? show_context_menu(cursor_position(), false) : passes_on();
      case FL_F + 2:
        if (end_editing()) return true;
        return start_editing(row, column, "") || passes_on();
      case FL_Delete:
        // In an open editor Delete is the editor's, also when there was nothing left for it
        // to delete: the table's selection is not the editor's business.
        if (is_editing()) return true;
        return clear_selected_cells() || passes_on();
      default:
        return passes_on();
    }
  } catch (const std::exception& error) {
    report_internal_error("Expanding_input_table::handle_keyboard_event", std::string_view(error.what()));
  }
}

// Tab with cell navigation: one cell on, the rows wrapping at their ends, and an expanding
// table growing at its end.
bool Expanding_input_table::tab_key(bool shift, int row, int column) {
  const int last_row = number_rows() - 1;
  const int last_column = number_columns() - 1;
  if (whole_rows_) {
    if (shift)
      cursor_to(row <= 0 ? last_row : row - 1, 0);
    else
      cursor_to(row >= last_row ? 0 : row + 1, 0);
    return true;
  }
  if (!shift && column == last_column) {
    if (row < last_row) {
      cursor_to(row + 1, 0);
    } else if (appends_rows_) {
      add_blank_row();
      cursor_to(row + 1, 0);
    } else {
      cursor_to(0, 0);
    }
    return true;
  }
  if (shift && column == 0 && row > 0) {
    cursor_to(row - 1, last_column);
    return true;
  }
  // At the first or the last cell nothing moves, and Tab goes on to the next widget.
  const bool moved = move_cursor(0, shift ? -1 : 1, 0) != 0;
  remember_selection();
  return moved;
}

bool Expanding_input_table::enter_key(int row, int column) {
  if (row != number_rows() - 1 || column != number_columns() - 1) {
    advance_cursor();
  } else if (appends_rows_) {
    add_blank_row();
    advance_cursor();
  } else {
    cursor_to(0, 0);
  }
  return true;
}

void Expanding_input_table::page_up_or_down(bool down) {
  const int row = select_row;
  const int page = botrow - toprow;
  int target = 0;
  if (row > botrow)
    target = botrow;
  else if (row < toprow)
    target = toprow;
  else
    target = down ? row + page - 1 : std::max(0, row - page + 1);
  cursor_to(target, select_col);
  row_position(select_row);
}

bool Expanding_input_table::show_context_menu(const Table_position& position, bool at_mouse) {
  // An empty table has no cell to point at: its menu is the table's as a whole.
  if (number_rows() == 0 && position.kind != Table_position::column_heading) {
    std::vector<Fl_Menu_Item> items = empty_table_menu_items();
    if (items.empty()) return false;
    pop_up_menu(std::move(items), at_mouse ? Fl::event_x() : tix, at_mouse ? Fl::event_y() : tiy);
    return true;
  }
  if (position.row < 0 || position.column < 0 ||
      (position.kind != Table_position::cell && position.kind != Table_position::row_heading))
    return false;
  const Table_selection s = internal_get_selection();
  const bool row_selected = s.row_begin <= position.row && position.row < s.row_end;
  if (position.kind == Table_position::cell) {
    if (!row_selected || position.column < s.column_begin || position.column >= s.column_end)
      cursor_to(position.row, position.column);
  } else if (!row_selected) {
    cursor_to(position.row, 0);
    set_selection_corners(position.row, 0, position.row, number_columns() - 1);
  }
  int x = Fl::event_x(), y = Fl::event_y();
  if (!at_mouse) {
    int w = 0, h = 0;
    const TableContext context = position.kind == Table_position::cell ? CONTEXT_CELL : CONTEXT_ROW_HEADER;
    find_cell(context, position.row, position.column, x, y, w, h);
    x += w / 2;
    y += h / 2;
  }
  pop_up_menu(context_menu_items(position.row, position.column, position.kind, internal_get_selection()), x, y);
  return true;
}

void Expanding_input_table::pop_up_menu(std::vector<Fl_Menu_Item> items, int x, int y) {
  if (items.empty()) return;
  items.push_back(Fl_Menu_Item{});
  const Fl_Menu_Item* chosen = items.front().popup(x, y);
  if (chosen && chosen->callback()) chosen->do_callback(this);
}

std::vector<Fl_Menu_Item> Expanding_input_table::empty_table_menu_items() { return {}; }

std::vector<Fl_Menu_Item> Expanding_input_table::context_menu_items(int, int, int, const Table_selection& selection) {
  if (rows_editable_ || cells_editable_) {
    Fl_Menu_Item remove = menu_entry(selection.rows() == 1 ? Menu_entry::remove_row : Menu_entry::remove_rows);
    remove.flags |= FL_MENU_DIVIDER;
    return {menu_entry(Menu_entry::insert_row), remove, menu_entry(Menu_entry::select_all),
            menu_entry(Menu_entry::copy), menu_entry(Menu_entry::copy_all), menu_entry(Menu_entry::paste)};
  }
  if (whole_rows_) return {menu_entry(Menu_entry::copy), menu_entry(Menu_entry::copy_all)};
  return {menu_entry(Menu_entry::select_all), menu_entry(Menu_entry::copy), menu_entry(Menu_entry::copy_all)};
}

}  // namespace valnor
