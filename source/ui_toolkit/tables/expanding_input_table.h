#pragma once
// The one table widget of the program: every view's table and every selection list is one.
// It shows a Printable_table_base's cells on FLTK's Fl_Table, lets the user move a cursor,
// select, edit cells with the columns' editors, insert and remove rows, copy and paste through
// the clipboard and drop files on it, in one of five styles.
//
// A table is filled in bulk: rows(n) sets the row count and the row heights once, then
// set_display_text fills the cells (add_rows does both). Filling costs time linear in the
// rows, and drawing costs time in the visible cells only. Adding rows one by one with add_row
// costs time in the rows already there, each time.
//
// Derived tables tell the table what to do through the virtual operations below, and are
// told of changes through the notifications (cell_changed, data_changed, cursor_moved), which
// come only after an event of the user's.

#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/tables/printable_table_base.h"
#include "ui_toolkit/tables/table_position.h"
#include "ui_toolkit/windows/callbacks.h"

#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Table.H>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace valnor {

class Character_widths;

class Expanding_input_table : public Fl_Table, public Printable_table_base {
public:
  enum class Style {
    // Rows can be inserted, removed, pasted and appended; every cell with an editor can be edited.
    expanding = 0,
    // Cells with an editor can be edited; the rows stay as they are.
    editable_cells = 1,
    // A cell cursor over cells that cannot be edited.
    cell_cursor = 2,
    // One whole row is selected: a list to choose from.
    single_row = 3,
    // Whole rows, several at a time.
    multi_row = 4,
  };

  // Any other style is an internal error, which ends the program. The table does not turn
  // headings on or off; derived tables do.
  Expanding_input_table(int x, int y, int w, int h, int columns, Style style);
  ~Expanding_input_table() override;

  bool rows_editable() const { return rows_editable_; }
  bool cells_editable() const { return cells_editable_; }

  // When set, a double click calls it (an empty one does nothing) instead of starting to
  // edit; it must outlive the table.
  Callback* on_activate = nullptr;

  // -- Content and layout --

  int set_column_data(int column, const std::string& top, const std::string& bottom, Fl_Align alignment, int width,
                      Generic_input_field* editor, int display_width = 0) override;
  Display_element get_display_data(int row, int column, bool stored_only) const override;
  void redraw_cell(int row, int column) override;

  // The column fits itself to the room the fixed columns leave. Where its widest text as drawn
  // is known, it is as wide as that text needs when the table has room for it, and the columns
  // share what none of them needs; else it takes an equal share. Where the room is too little,
  // the columns whose texts show whole keep what they need; then every fixed column gives up
  // its blank beyond its widest text and its heading, and only then do the others give way,
  // cut with "…", down to their headings and to their widest text or some 25 characters,
  // whichever is less; below that the table scrolls sideways, its last columns out of view.
  // A column the user drags keeps its new width while the table lives.
  void set_auto_fit_column(int column);
  // The fitting column's texts show whole: it takes what its widest text needs before the
  // others share the rest, as posting stamps must. A column within the count.
  void keep_texts_whole(int column);
  // The table's width at which every column shows its cells whole: the fixed columns as they
  // are, each fitting column as its rows' widest text needs where they name it (else as it is),
  // with the row headings, a vertical scroll bar and the frame.
  int width_for_content();
  // The width of a column whose cells show the text (of one or more lines) whole.
  int cell_width_for(const std::string& text) const;
  // From now on the columns share the table's width by what they hold, each time the rows are
  // taken anew: a column needs the width of its heading and of its widest cell. A fixed
  // column gets what it needs; the columns that fit themselves get theirs and share what is
  // left over, or, where the room is short, give up in proportion what they need beyond their
  // own width. For tables whose every cell can be measured at once.
  void share_width_by_content();

  using Fl_Table::cols;
  using Fl_Table::rows;
  // The row count of the table and its cells; new rows are blank and one line high. Rows that
  // go, go with their cells; an edit in one of them is committed first.
  void rows(int n) override;
  // The column count is fixed when the table is made: calling this is a broken contract.
  void cols(int n) override;

  // A row at the end with the texts in its first cells, each made by its column's editor;
  // texts beyond the last column are ignored.
  void add_row(const std::vector<std::string>& texts);
  // Many such rows at once, at the cost of one.
  void add_rows(const std::vector<std::vector<std::string>>& rows);
  void add_blank_row();

  // The table follows its new size, and the auto-fit columns share the new room.
  void resize(int x, int y, int w, int h) override;

  // -- Cursor and selection --

  // The selected rectangle, clamped to the table.
  Table_selection internal_get_selection() const;
  // The last selection that covered a cell.
  const Table_selection& remembered_selection() const { return remembered_selection_; }
  Table_position cursor_position() const;
  Table_position position_under_mouse();
  // Moves the cursor there, clamping a place outside the table (and logging it), and scrolls
  // it into view. Returns the number of selected rows.
  int cursor_to(int row, int column);
  // The cursor to the first cell of the row, the row into view, the focus to the table.
  void go_to_row(int row);
  void select_all();
  void extend_selection_to_start();
  void extend_selection_to_end();
  void advance_cursor();

  // -- Editing --

  // Opens the column's editor over the cell with the text, or with the cell's own text when
  // the text is empty. Refused (false) for a cell that cannot be edited.
  bool start_editing(int row, int column, const std::string& text);
  // Stores what the editor holds and closes it. False when nothing was being edited.
  bool end_editing();
  bool is_editing() const { return edit_position_.is_cell(); }
  // A double click: on_activate when set, else editing.
  bool activate_cell();

  // -- Rows --

  // The rows [first, end) go; an expanding table keeps at least one blank row.
  void remove_rows(int first, int end);
  void remove_selected_rows();
  // A blank row before the cursor's row, with the cursor in its first cell.
  void insert_row();

  // -- Clipboard and dropped files --

  // The selected cells' plain texts, tab-separated and quoted, one line per row.
  std::string selection_as_text() const;
  // A line of the one-line headings, then every row.
  std::string table_as_text() const;
  void copy_selection() const;
  void copy_all() const;
  // Asks FLTK for the clipboard; its text arrives as a paste event.
  void request_paste();
  // Writes a block of tab-separated cells from the cursor, or one value into every selected
  // cell. Only columns with an editor are written. A block that does not fit, a control
  // character or an editor's failure refuses the whole paste with a box.
  void paste_text(const std::string& text);
  // Accept files dropped from a file manager.
  void set_accepts_file_drops(bool accepts) { accepts_file_drops_ = accepts; }

  // -- Overridable behaviour --

  // Clears the selected cells when every selected column can be edited.
  virtual bool clear_selected_cells();
  // The dropped files that are regular files the user can read.
  virtual void files_dropped(const std::vector<std::filesystem::path>& paths);
  // An edit changed the cell's plain text.
  virtual void cell_changed(int row, int column);
  virtual Colour_pair cell_colours(int row, int column, bool is_cursor, bool is_selected,
                                   const Display_element& element);
  virtual void draw_non_edit_cell(int row, int column, int x, int y, int w, int h);
  virtual void draw_column_heading(int column, int x, int y, int w, int h);
  virtual void draw_row_heading(int row, int x, int y, int w, int h);
  virtual void set_cell_font();
  virtual void page_drawn();
  // What an ended edit stores; by default the editor's text.
  virtual std::string convert_committed_text(const Table_position& position, const std::string& old_plain_text,
                                             const std::string& editor_text);
  // The context menu's entries for a right click or the menu key over the place.
  virtual std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                                       const Table_selection& selection);
  // The context menu of a table without rows, opened anywhere below its headings; none by
  // default.
  virtual std::vector<Fl_Menu_Item> empty_table_menu_items();
  // Typed characters: by default editing starts with them.
  virtual bool typed_text(const std::string& text);
  virtual bool handle_keyboard_event();
  // After an event that changed cells.
  virtual void data_changed();
  // After every handled event while the cursor is on a cell.
  virtual void cursor_moved(int row, int column);
  // ctrl+P; not handled by default.
  virtual bool print_key();

  int handle(int event) override;
  // The menu of the place, or of the empty table; at the mouse, or else over the place (the
  // top of the rows' area in an empty table). False where the place has no menu.
  bool show_context_menu(const Table_position& position, bool at_mouse);

protected:
  void draw_cell(TableContext context, int row, int column, int x, int y, int w, int h) override;

  // Draws a cell that is not being edited: its box (a style box type) and its text, kept half
  // the style's gap from either side, so the texts of two cells never meet.
  void draw_cell_content(int x, int y, int w, int h, const Colour_pair& colours, int box, const std::string& text,
                         Fl_Align alignment) const;

  // The style's look as it was when the table was made.
  const Ui_style& look() const { return look_; }

  // The standard context-menu entries, for derived tables that offer some of them.
  enum class Menu_entry { insert_row, remove_row, remove_rows, select_all, copy, copy_all, paste };
  const Fl_Menu_Item& menu_entry(Menu_entry entry) const { return menu_entries_[static_cast<int>(entry)]; }
  // An entry of the derived table's own, in the look of the standard entries, running the
  // action (null: nothing). The label and the action must outlive the menu; a literal does.
  // shortcut 0 is none; FL_MENU_DIVIDER in flags draws a line under the entry.
  Fl_Menu_Item action_entry(const char* label, Callback* action, int shortcut = 0, int flags = 0) const;

  // The cursor takes whole rows (the single_row and multi_row styles).
  bool whole_rows() const { return whole_rows_; }
  // The moving corner of FLTK's selection.
  int cursor_row() const { return select_row; }
  int cursor_column() const { return select_col; }
  bool cursor_is_cell() const;
  // Sets FLTK's anchor and moving corner, redraws what changed and remembers the selection;
  // answers the number of selected rows.
  int set_selection_corners(int anchor_row, int anchor_column, int cursor_row, int cursor_column);

  // The cells' texts changed: the columns are measured and share the width anew. A column
  // the user dragged keeps its width.
  void cells_filled();

  // Gives Fl_Table the row count of the cells. A fixed column widens to the row source's
  // widest text of it, so that no amount shows cut; it never narrows here but where the texts
  // that give way lack room.
  void sync_fltk_rows();

private:
  bool handle_text_event();
  // Pops the entries up with the first at the point, and runs the action of the one chosen.
  void pop_up_menu(std::vector<Fl_Menu_Item> items, int x, int y);
  int remember_selection();
  void refit_auto_fit_columns();
  // The fitting columns that give way share the room: each takes what it needs while that is
  // within an equal share of what is left, and the others share the rest, none narrower than
  // its heading, nor than its widest text or some 25 characters, whichever is less.
  void share_among_free_columns(const std::vector<int>& columns, int room);
  // The fixed columns give up to what they lack of their blank beyond their widest text and
  // heading, each in proportion to its own; answers what they gave.
  int narrow_fixed_columns(int lack);
  // What each fitting column's widest text needs, its heading included; measured once when
  // the rows are taken, as a window that is resized refits the columns often. 0 where the
  // column shows no text.
  void measure_fitting_needs();
  int known_need(int column) const;
  bool fitting_columns_know_needs() const;
  // Between a cell's text and either side of the cell.
  int cell_inset() const { return std::max(look_.gap / 2, 2); }
  // A fixed column widens to its widest text, and gives way to no less than that and its
  // heading. Answers whether a column widened.
  bool hold_widest_texts();
  // The column's widest text: as the row source names it (a fitting column's as drawn), or
  // else the widest of its cells.
  std::string widest_text_of(int column, Character_widths& characters) const;
  // What each column needs: its heading, and the widest text the row source names of it or else
  // its widest cell, each measured in the font once.
  void measure_content();
  std::string widest_cell_text(int column, Character_widths& characters) const;
  void share_by_content();
  void follow_editor();
  void received_file_drop();
  void page_up_or_down(bool down);
  bool tab_key(bool shift, int row, int column);
  bool enter_key(int row, int column);
  void scroll_into_view(int row, int column);
  static int dispatch_while_editing(int event, Fl_Window* window);
  bool editor_keeps_key() const;
  void route_keys_while_editing(bool route);
  int handle_event(int event);

  Ui_style look_;
  bool rows_editable_ = false;
  bool cells_editable_ = false;
  bool appends_rows_ = false;
  bool whole_rows_ = false;
  bool multi_row_flag_ = false;
  bool tab_cell_navigation_ = false;

  Generic_input_field* current_input_field_ = nullptr;
  Table_position edit_position_{-1, -1, Table_position::cell};
  std::array<int, 4> editor_rectangle_{};

  bool accepts_file_drops_ = false;
  std::set<int> auto_fit_columns_;
  bool shares_by_content_ = false;
  // What each column needs, measured when the rows were last taken.
  std::vector<int> content_widths_;
  // A fixed column's width where the table has room: as laid out, or as its rows' widest text
  // needs where that is more. And the least it can have without cutting a text: what its
  // heading and that text need, 0 where the rows name none.
  struct Fixed_width {
    int full = 0;
    int least = 0;
  };
  std::vector<Fixed_width> fixed_widths_;
  // What each fitting column's widest text needs, measured when the rows were last taken.
  std::vector<int> fitting_needs_;
  // The widths of the columns the user dragged, which they keep while the table lives.
  std::map<int, int> dragged_widths_;
  // The column whose right border the mouse took hold of, or -1.
  int resized_column_ = -1;
  // A free text is cut to no fewer characters than these while the table can scroll.
  static constexpr int readable_text_chars = 25;
  Table_selection remembered_selection_;

  Callback insert_row_call;
  Callback remove_rows_call;
  Callback select_all_call;
  Callback copy_call;
  Callback copy_all_call;
  Callback paste_call;
  std::array<Fl_Menu_Item, 7> menu_entries_{};

  bool heading_doubled_ = false;
  bool drop_pending_ = false;
  bool in_notification_ = false;
};

}  // namespace valnor
