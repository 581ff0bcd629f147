/*
 * Daybook_table is the editable grid of daybook lines. Its eight columns map one to one onto a
 * Daybook_entry's fields, each with its own editor. set_daybook loads lines and puts the cursor
 * back where the shared daybook position says. updated recomputes the imbalance, running balances,
 * refused amounts and VAT code changes from all rows, against balances taken at load, and then
 * runs balance_action. The class also handles the daybook's keys, proposes the first blank line's
 * number and date, and collects dropped files for the panel. A locked table passes every key
 * straight to its base.
 */
#include "talvero_gui/daybook/daybook_table.h"

#include "core/checks.h"
#include "core/simple_date.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/daybook/daybook_cell_rules.h"
#include "talvero_engine/daybook/daybook_proposals.h"
#include "talvero_gui/daybook/account_or_invoice_number_input_field.h"
#include "talvero_gui/daybook/vat_code_input_field.h"
#include "talvero_gui/selection/column_kind.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>

#include <algorithm>
#include <exception>
#include <utility>

namespace valnor {

namespace {

// The indices follow the column order that texts_of uses; texts must hold all eight columns.
Daybook_entry entry_of(const std::vector<std::string>& texts) {
  return {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]};
}

// The exact inverse of entry_of, in the table's column order.
std::vector<std::string> texts_of(const Daybook_entry& line) {
  return {line.bilag, line.dato, line.tekst, line.konto, line.moms, line.til_debet, line.fra_kredit, line.modkonto};
}

// Editors live in the table once set_column_data has taken them in.
template <class Field, class... Arguments>
Field* editor(Arguments&&... arguments) {
  // Each editor gets a placeholder size, with nullptr added after the caller's arguments.
  return add_widget<Field>(0, 0, 10, 10, std::forward<Arguments>(arguments)..., nullptr);
}

}  // namespace

// A locked table uses the cell-cursor style instead of the expanding one, and this class adds no
// prefill or daybook keys to it.
Daybook_table::Daybook_table(int x, int y, int w, int h, View_host& host, bool locked)
    : Expanding_input_table(x, y, w, h, column_count, locked ? Style::cell_cursor : Style::expanding),
      host_(host),
      book_(host.book()),
      position_(host.contexts().daybook),
      locked_(locked),
      show_account_call_([this] { show_account_handler(); }) {
  col_header(1);
  row_header(0);
  // The contra editor is made first so it can get its selection title before set_column_data takes
  // it.
  auto* contra = editor<Account_number_input_field>(&book_.chart_of_accounts());
  contra->set_selection_title("Talvero - " + book_.name() + " - Vælg konto");
  set_column_data(voucher, "bilags-", "nummer", FL_ALIGN_RIGHT, column_chars(Column_kind::transaction_number),
                  editor<Interpreted_input_field<Transaction_number>>());
  set_column_data(date, "", "dato", FL_ALIGN_RIGHT, column_chars(Column_kind::date),
                  editor<Interpreted_input_field<Simple_date>>());
  set_column_data(text, "", "tekst", FL_ALIGN_LEFT, column_chars(Column_kind::text), editor<Any_input_field>());
  // The account column has a wider display width than its entry width, room for the account's
  // name.
  set_column_data(account, "", "konto", FL_ALIGN_LEFT, column_chars(Column_kind::account_entry),
                  editor<Account_or_invoice_number_input_field>(&book_),
                  column_chars(Column_kind::account_entry_display));
  set_column_data(vat_code, "moms-", "kode", FL_ALIGN_CENTER, column_chars(Column_kind::vat_code),
                  editor<Vat_code_input_field>(&book_.vat_codes()));
  set_column_data(debit, "til", "(debet)", FL_ALIGN_RIGHT, column_chars(Column_kind::amount),
                  editor<Interpreted_input_field<Money>>());
  set_column_data(credit, "fra", "(kredit)", FL_ALIGN_RIGHT, column_chars(Column_kind::amount),
                  editor<Interpreted_input_field<Money>>());
  set_column_data(contra_account, "bank/", "kasse", FL_ALIGN_LEFT, column_chars(Column_kind::account_entry), contra,
                  column_chars(Column_kind::account_entry_display));
  set_auto_fit_column(text);
  // The table opens on the daybook the book holds.
  set_daybook(book_.daybook());
}

Daybook_table::~Daybook_table() = default;

void Daybook_table::set_daybook(const std::vector<Daybook_entry>& lines, bool print, const std::string& closing_text) {
  // Ends any edit first, so an open editor's text does not land in the new rows.
  end_editing();
  rows(0);
  // Opening balances are taken from the book before any row exists; every later updated counts
  // from them.
  start_balances_ = valnor::shown_account_balances(book_);
  std::vector<std::vector<std::string>> rows_of_texts;
  rows_of_texts.reserve(lines.size() + 1);
  for (const Daybook_entry& line : lines) rows_of_texts.push_back(texts_of(line));
  // Each cell goes through set_display_data in column order, so a line's own VAT code,
  // written after its account, stays.
  add_rows(rows_of_texts);
  // The printout holds exactly the given lines, before the blank row below is added.
  if (print) Printable_table_base::print(closing_text);
  // An empty list, or one whose last line has content, gets a blank row to type into.
  if (lines.empty() || !lines.back().is_empty()) add_blank_row();

  // The saved cursor is clamped: row 12 in a five-row table becomes row 4, column 0; a negative
  // row goes to 0,0.
  int row = position_.row;
  int column = position_.column;
  if (row < 0) row = column = 0;
  if (row >= number_rows()) {
    row = number_rows() - 1;
    column = 0;
  }
  if (column < 0 || column >= number_columns()) column = 0;
  cursor_to(row, column);
  updated();
  // updated marks the table dirty; a fresh load is then reset to unchanged.
  set_content_changed(false);
  dirty_ = false;
}

std::vector<Daybook_entry> Daybook_table::get_result(bool drop_incomplete_tail) {
  try {
    end_editing();
    std::vector<Daybook_entry> lines = rows_as_lines();
    while (!lines.empty() && lines.back().is_empty()) lines.pop_back();
    if (drop_incomplete_tail)
      while (!lines.empty() && !lines.back().has_content()) lines.pop_back();
    return lines;
  } catch (const std::exception& error) {
    report_internal_error("Daybook_table::get_result()", std::string(error.what()));
  }
}

std::vector<Daybook_entry> Daybook_table::rows_as_lines() const {
  std::vector<Daybook_entry> lines;
  lines.reserve(static_cast<std::size_t>(number_rows()));
  std::vector<std::string> texts(column_count);
  for (int row = 0; row < number_rows(); ++row) {
    // The plain text of each cell, not its display form, goes into the lines.
    for (int column = 0; column < column_count; ++column) texts[column] = get_plain_text(row, column);
    lines.push_back(entry_of(texts));
  }
  return lines;
}

Dropped_voucher_files Daybook_table::take_dropped_files() {
  // The number is copied and the paths moved out; clear leaves the moved-from vector surely empty.
  Dropped_voucher_files taken{dropped_.number, std::move(dropped_.paths)};
  dropped_.paths.clear();
  return taken;
}

void Daybook_table::updated() {
  try {
    dirty_ = true;
    // Every update recomputes from all rows, not just the changed cell.
    Daybook_balance balance = recompute_daybook_balance(book_, rows_as_lines(), start_balances_);
    // Changed VAT codes are written through the base, past this class's override, which reacts
    // only to the account column.
    for (const auto& [row, code] : balance.vat_code_changes)
      Expanding_input_table::set_display_data(static_cast<int>(row), vat_code, make_display_element(vat_code, code));
    imbalance_ = balance.imbalance;
    balances_ = std::move(balance.balances);
    refused_amounts_ = std::move(balance.refused_amounts);
    // Only a set, non-empty callback is run.
    if (balance_action && *balance_action) (*balance_action)();
  } catch (const std::exception& error) {
    report_internal_error("Daybook_table::updated()", std::string(error.what()));
  }
}

void Daybook_table::set_display_data(int row, int column, const Display_element& element) {
  Expanding_input_table::set_display_data(row, column, element);
  if (column != account) return;
  // An account cell also writes the VAT code the account brings, over whatever code the row had.
  Expanding_input_table::set_display_data(
      row, vat_code, make_display_element(vat_code, vat_code_brought_by(book_, element.plain_text())));
}

bool Daybook_table::clear_selected_cells() {
  // When nothing was cleared, no rows are trimmed.
  if (!Expanding_input_table::clear_selected_cells()) return false;
  // Blank rows left at the end go, but for one, and never the first row.
  int first_blank = number_rows();
  while (first_blank > 1 && row_is_blank(first_blank - 1)) --first_blank;
  // Nothing to remove when at most one blank row trails.
  if (first_blank + 1 >= number_rows()) return true;
  // The cursor stays on the cleared cells, so the next key moves on from there, unless its
  // row went: then it goes to the blank row that is now the last.
  const Table_selection cleared = internal_get_selection();
  remove_rows(first_blank + 1, number_rows());
  // The anchor is clamped into the kept rows; the cursor row is already among them.
  if (cleared.cursor_row <= first_blank)
    set_selection_corners(std::min(cleared.anchor_row, first_blank), cleared.anchor_column, cleared.cursor_row,
                          cleared.cursor_column);
  else
    cursor_to(first_blank, 0);
  return true;
}

void Daybook_table::files_dropped(const std::vector<std::filesystem::path>& paths) {
  // Without a file_drop_action the drop is ignored.
  if (!file_drop_action || !*file_drop_action) return;
  const Table_position position = position_under_mouse();
  // A drop beside the lines belongs to no voucher.
  dropped_.number = position.is_cell() ? voucher_number_of(position.row) : Transaction_number();
  dropped_.paths = paths;
  (*file_drop_action)();
  redraw();
}

Transaction_number Daybook_table::voucher_number_of(int row) const {
  const Display_element cell = get_display_data(row, voucher, true);
  // A voucher cell that is not valid gives an unset number.
  return cell.valid() ? Transaction_number(cell.plain_text()) : Transaction_number();
}

Colour_pair Daybook_table::cell_colours(int row, int column, bool is_cursor, bool is_selected,
                                        const Display_element& element) {
  const Colour_pair base = Expanding_input_table::cell_colours(row, column, is_cursor, is_selected, element);
  // The text cell is coloured by the role of its line's voucher number.
  if (column == text && text_role(book_, get_display_data(row, voucher, true).plain_text()) == Cell_role::marked)
    return look().marked_colours;
  // The date cell is inverted only when it would otherwise have normal colours and is neither
  // cursor nor selected.
  if (column == date && base == look().normal_colours && !is_cursor && !is_selected &&
      date_role(element.plain_text(), Simple_date::today()) == Cell_role::inverted)
    return look().inverted_colours;
  return base;
}

bool Daybook_table::single_account_cell_selected() const {
  const Table_selection s = internal_get_selection();
  // Exactly one cell, in the account or the contra account column.
  return s.rows() == 1 && s.column_end - s.column_begin == 1 &&
         (s.column_begin == account || s.column_begin == contra_account);
}

std::vector<Fl_Menu_Item> Daybook_table::context_menu_items(int row, int column, int kind,
                                                            const Table_selection& selection) {
  std::vector<Fl_Menu_Item> items = Expanding_input_table::context_menu_items(row, column, kind, selection);
  if (!single_account_cell_selected()) return items;
  // "Vis Konto" comes first, above a divider.
  items.insert(items.begin(), action_entry("Vis &Konto", &show_account_call_, 0, FL_MENU_DIVIDER));
  return items;
}

void Daybook_table::show_account_handler() {
  if (!single_account_cell_selected()) return;
  const Table_selection s = internal_get_selection();
  const Account_number number(get_plain_text(s.row_begin, s.column_begin));
  // An unset or unknown account makes the menu entry do nothing.
  if (!number.is_valid() || !book_.chart_of_accounts().find_account(number).is_valid()) return;
  host_.show_account(number);
}

bool Daybook_table::handle_keyboard_event() {
  // Locked: no ctrl+z and no daybook keys.
  if (locked_) return Expanding_input_table::handle_keyboard_event();
  try {
    const int state = Fl::event_state();
    const int key = Fl::event_key();
    // ctrl+z reloads the daybook the book holds, so every edit since the lines were last handed to
    // the book is lost.
    if ((state & FL_CTRL) && key == 'z') {
      end_editing();
      set_daybook(book_.daybook());
      return true;
    }
    // The daybook keys act only with no modifier but shift.
    if (!(state & (FL_CTRL | FL_ALT | FL_META)) && daybook_key(key, (state & FL_SHIFT) != 0)) return true;
  } catch (const std::exception& error) {
    report_internal_error("daybook_table::handle_keyboard_event()", std::string(error.what()));
  }
  // Keys the daybook does not use, and those that threw, fall through to the base.
  return Expanding_input_table::handle_keyboard_event();
}

// The daybook's own keys; they are used up even when there is nothing to do.
bool Daybook_table::daybook_key(int key, bool shift) {
  switch (key) {
    case FL_F + 5:
      step(shift ? -1 : 1);
      return true;
    case FL_F + 6:
      if (shift) {
        // Column -1 tells copy_from_row_above to turn the amounts round instead of copying a cell.
        copy_from_row_above(-1);
      } else {
        copy_from_row_above(cursor_column());
      }
      return true;
    case FL_F + 7:
      // F7 swaps the cursor row's debit and credit display texts as they stand.
      if (cursor_is_cell()) {
        end_editing();
        const int row = cursor_row();
        const std::string debit_text = get_display_text(row, debit);
        set_display_text(row, debit, get_display_text(row, credit));
        set_display_text(row, credit, debit_text);
      }
      return true;
    default:
      return false;
  }
}

// F5 and shift+F5: the next or previous voucher number or date, from the cell or, when the
// cell does not hold one, from the cell above. A date outside the years a date can hold
// leaves the cell as it is.
void Daybook_table::step(int direction) {
  if (!cursor_is_cell()) return;
  const int row = cursor_row();
  const int column = cursor_column();
  if (column != voucher && column != date) return;
  end_editing();
  Display_element source = get_display_data(row, column, true);
  // With nothing valid in the cell, the cell above is used; the first row has none.
  if (!source.valid()) {
    if (row == 0) return;
    source = get_display_data(row - 1, column, true);
    if (!source.valid()) return;
  }
  if (column == voucher) {
    // The stepped voucher number is always written.
    set_display_text(row, column, stepped_transaction_number(Transaction_number(source.plain_text()), direction).to_text());
  } else if (const std::optional<Simple_date> next = stepped_date(Simple_date::parse_or_zero(source.plain_text()), direction)) {
    set_display_text(row, column, next->to_iso_text());
  }
}

// F6 copies the cell above; shift+F6 (column -1) turns the amounts of the line above round.
void Daybook_table::copy_from_row_above(int column) {
  if (!cursor_is_cell()) return;
  const int row = cursor_row();
  if (row == 0) return;
  end_editing();
  if (column >= 0) {
    // The display text of the same column is copied as it stands.
    set_display_text(row, column, get_display_text(row - 1, column));
  } else {
    const std::string above_debit = get_display_text(row - 1, debit);
    set_display_text(row, debit, get_display_text(row - 1, credit));
    set_display_text(row, credit, above_debit);
  }
}

void Daybook_table::cursor_moved(int row, int column) {
  // Prefill only when unlocked, in the voucher column of the first blank row after the lines, with
  // all rows below it blank.
  if (!locked_ && column == voucher && row >= 0 && row_is_blank(row) && all_rows_below_are_blank(row) &&
      all_rows_above_are_nonblank(row))
    prefill_new_line(row);
  // The position is saved on every move, locked or not, so set_daybook can put the cursor back.
  position_.row = row;
  position_.column = column;
}

void Daybook_table::prefill_new_line(int row) {
  Transaction_number above_number;
  Simple_date above_date;
  if (row >= 1) {
    above_number = voucher_number_of(row - 1);
    const Display_element above = get_display_data(row - 1, date, true);
    // An invalid date above leaves above_date default-constructed.
    if (above.valid()) above_date = Simple_date::parse_or_zero(above.plain_text());
  }
  // The proposal is told whether the daybook currently balances.
  const New_line_proposal proposal = propose_new_line(book_, above_number, above_date, imbalance_.is_null());
  set_display_text(row, voucher, proposal.number.to_text());
  set_display_text(row, date, proposal.date.to_iso_text());
  if (position_.suggest_same_contra_account && row >= 1)
    set_display_text(row, contra_account, get_plain_text(row - 1, contra_account));
  // The proposal is the table's, not the user's: a daybook only looked at is not saved for it,
  // and so its book does not count as changed since its last backup.
  const bool dirty_before = dirty_;
  // updated still runs, so the balances and VAT codes include the proposed line.
  updated();
  dirty_ = dirty_before;
  set_content_changed(false);
}

}  // namespace valnor
