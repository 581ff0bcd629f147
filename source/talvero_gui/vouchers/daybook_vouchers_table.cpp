/*
 * Shows the files of a voucher list as an editable table and turns the user's edits, drops, menu
 * choices and removals into calls on files_, which holds the list and supplies each cell's text.
 * Every change runs the same way: commit_edit closes an open editor and applies it through
 * data_changed, files_ acts, and fill rebuilds the rows from files_, keeping the cursor where it
 * can. With a set voucher number the table has two columns, name and type, instead of three.
 */
#include "talvero_gui/vouchers/daybook_vouchers_table.h"

#include "core/checks.h"
#include "core/logging.h"
#include "talvero_gui/shell/handler_failure.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace valnor {

namespace {

// Where the user typed, as the boxes name it.
std::string line_text(int row) { return "Linje " + std::to_string(row + 1); }

// The field edits the typed text as it stands, so that a number that is not one ("12x")
// reaches the list, which refuses it, instead of being read as the number it begins with.
Any_input_field* text_editor() { return add_widget<Any_input_field>(0, 0, 10, 10, nullptr); }

}  // namespace

Daybook_vouchers_table::Daybook_vouchers_table(int x, int y, int w, int h, Book& book, Daybook_vouchers* list,
                                               const Transaction_or_invoice_number& number, Callback* show_file)
    : Expanding_input_table(x, y, w, h, number.is_valid() ? 2 : 3, Style::editable_cells),
      files_(book, list, number),
      show_file_(show_file),
      edit_number_call_([this] { edit_transaction_number(); }),
      edit_name_call_([this] { edit_file_name(); }),
      remove_call_([this] { remove_selected(); }) {
  // This fails when the base table and files_ disagree, for the given number, about whether a
  // number column exists.
  check_postcondition(files_.column_count() == number_columns(), "Daybook_vouchers_table",
                      "files_.column_count() == number_columns()");
  col_header(1);
  row_header(0);
  // The number and the name are edited; the type is the file's own.
  std::vector<Generic_input_field*> editors;
  if (files_.has_number_column()) editors.push_back(text_editor());
  editors.push_back(text_editor());
  editors.push_back(nullptr);
  // There is one editor per column, and the nullptr leaves the type column read-only.
  lay_out_columns(*this, files_.columns(), Heading_lines::as_needed, editors);
  set_accepts_file_drops(true);
  fill();
}

Daybook_vouchers_table::~Daybook_vouchers_table() = default;

void Daybook_vouchers_table::update_table() {
  logging::log_debug() << "Daybook_vouchers_table::update_table() entry";
  // The open edit is applied before the list is read again, or the typed text would be overwritten
  // by the list's.
  commit_edit();
  files_.update();
  fill();
}

void Daybook_vouchers_table::fill() {
  // The cursor is remembered before the rows are cleared and put back clamped. With the cursor on
  // row 5 of 6 and two files removed, it lands on row 3, now the last one.
  const int row = cursor_row();
  const int column = cursor_column();
  rows(0);
  std::vector<std::vector<std::string>> texts(static_cast<std::size_t>(files_.row_count()));
  for (int r = 0; r < files_.row_count(); ++r)
    for (int c = 0; c < files_.column_count(); ++c) texts[static_cast<std::size_t>(r)].push_back(files_.cell(r, c).text);
  add_rows(texts);
  // The rows now match the list, so no cell counts as edited.
  set_content_changed(false);
  if (number_rows() > 0) cursor_to(std::clamp(row, 0, number_rows() - 1), std::clamp(column, 0, number_columns() - 1));
  redraw();
}

void Daybook_vouchers_table::commit_edit() {
  // data_changed runs only when end_editing returns true.
  if (end_editing()) data_changed();
}

Daybook_voucher_set Daybook_vouchers_table::selected_records() const {
  // With no rows there is no selection to name records by.
  if (number_rows() == 0) return {};
  const Table_selection selection = internal_get_selection();
  return files_.records(selection.row_begin, selection.row_end);
}

void Daybook_vouchers_table::remove_selected() {
  commit_edit();
  const Daybook_voucher_set records = selected_records();
  if (records.empty()) return;
  // Only answer 2 removes the records; the rows are read anew in every case.
  if (ask_question(files_.removal_question(records), "Nej, fortryd (Esc)", "Sle&t") == 2)
    run_guarded({"Fejl ved sletning af bilagsfiler"}, [&] { files_.remove(records); });
  logging::log_debug() << "done, update table";
  update_table();
}

bool Daybook_vouchers_table::one_row_selected() const {
  // The entries that act on one file require exactly one selected row.
  return number_rows() > 0 && internal_get_selection().rows() == 1;
}

void Daybook_vouchers_table::edit_cell(int column) {
  if (!one_row_selected()) return;
  // The cursor moves to the selected row first, so the editor opens in the cell that is edited.
  const int row = internal_get_selection().row_begin;
  cursor_to(row, column);
  start_editing(row, column, "");
}

void Daybook_vouchers_table::edit_transaction_number() {
  // Does nothing when the number is fixed, since the column is then absent.
  if (files_.has_number_column()) edit_cell(files_.number_column());
}

void Daybook_vouchers_table::edit_file_name() { edit_cell(files_.name_column()); }

void Daybook_vouchers_table::add_files(const std::vector<std::filesystem::path>& paths) {
  commit_edit();
  // The additions are reported before the rows are rebuilt, with one box for each failure or
  // shortened name.
  show_additions(files_.add_files(paths));
  fill();
}

void Daybook_vouchers_table::add_chosen_files(const std::vector<std::filesystem::path>& paths,
                                              Talvero_user_files& settings) {
  commit_edit();
  show_additions(files_.add_chosen_files(paths, settings));
  fill();
}

void Daybook_vouchers_table::show_additions(const std::vector<Daybook_voucher_files::Addition>& additions) {
  for (const Daybook_voucher_files::Addition& addition : additions) {
    // A file that was not added shows its error, and an added file whose name was shortened shows
    // the name asked for and the one kept; a plain addition shows nothing.
    if (!addition.added)
      show_error("Fejl ved tilføjelse af bilag", addition.error);
    else if (addition.shortened)
      show_error("Filnavnet var for langt", shortened_name_text(addition.file.filename().string(), addition.stem));
  }
}

void Daybook_vouchers_table::files_dropped(const std::vector<std::filesystem::path>& paths) {
  for (const std::filesystem::path& path : paths) logging::log_debug() << "file drop '" << path.string() << "'";
  // Dropped files take the same path as a note, with no remembered folder involved.
  add_files(paths);
}

std::vector<Fl_Menu_Item> Daybook_vouchers_table::context_menu_items(int, int, int, const Table_selection& selection) {
  // With no row or several rows selected, only removal is offered, since the other entries act on
  // one file.
  if (number_rows() == 0 || selection.rows() != 1) return {action_entry("Sle&t valgte filer", &remove_call_)};
  std::vector<Fl_Menu_Item> items = {action_entry("&Vis fil", show_file_)};
  if (files_.has_number_column()) items.push_back(action_entry("&Ret bilagsnummer", &edit_number_call_));
  items.push_back(action_entry("Om&døb fil", &edit_name_call_));
  items.push_back(action_entry("Sle&t fil", &remove_call_));
  return items;
}

// With no file there is nothing to remove yet; the entry shows, greyed, what the menu offers
// once there is.
std::vector<Fl_Menu_Item> Daybook_vouchers_table::empty_table_menu_items() {
  return {action_entry("Sle&t valgte filer", &remove_call_, 0, FL_MENU_INACTIVE)};
}

// A row's number is handled before its name, so a renumbered file has its new entry when
// its name is compared.
void Daybook_vouchers_table::data_changed() {
  // The table hands the focus back while it closes an editor, before the edit is done;
  // the edit is applied once it is.
  if (is_editing()) return;
  logging::log_debug() << "Daybook_vouchers_table::updated()";
  bool renumbering_failed = false;
  // Only rows present both in the table and in the list are compared, so a list that shrank under
  // the table is not read past its end.
  const int count = std::min(number_rows(), files_.row_count());
  for (int row = 0; row < count; ++row) {
    // A failed renumbering is only recorded, and the same row's name is still applied.
    if (files_.has_number_column() && !apply_number(row)) renumbering_failed = true;
    apply_name(row);
  }
  // The entry a renumbering stumbled over may have left the list: the rows are read anew.
  if (renumbering_failed) {
    files_.update();
    fill();
  }
}

// Returns true when the number is unchanged or was accepted. The cell is set from the list
// afterwards, so a refused number shows the old one again.
bool Daybook_vouchers_table::apply_number(int row) {
  const int column = files_.number_column();
  if (get_plain_text(row, column) == files_.cell(row, column).text) return true;
  bool applied = true;
  try {
    files_.renumber(row, get_plain_text(row, column));
  } catch (const std::exception& error) {
    show_exception_error("Fejl ved ændring af bilagsnummer", error, line_text(row) + ": ");
    applied = false;
  }
  show_entry(row, column);
  return applied;
}

void Daybook_vouchers_table::apply_name(int row) {
  const int column = files_.name_column();
  const std::string typed = get_plain_text(row, column);
  // A cell whose text matches the list's was not touched and is skipped.
  if (typed == files_.cell(row, column).text) return;
  // The unusable_name catch comes before the general one, so such a name gets its own box instead
  // of the general error. A stored name that was shortened is told with both the requested and the
  // stored name; an empty optional tells nothing.
  try {
    const std::optional<Daybook_voucher_files::Renaming> renaming = files_.rename(row, typed);
    if (renaming && renaming->shortened)
      show_error("Filnavnet var for langt", shortened_name_text(renaming->requested_name, renaming->stored_name));
  } catch (const Daybook_voucher_files::unusable_name& error) {
    logging::log_debug() << "validation failed for new file name";
    show_error("Problematisk filnavn", line_text(row) + ":\n" + error.what());
  } catch (const std::exception& error) {
    show_exception_error("Fejl ved ændring af navn", error, line_text(row) + ": ");
  }
  // Whether renamed or refused, the cell shows what the list now holds.
  show_entry(row, column);
}

void Daybook_vouchers_table::show_entry(int row, int column) { set_display_text(row, column, files_.cell(row, column).text); }

bool Daybook_vouchers_table::print_key() {
  // The open edit is applied first, so the printout shows it.
  commit_edit();
  Printable_table_base::print();
  return true;
}

}  // namespace valnor
