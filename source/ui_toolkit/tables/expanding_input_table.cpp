#include "ui_toolkit/tables/expanding_input_table.h"

#include "core/checks.h"
#include "core/fatal_internal_error.h"
#include "core/logging.h"
#include "ui_toolkit/fields/generic_input_field.h"
#include "ui_toolkit/style/character_widths.h"
#include "ui_toolkit/style/drawing_scopes.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace valnor {

namespace {

struct Style_flags {
  bool rows_editable;
  bool cells_editable;
  bool appends_rows;
  bool whole_rows;
  bool multi_row;
  bool tab_cell_navigation;
};

Style_flags flags_of(Expanding_input_table::Style style) {
  using Style = Expanding_input_table::Style;
  switch (style) {
    case Style::expanding:
      return {true, true, true, false, false, true};
    case Style::editable_cells:
      return {false, true, false, false, false, true};
    case Style::cell_cursor:
      return {false, false, false, false, false, false};
    case Style::single_row:
      return {false, false, false, true, false, false};
    case Style::multi_row:
      return {false, false, false, true, true, false};
  }
  fatal_internal_error("Ukendt Style i Expanding_input_table");
}

Fl_Menu_Item menu_item(const char* label, int shortcut, Callback* action, const Ui_style& look) {
  Fl_Menu_Item item{};
  item.text = label;
  item.shortcut_ = shortcut;
  item.callback_ = callback_trampoline;
  item.user_data_ = action;
  item.labelfont_ = static_cast<Fl_Font>(look.font);
  item.labelsize_ = static_cast<Fl_Fontsize>(look.font_size);
  item.labelcolor_ = rgb_to_fl_color(look.foreground);
  return item;
}

// The text as a cell of that width shows it in the current font: whole where it fits, else its
// first characters and "…", so the eye sees that the text goes on. A text of several lines is
// left to the clip.
std::string cut_to_width(const std::string& text, int width) {
  if (text.find('\n') != std::string::npos || fl_width(text.c_str(), static_cast<int>(text.size())) <= width)
    return text;
  static constexpr std::string_view ellipsis = "\u2026";
  const double room = width - fl_width(ellipsis.data(), static_cast<int>(ellipsis.size()));
  // The longest run of whole characters from the start that leaves room for the ellipsis.
  std::vector<std::size_t> ends;
  for (std::size_t end = 1; end <= text.size(); ++end)
    if (end == text.size() || (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) ends.push_back(end);
  const auto fits = std::partition_point(ends.begin(), ends.end(), [&](std::size_t end) {
    return fl_width(text.c_str(), static_cast<int>(end)) <= room;
  });
  std::string shown = text.substr(0, fits == ends.begin() ? 0 : *std::prev(fits));
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown + std::string(ellipsis);
}

}  // namespace

Fl_Menu_Item Expanding_input_table::action_entry(const char* label, Callback* action, int shortcut, int flags) const {
  Fl_Menu_Item entry = menu_item(label, shortcut, action, look_);
  entry.flags = flags;
  return entry;
}

Expanding_input_table::Expanding_input_table(int x, int y, int w, int h, int columns, Style style)
    : Fl_Table(x, y, w, h),
      Printable_table_base(columns),
      look_(ui_style()),
      insert_row_call([this] { insert_row(); }),
      remove_rows_call([this] { remove_selected_rows(); }),
      select_all_call([this] { select_all(); }),
      copy_call([this] { copy_selection(); }),
      copy_all_call([this] { copy_all(); }),
      paste_call([this] { request_paste(); }) {
  const Style_flags flags = flags_of(style);
  rows_editable_ = flags.rows_editable;
  cells_editable_ = flags.cells_editable;
  appends_rows_ = flags.appends_rows;
  whole_rows_ = flags.whole_rows;
  multi_row_flag_ = flags.multi_row;
  tab_cell_navigation_ = flags.tab_cell_navigation;

  menu_entries_ = {menu_item("Indsæt linje", FL_CTRL + 'i', &insert_row_call, look_),
                   menu_item("Fjern linje", FL_CTRL + 'f', &remove_rows_call, look_),
                   menu_item("Fjern linjer", FL_CTRL + 'f', &remove_rows_call, look_),
                   menu_item("Vælg alt", FL_CTRL + 'a', &select_all_call, look_),
                   menu_item("Kopiér", FL_CTRL + 'c', &copy_call, look_),
                   menu_item("Kopiér alt", FL_CTRL + 'k', &copy_all_call, look_),
                   menu_item("Sæt ind", FL_CTRL + 'v', &paste_call, look_)};
  if (!rows_editable_)
    for (const Menu_entry entry : {Menu_entry::insert_row, Menu_entry::remove_row, Menu_entry::remove_rows,
                                   Menu_entry::paste})
      menu_entries_[static_cast<int>(entry)].deactivate();

  col_header_height(look_.line_height);
  Fl_Table::cols(columns);
  fixed_widths_.resize(static_cast<std::size_t>(columns));
  for (int column = 0; column < columns; ++column) {
    col_width(column, get_column_layout(column).pixel_width);
    fixed_widths_[static_cast<std::size_t>(column)].full = col_width(column);
  }
  // Fl_Table leaves its own child group current; the view goes on building after the table.
  end();
}

Expanding_input_table::~Expanding_input_table() { route_keys_while_editing(false); }

int Expanding_input_table::set_column_data(int column, const std::string& top, const std::string& bottom,
                                           Fl_Align alignment, int width, Generic_input_field* editor,
                                           int display_width) {
  Printable_table_base::set_column_data(column, top, bottom, alignment, width, editor, display_width);
  const Column_layout& layout = get_column_layout(column);
  col_width(column, layout.pixel_width);
  fixed_widths_[static_cast<std::size_t>(column)] = {layout.pixel_width, 0};
  if (editor) {
    editor->set_colour(rgb_to_fl_color(look_.background2));
    add(editor);
    editor->hide();
  }
  if (layout.two_line && !heading_doubled_) {
    col_header_height(2 * col_header_height());
    heading_doubled_ = true;
  }
  // The auto-fit columns share what the others leave, this one's new width included.
  if (width < 0 || display_width < 0)
    set_auto_fit_column(column);
  else
    refit_auto_fit_columns();
  return column;
}

Display_element Expanding_input_table::get_display_data(int row, int column, bool stored_only) const {
  if (row < 0 || row >= number_rows() || column < 0 || column >= number_columns()) {
    logging::log_error() << "Expanding_input_table::get_display_data: r = " << row << ", c = " << column
                         << ", rows = " << number_rows() << ", colums = " << number_columns();
    check_precondition(false, "get_display_data", "false");
  }
  if (!stored_only && current_input_field_ && edit_position_.row == row && edit_position_.column == column)
    return make_display_element(column, current_input_field_->get_text());
  return Printable_table_base::get_display_data(row, column, stored_only);
}

void Expanding_input_table::redraw_cell(int row, int column) { damage_zone(row, column, row, column); }

void Expanding_input_table::set_auto_fit_column(int column) {
  check_precondition(0 <= column && column < cols(), "set_auto_fit_column", "0 <= column && column < columns()");
  auto_fit_columns_.insert(column);
  refit_auto_fit_columns();
}

void Expanding_input_table::keep_texts_whole(int column) {
  check_precondition(0 <= column && column < cols(), "keep_texts_whole", "0 <= column && column < columns()");
  set_texts_whole(column);
  refit_auto_fit_columns();
}

void Expanding_input_table::share_width_by_content() {
  shares_by_content_ = true;
  measure_content();
  refit_auto_fit_columns();
}

int Expanding_input_table::cell_width_for(const std::string& text) const {
  fl_font(look_.font, look_.font_size);
  int widest = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // A glyph that reaches into a pixel draws in it.
    widest = std::max(widest,
                      static_cast<int>(std::ceil(fl_width(text.c_str() + start, static_cast<int>(end - start)))));
    start = end + 1;
  }
  return widest + 2 * cell_inset();
}

bool Expanding_input_table::hold_widest_texts() {
  bool widened = false;
  Character_widths characters(look_.font, look_.font_size);
  for (int column = 0; column < number_columns(); ++column) {
    if (get_column_layout(column).auto_fit) continue;
    const std::string widest = widest_text_of(column, characters);
    const int need = widest.empty() ? 0 : cell_width_for(widest);
    Fixed_width& fixed = fixed_widths_[static_cast<std::size_t>(column)];
    fixed.least = std::max({need, cell_width_for(get_column_layout(column).heading), col_resize_min()});
    if (need <= fixed.full) continue;
    fixed.full = need;
    col_width(column, need);
    widened = true;
  }
  return widened;
}

// A text of more characters is not always the wider one ("K 800,00" and "D 800,00"): a source
// that measures its cells as drawn is asked that first.
std::string Expanding_input_table::widest_text_of(int column, Character_widths& characters) const {
  if (!row_source()) return widest_cell_text(column, characters);
  std::string drawn = row_source()->widest_drawn_text(column, characters);
  if (!drawn.empty() || get_column_layout(column).auto_fit) return drawn;
  return row_source()->widest_text(column);
}

void Expanding_input_table::measure_content() {
  content_widths_.assign(static_cast<std::size_t>(number_columns()), 0);
  Character_widths characters(look_.font, look_.font_size);
  for (int column = 0; column < number_columns(); ++column) {
    std::string named;
    if (row_source())
      named = get_column_layout(column).auto_fit ? row_source()->widest_drawn_text(column, characters)
                                                 : row_source()->widest_text(column);
    const int widest = std::max(cell_width_for(get_column_layout(column).heading),
                                cell_width_for(named.empty() ? widest_cell_text(column, characters) : named));
    content_widths_[static_cast<std::size_t>(column)] = std::max(widest, col_resize_min());
  }
}

// Asking the font for the width of every cell would be most of the work of filling a list of
// 50,000 invoices; the characters' widths add up to the same.
std::string Expanding_input_table::widest_cell_text(int column, Character_widths& characters) const {
  std::string widest;
  double widest_width = -1.0;
  for (int row = 0; row < number_rows(); ++row) {
    const Display_element element = get_display_data(row, column, false);
    const double width = characters.width(element.display_text());
    if (width <= widest_width) continue;
    widest = element.display_text();
    widest_width = width;
  }
  return widest;
}

// A fixed column gets what it needs, a dragged one what the user gave it. The fitting columns
// get theirs and share what is left over in proportion to their needs; when there is less than
// they need, each first gets what it needs up to its own width, and the rest of the room goes
// to what they still lack, in proportion. When even that is more than the room, the table
// scrolls sideways.
void Expanding_input_table::share_by_content() {
  int room = tiw;
  int needs = 0;
  int floors = 0;
  const auto floor_of = [&](int column, int need) { return std::min(need, get_column_layout(column).pixel_width); };
  for (int column = 0; column < number_columns(); ++column) {
    const auto dragged = dragged_widths_.find(column);
    const int need = dragged != dragged_widths_.end() ? dragged->second : content_widths_[static_cast<std::size_t>(column)];
    if (!auto_fit_columns_.count(column) || dragged != dragged_widths_.end()) {
      col_width(column, need);
      room -= need;
    } else {
      needs += need;
      floors += floor_of(column, need);
    }
  }
  for (const int column : auto_fit_columns_) {
    if (dragged_widths_.count(column)) continue;
    const long long need = content_widths_[static_cast<std::size_t>(column)];
    const long long floor = floor_of(column, static_cast<int>(need));
    long long width = floor;
    if (room >= needs)
      width = need + (room - needs) * need / std::max(needs, 1);
    else if (room > floors)
      width = floor + (room - floors) * (need - floor) / std::max(needs - floors, 1);
    col_width(column, static_cast<int>(width));
  }
}

// The fitting columns share the room the fixed ones leave. One whose texts show whole takes
// what it needs first, as a fixed column does; where the others lack room, the fixed columns
// give up their blank before they give way. A column the user has dragged keeps its width.
void Expanding_input_table::refit_auto_fit_columns() {
  if (shares_by_content_ && static_cast<int>(content_widths_.size()) == number_columns()) {
    share_by_content();
    return;
  }
  if (auto_fit_columns_.empty()) return;
  int room = tiw;
  for (int column = 0; column < cols(); ++column) {
    if (const auto dragged = dragged_widths_.find(column); dragged != dragged_widths_.end())
      col_width(column, dragged->second);
    else if (!auto_fit_columns_.count(column))
      col_width(column, fixed_widths_[static_cast<std::size_t>(column)].full);
    else
      continue;
    room -= col_width(column);
  }
  std::vector<int> free;
  int free_needs = 0;
  for (const int column : auto_fit_columns_) {
    if (dragged_widths_.count(column)) continue;
    const int need = known_need(column);
    if (need > 0 && get_column_layout(column).whole_texts) {
      col_width(column, need);
      room -= need;
    } else {
      free.push_back(column);
      free_needs += need;
    }
  }
  if (free_needs > room) room += narrow_fixed_columns(free_needs - room);
  share_among_free_columns(free, room);
}

int Expanding_input_table::narrow_fixed_columns(int lack) {
  const auto gives_way = [this](int column) {
    const Fixed_width& fixed = fixed_widths_[static_cast<std::size_t>(column)];
    return !auto_fit_columns_.count(column) && !dragged_widths_.count(column) && fixed.full > fixed.least;
  };
  long long blank = 0;
  for (int column = 0; column < cols(); ++column) {
    const Fixed_width& fixed = fixed_widths_[static_cast<std::size_t>(column)];
    if (gives_way(column)) blank += fixed.full - fixed.least;
  }
  if (blank == 0) return 0;
  // Each gives its share of what the blank before it and its own give, so that no pixel is
  // lost to rounding.
  const long long wanted = std::min<long long>(lack, blank);
  long long before = 0;
  int given = 0;
  for (int column = 0; column < cols(); ++column) {
    if (!gives_way(column)) continue;
    const Fixed_width& fixed = fixed_widths_[static_cast<std::size_t>(column)];
    before += fixed.full - fixed.least;
    const int gives = static_cast<int>(before * wanted / blank) - given;
    col_width(column, fixed.full - gives);
    given += gives;
  }
  return given;
}

// Those that need least first: each takes its need while that is below an equal share of what
// is left. When all have what they need, what is left is shared by all of them. None is
// narrower than its heading, nor than its widest text or some 25 characters, whichever is
// less: a table too narrow for that scrolls sideways, its last columns out of view.
void Expanding_input_table::share_among_free_columns(const std::vector<int>& columns, int room) {
  if (columns.empty()) return;
  std::vector<std::pair<int, int>> needs;
  for (const int column : columns)
    if (const int need = known_need(column); need > 0) needs.emplace_back(need, column);
  std::sort(needs.begin(), needs.end());
  std::map<int, int> widths;
  int sharing = static_cast<int>(columns.size());
  for (const auto& [need, column] : needs) {
    if (need >= room / sharing) break;
    widths[column] = need;
    room -= need;
    --sharing;
  }
  if (sharing == 0) {
    const int count = static_cast<int>(columns.size());
    for (auto& [column, width] : widths) width += room / count;
  }
  const int share = sharing > 0 ? room / sharing : 0;
  const int readable = cell_width_for(std::string(readable_text_chars, '0'));
  for (const int column : columns) {
    const auto fitted = widths.find(column);
    const int need = known_need(column);
    const int floor = std::max({col_resize_min(), cell_width_for(get_column_layout(column).heading),
                                need > 0 ? std::min(need, readable) : 0});
    col_width(column, fitted == widths.end() ? std::max(share, floor) : fitted->second);
  }
}

int Expanding_input_table::width_for_content() {
  // The table's own scroll bars have the program's size.
  int width = (row_header() ? row_header_width() : 0) + (w() - wiw) + Fl::scrollbar_size();
  for (int column = 0; column < cols(); ++column) {
    const int need = auto_fit_columns_.count(column) ? known_need(column)
                                                     : fixed_widths_[static_cast<std::size_t>(column)].full;
    width += need > 0 ? need : col_width(column);
  }
  return width;
}

bool Expanding_input_table::fitting_columns_know_needs() const {
  return std::any_of(auto_fit_columns_.begin(), auto_fit_columns_.end(),
                     [this](int column) { return known_need(column) > 0; });
}

void Expanding_input_table::measure_fitting_needs() {
  fitting_needs_.assign(static_cast<std::size_t>(number_columns()), 0);
  Character_widths measure(look_.font, look_.font_size);
  for (const int column : auto_fit_columns_) {
    const std::string widest = widest_text_of(column, measure);
    if (widest.empty()) continue;
    fitting_needs_[static_cast<std::size_t>(column)] =
        std::max(cell_width_for(widest), cell_width_for(get_column_layout(column).heading));
  }
}

int Expanding_input_table::known_need(int column) const {
  const auto index = static_cast<std::size_t>(column);
  return index < fitting_needs_.size() ? fitting_needs_[index] : 0;
}

void Expanding_input_table::rows(int n) {
  check_precondition(n >= 0, "rows", "n >= 0");
  if (is_editing() && edit_position_.row >= n) end_editing();
  resize_display_data(n);
  sync_fltk_rows();
}

// Fl_Table sums the heights of all rows on every change of the row count and of a row's
// height, and gives new rows the height of the last one. So the rows are made in one step
// after the last row has the line height, never one by one.
void Expanding_input_table::sync_fltk_rows() {
  const int inner_width = tiw;
  const int old = Fl_Table::rows();
  const int n = number_rows();
  if (n > old && (old == 0 || row_height(old - 1) != look_.line_height)) {
    Fl_Table::rows(old + 1);
    row_height(old, look_.line_height);
  }
  Fl_Table::rows(n);
  if (shares_by_content_) {
    measure_content();
    refit_auto_fit_columns();
    return;
  }
  measure_fitting_needs();
  // A column widened for the rows' texts, a vertical scroll bar came or went, or the rows name
  // what a fitting column needs.
  if (hold_widest_texts() || tiw != inner_width || fitting_columns_know_needs()) refit_auto_fit_columns();
}

void Expanding_input_table::cells_filled() {
  if (shares_by_content_) {
    measure_content();
    refit_auto_fit_columns();
    return;
  }
  measure_fitting_needs();
  hold_widest_texts();
  refit_auto_fit_columns();
}

void Expanding_input_table::cols(int) { check_precondition(false, "cols", "false"); }

void Expanding_input_table::add_row(const std::vector<std::string>& texts) { add_rows({texts}); }

void Expanding_input_table::add_rows(const std::vector<std::vector<std::string>>& texts) {
  const int first = number_rows();
  rows(first + static_cast<int>(texts.size()));
  const std::size_t columns = static_cast<std::size_t>(number_columns());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::vector<std::string>& row = texts[i];
    for (std::size_t column = 0; column < std::min(columns, row.size()); ++column)
      set_display_text(first + static_cast<int>(i), static_cast<int>(column), row[column]);
  }
  // The widths were taken from the blank rows.
  if (!texts.empty()) cells_filled();
}

void Expanding_input_table::add_blank_row() { rows(number_rows() + 1); }

void Expanding_input_table::resize(int x, int y, int w, int h) {
  Fl_Table::resize(x, y, w, h);
  refit_auto_fit_columns();
}

void Expanding_input_table::draw_cell(TableContext context, int row, int column, int x, int y, int w, int h) {
  try {
    switch (context) {
      case CONTEXT_STARTPAGE:
        set_cell_font();
        break;
      case CONTEXT_ENDPAGE:
        page_drawn();
        break;
      case CONTEXT_ROW_HEADER:
        draw_row_heading(row, x, y, w, h);
        break;
      case CONTEXT_COL_HEADER:
        draw_column_heading(column, x, y, w, h);
        break;
      case CONTEXT_CELL:
        if (0 <= row && row < number_rows() && 0 <= column && column < number_columns() &&
            !(current_input_field_ && edit_position_.row == row && edit_position_.column == column))
          draw_non_edit_cell(row, column, x, y, w, h);
        break;
      case CONTEXT_RC_RESIZE:
        follow_editor();
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    report_internal_error("Expanding_input_table::draw_cell", std::string_view(error.what()));
  }
}

// A resized or scrolled table keeps the editor over its cell.
void Expanding_input_table::follow_editor() {
  if (!is_editing() || !current_input_field_) return;
  std::array<int, 4> cell{};
  if (find_cell(CONTEXT_CELL, edit_position_.row, edit_position_.column, cell[0], cell[1], cell[2], cell[3]) != 0)
    return;
  if (cell == editor_rectangle_) return;
  editor_rectangle_ = cell;
  current_input_field_->resize(cell[0], cell[1], cell[2], cell[3]);
}

void Expanding_input_table::draw_non_edit_cell(int row, int column, int x, int y, int w, int h) {
  try {
    const bool is_selected = Fl_Table::is_selected(row, column) != 0;
    const bool is_cursor = row == select_row && (whole_rows_ || column == select_col);
    const Display_element element = get_display_data(row, column, false);
    const Colour_pair colours = cell_colours(row, column, is_cursor, is_selected, element);
    const int box = whole_rows_ || !is_cursor ? look_.cell_box : look_.cursor_cell_box;
    draw_cell_content(x, y, w, h, colours, box, element.display_text(), get_column_layout(column).alignment);
  } catch (const std::exception& error) {
    report_internal_error("Expanding_input_table::draw_non_edit_cell", std::string_view(error.what()));
  }
}

// A flat box under the cell's own box, both in the background colour, and the text inset and
// clipped to the cell. FLTK's "@" symbols are not drawn: cells hold the user's text.
void Expanding_input_table::draw_cell_content(int x, int y, int w, int h, const Colour_pair& colours, int box,
                                              const std::string& text, Fl_Align alignment) const {
  const Fl_Color background = rgb_to_fl_color(colours.background);
  const Scoped_colour colour;
  fl_draw_box(FL_FLAT_BOX, x, y, w, h, background);
  fl_draw_box(static_cast<Fl_Boxtype>(box), x, y, w, h, background);
  const int inset = cell_inset();
  const Scoped_clip clip(x + inset, y + 2, w - 2 * inset, h - 4);
  fl_color(rgb_to_fl_color(colours.text));
  fl_draw(cut_to_width(text, w - 2 * inset).c_str(), x + inset, y + 2, w - 2 * inset, h - 4, alignment, nullptr, 0);
}

Colour_pair Expanding_input_table::cell_colours(int, int, bool is_cursor, bool is_selected,
                                                const Display_element& element) {
  if (is_cursor) return look_.cursor_colours;
  if (is_selected) return look_.selected_colours;
  if (element.empty()) return look_.normal_colours;
  if (!element.valid()) return look_.invalid_colours;
  return look_.normal_colours;
}

namespace {

// A heading cell: its box in the heading colours, the text inset and clipped to it.
void draw_heading(const Ui_style& look, int box, const std::string& text, Fl_Align alignment, int x, int y, int w,
                  int h) {
  const Scoped_colour colour;
  const Scoped_clip clip(x, y, w, h);
  fl_draw_box(static_cast<Fl_Boxtype>(box), x, y, w, h, rgb_to_fl_color(look.heading_colours.background));
  fl_color(rgb_to_fl_color(look.heading_colours.text));
  fl_draw(text.c_str(), x + 2, y, w - 4, h, alignment, nullptr, 0);
}

}  // namespace

void Expanding_input_table::draw_column_heading(int column, int x, int y, int w, int h) {
  draw_heading(look_, look_.column_heading_box, get_column_layout(column).heading, FL_ALIGN_CENTER, x, y, w, h);
}

void Expanding_input_table::draw_row_heading(int row, int x, int y, int w, int h) {
  draw_heading(look_, look_.row_heading_box, std::to_string(row + 1), FL_ALIGN_LEFT, x, y, w, h);
}

void Expanding_input_table::set_cell_font() { fl_font(look_.font, look_.font_size); }

void Expanding_input_table::page_drawn() {}

void Expanding_input_table::files_dropped(const std::vector<std::filesystem::path>&) {}

void Expanding_input_table::cell_changed(int, int) {}

void Expanding_input_table::data_changed() {}

void Expanding_input_table::cursor_moved(int, int) {}

bool Expanding_input_table::print_key() { return false; }

std::string Expanding_input_table::convert_committed_text(const Table_position&, const std::string&,
                                                          const std::string& editor_text) {
  return editor_text;
}

}  // namespace valnor
