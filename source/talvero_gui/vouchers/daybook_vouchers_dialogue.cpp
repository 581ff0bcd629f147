/*
 * Lays out the voucher files dialogue around a Daybook_vouchers_table and sends each button to the
 * table or to a file chooser, the note editor or the export folder chooser. The table holds the
 * files and does the adding, removing and reading anew. The handlers here fetch the user's files
 * from the book for the remembered folders, and redraw the table after a guarded action.
 * run_daybook_vouchers_dialogue picks the title and hint from the owner and runs the dialogue
 * modally.
 */
#include "talvero_gui/vouchers/daybook_vouchers_dialogue.h"

#include "core/checks.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/vouchers/create_note_dialogue.h"
#include "talvero_gui/vouchers/daybook_vouchers_table.h"
#include "talvero_gui/vouchers/voucher_export_folder.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace valnor {

namespace {

// Gives "Talvero - <book name> - <words>", the same pattern that the views' titles use.
std::string dialogue_title(const Book& book, const std::string& words) {
  return "Talvero - " + book.name() + " - " + words;
}

}  // namespace

// Delegates with a null list and an unset number, so the table shows the book's own files with a
// number column.
Daybook_vouchers_dialogue::Daybook_vouchers_dialogue(Book& book)
    : Daybook_vouchers_dialogue(book, nullptr, dialogue_title(book, "Bilagsfiler hørende til kassekladden"),
                                Transaction_or_invoice_number(), "Esc: tilbage til kassekladden") {}

Daybook_vouchers_dialogue::Daybook_vouchers_dialogue(Book& book, Daybook_vouchers* list, const std::string& title,
                                                     const Transaction_or_invoice_number& number,
                                                     const std::string& hint)
    : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height + ui_style().button_row_height, true,
                      title, -1.0),
      book_(book) {
  // Each button is bound to a callback held by the dialogue. The table is also given show_call,
  // which its context menu's "Vis fil" entry uses.
  Callback& show_call = hold_callback([this] { show_file_handler(); });
  Callback& add_call = hold_callback([this] { add_files_handler(); });
  Callback& note_call = hold_callback([this] { add_note_handler(); });
  Callback& remove_call = hold_callback([this] { table_->remove_selected(); });
  Callback& export_call = hold_callback([this] { export_handler(); });
  Callback& refresh_call = hold_callback([this] { table_->update_table(); });

  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // Two rows of buttons beside the three lines of keys, and the line on dropping files.
  const int buttons_height = std::max(2 * style.widget_height + style.gap, 3 * style.line_height);
  // The table gets what is left after the buttons, the drop line and two gaps. Example: with an
  // inner height of 500, widget height 25, gap 5 and line height 20, the buttons take max(55, 60)
  // = 60 and the table gets 500 - 60 - 20 - 10 = 410.
  const int table_height = area.h - buttons_height - style.line_height - 2 * style.gap;
  table_ = add_widget<Daybook_vouchers_table>(area.x, area.y, area.w, table_height, book, list, number, &show_call);
  table_->add_print_heading("Oversigt over kladdebilagsfiler");
  table_->add_print_heading(book.name());

  // Each button gets two ninths of the width left after three gaps, so the three buttons of the
  // first row take two thirds of it and leave the rest to the label of keys.
  const int button_width = (area.w - 3 * style.gap) * 2 / 9;
  Place place;
  place.x = place.x0 = area.x;
  place.y = place.y0 = area.y + table_height + style.gap;
  create<Button>(&place, button_width, style.widget_height, "&Vis fil (nyt vindue)", &show_call);
  create<Button>(&place, button_width, style.widget_height, "Tilføj fil(er) (F4)", &add_call)->shortcut(FL_F + 4);
  create<Button>(&place, button_width, style.widget_height, "Tilføj notat (F8)", &note_call)->shortcut(FL_F + 8);
  // The label runs from where the third button ended to the right edge, three lines tall.
  create<Label>(&place, area.x + area.w - place.x, 3 * style.line_height,
                "F2: redigér felt\nF5: ordn efter bilagsnummer\n" + hint);
  // With a fixed number the rows have no numbers to be ordered by.
  if (!number.is_valid()) create<Active_label>(&place, &refresh_call, FL_F + 5);
  place.next_row(style.widget_height + style.gap);
  create<Button>(&place, button_width, style.widget_height, "Sle&t valgte", &remove_call);
  create<Button>(&place, button_width, style.widget_height, "&Eksportér filer", &export_call);
  place.x = area.x;
  // The drop hint goes below both rows, whatever height the label of keys forced on them.
  place.y = area.y + table_height + buttons_height + 2 * style.gap;
  create<Label>(&place, area.w, style.line_height, "Filer kan også tilføjes med \"træk og slip\".",
                one_line_alignment);
  // Only the table grows when the window is resized.
  resizable(table_);
  end();
}

Daybook_vouchers_dialogue::~Daybook_vouchers_dialogue() = default;

// Both handlers that use remembered folders go through here; a book without the user's files fails
// the precondition check instead of being dereferenced.
Talvero_user_files& Daybook_vouchers_dialogue::settings() const {
  Talvero_user_files* files = book_.get_user_files();
  check_precondition(files != nullptr, "Daybook_vouchers_dialogue", "the book has the user's files");
  return *files;
}

void Daybook_vouchers_dialogue::add_files_handler() {
  Talvero_user_files& user_files = settings();
  const std::vector<std::filesystem::path> chosen = choose_files(
      "Vælg fil(er), der skal tilføjes som bilag", user_files.get_remembered_folder(voucher_source_folder_key));
  table_->add_chosen_files(chosen, user_files);
}

void Daybook_vouchers_dialogue::add_note_handler() {
  const std::filesystem::path note = run_create_note_dialogue();
  // An empty path means no note was written, and the rows are still read anew after the modal
  // editor; otherwise the note is added like a dropped file.
  if (note.empty())
    table_->update_table();
  else
    table_->add_files({note});
}

void Daybook_vouchers_dialogue::show_file_handler() {
  // A failure to open the file is reported instead of leaving the button's callback as an
  // exception, and the table is redrawn either way.
  run_guarded({"Bilagsfilen kunne ikke vises"}, [this] { table_->files().show(table_->selected_records()); });
  table_->redraw();
}

void Daybook_vouchers_dialogue::export_handler() {
  Talvero_user_files& user_files = settings();
  const std::filesystem::path folder = choose_voucher_export_folder(user_files);
  // An empty folder means none was chosen, and nothing is exported.
  if (folder.empty()) return;
  run_guarded({"Eksport af bilagsfiler mislykkedes"}, [&] { table_->files().export_files(folder, user_files); });
  table_->redraw();
}

void run_daybook_vouchers_dialogue(Book& book, Daybook_vouchers* list, const Transaction_or_invoice_number& number,
                                   Voucher_files_owner owner) {
  const Modal_scope scope;
  // The daybook's own files ignore the list and number passed in and use the one-argument
  // constructor.
  if (owner == Voucher_files_owner::daybook) {
    Daybook_vouchers_dialogue dialogue(book);
    run_modal(dialogue);
    return;
  }
  // Any owner other than a credit note counts as an invoice. The word fills both the title and the
  // hint, for example "Esc: tilbage til fakturaen".
  const std::string invoice = owner == Voucher_files_owner::credit_note ? "kreditnotaen" : "fakturaen";
  Daybook_vouchers_dialogue dialogue(book, list, dialogue_title(book, "Bilagsfiler hørende til " + invoice), number,
                                     "Esc: tilbage til " + invoice);
  run_modal(dialogue);
}

}  // namespace valnor
