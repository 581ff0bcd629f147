/*
 * Builds the view of the book's posted voucher files: a read-only table filling the panel above
 * one row of three buttons and a hint label. Showing a file and both exports act through the
 * table's Posted_voucher_files. Each action's work runs inside run_guarded with a text naming what
 * failed, and the table is redrawn after it. An export first asks for a target folder and does
 * nothing when none is chosen.
 */
#include "talvero_gui/vouchers/vouchers_panel.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/voucher_files/posted_voucher_files.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "talvero_gui/vouchers/voucher_export_folder.h"
#include "talvero_gui/vouchers/vouchers_table.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <filesystem>

namespace valnor {

namespace {

using Existing_file = Posted_voucher_files::Existing_file;

// The question's buttons show left to right as overwrite, skip, abort; Escape or closing it
// aborts.
Existing_file ask_about_existing_file(const std::filesystem::path& target) {
  // ask_question gives the number of the chosen caption; 1 (Afbryd) and 0 (Escape or the close
  // box) both fall to the default and abort.
  switch (ask_question(existing_file_question(target), "Afbryd (Esc)", "S&pring over", "Overs&kriv")) {
    case 2:
      return Existing_file::skip;
    case 3:
      return Existing_file::overwrite;
    default:
      return Existing_file::abort;
  }
}

}  // namespace

Vouchers_panel::Vouchers_panel(View_host& host) : host_(host) {
  Callback& show_call = hold_callback([this] { show_file(); });
  Callback& export_selected_call = hold_callback([this] { export_selected(); });
  Callback& export_all_call = hold_callback([this] { export_all(); });
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // The table takes all the height but one widget row and the gaps above and below it.
  const int table_height = area.h - style.widget_height - 2 * style.gap;
  Book& book = host.book();
  // The context remembers the cursor between showings, and voucher_to_show names the voucher whose
  // first file the cursor starts on.
  table_ = add_widget<Vouchers_table>(area.x, area.y, area.w, table_height, book.vouchers(), host.contexts().vouchers,
                                      host.voucher_to_show(), &show_call, &export_selected_call);
  table_->add_print_heading("Oversigt over bilagsfiler");
  table_->add_print_heading(book.name());

  // Three buttons and the hint, which takes the room of two.
  const int button_width = (area.w - 3 * style.gap) / 5;
  Place place;
  place.x = place.x0 = area.x;
  place.y = place.y0 = area.y + table_height + style.gap;
  create<Button>(&place, button_width, style.widget_height, "Vis fil (F4)", &show_call)->shortcut(FL_F + 4);
  create<Button>(&place, button_width, style.widget_height, "Eksportér valgte filer (F5)", &export_selected_call)
      ->shortcut(FL_F + 5);
  create<Button>(&place, button_width, style.widget_height, "Eksportér alle filer (F6)", &export_all_call)
      ->shortcut(FL_F + 6);
  // The hint gets whatever width is left from the third button to the right edge.
  create<Label>(&place, area.x + area.w - place.x, style.widget_height, "Flere funktioner i menutasten/højre musetast",
                one_line_alignment);
  // Only the table grows when the panel is resized; the button row keeps its size.
  resizable(table_);
  end();
}

Vouchers_panel::~Vouchers_panel() = default;

void Vouchers_panel::print() { table_->Printable_table_base::print(); }

void Vouchers_panel::focus_when_shown() { table_->take_focus(); }

void Vouchers_panel::show_file() {
  run_guarded({"Bilagsfilen kunne ikke vises"}, [this] { table_->files().show_current(); });
  // The redraw follows the guarded call.
  table_->redraw();
}

void Vouchers_panel::export_selected() { export_files(table_->selected_records()); }

void Vouchers_panel::export_all() { export_files(table_->files().all_records()); }

void Vouchers_panel::export_files(const std::set<Voucher_record>& records) {
  Talvero_user_files& settings = host_.user_files();
  const std::filesystem::path folder = choose_voucher_export_folder(settings);
  // An empty path means the user cancelled the chooser: nothing is copied and nothing is shown.
  if (folder.empty()) return;
  run_guarded({"Eksport af bilagsfiler mislykkedes"}, [&] {
    // ask_about_existing_file decides each file already in the folder, and the settings let the
    // export remember the folder; only an aborted export is reported.
    if (table_->files().export_files(records, folder, ask_about_existing_file, settings) ==
        Posted_voucher_files::Export_result::aborted)
      show_program_error("Eksport af filer afbrudt");
  });
  table_->redraw();
}

void install_vouchers_view() {
  // Each call of the factory builds a new panel on the host it is given.
  install_view(Now_showing_type::vouchers, [](View_host& host) -> Panel* { return new Vouchers_panel(host); });
}

}  // namespace valnor
