/*
 * Shows the postings a daybook would make in a display table, with a row of buttons along the
 * bottom. The commit button does not post. It sets the caller's flag and hides the dialogue. After
 * the modal run returns, the caller reads the flag and decides. run_accounting_entries_dialogue
 * builds the dialogue on its own stack inside a modal scope, so the book and postings only need to
 * outlive that call.
 */
#include "talvero_gui/daybook/accounting_entries_dialogue.h"

#include "core/logging.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

namespace valnor {

// Eight columns in single-row style; rows_ is a member, so the pointer handed to show_rows stays
// valid for the table's lifetime.
Accounting_entries_table::Accounting_entries_table(int x, int y, int w, int h, const Book& book,
                                                   const std::vector<Posting>& postings)
    : General_display_table(x, y, w, h, 8, Style::single_row), rows_(book, postings) {
  col_header(1);
  row_header(0);
  // Column widths and headings come from Accounting_entry_rows, with heading lines added only as
  // needed.
  lay_out_columns(*this, Accounting_entry_rows::columns(), Heading_lines::as_needed);
  show_rows(&rows_);
}

Accounting_entries_table::~Accounting_entries_table() = default;

Accounting_entries_dialogue::Accounting_entries_dialogue(const std::string& title, const Book& book,
                                                         const std::vector<Posting>& postings, bool* commit_requested)
    : Dialogue_window(ui_style().wide_dialogue_width, ui_style().panel_height, true, title, -1.0),
      commit_requested_(commit_requested) {
  Callback& close_call = hold_callback([this] { hide(); });
  Callback& print_call = hold_callback([this] { print(); });
  Callback& commit_call = hold_callback([this] { request_commit(); });
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // As tall as the main window, the table taking all the room above the buttons.
  table_ = add_widget<Accounting_entries_table>(area.x, area.y, area.w, area.h - style.widget_height - style.gap,
                                                book, postings);
  table_->add_print_heading(title);
  Place place;
  place.y = area.y + area.h - style.widget_height;
  // The three buttons share one Place on the bottom line, below the area the table leaves free.
  create<Cancel_button>(&place, style.width_25, style.widget_height, "Luk (Esc)", &close_call);
  create<Print_button>(&place, style.width_25, style.widget_height, &print_call);
  create<Button>(&place, style.width_25, style.widget_height, "Bogfør kladden (F10)", &commit_call)
      ->shortcut(FL_F + 10);
  // When the window is resized, the table takes the change and the buttons keep their size.
  resizable(table_);
  end();
  logging::log_debug() << "Accounting_entries_dialogue ctor done";
}

Accounting_entries_dialogue::~Accounting_entries_dialogue() = default;

void Accounting_entries_dialogue::show() {
  Dialogue_window::show();
  table_->take_focus();
}

void Accounting_entries_dialogue::request_commit() {
  *commit_requested_ = true;
  hide();
}

// Names Printable_table_base explicitly to choose which base's print runs.
void Accounting_entries_dialogue::print() { table_->Printable_table_base::print(); }

void run_accounting_entries_dialogue(const std::string& title, const Book& book, const std::vector<Posting>& postings,
                                     bool& commit_requested) {
  // The scope covers the whole modal run; the dialogue is destroyed as the call returns.
  const Modal_scope scope;
  Accounting_entries_dialogue dialogue(title, book, postings, &commit_requested);
  run_modal(dialogue);
}

}  // namespace valnor
