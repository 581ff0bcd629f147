/*
 * Builds the ERST report dialogue: a display table over the report rows, above a strip with the
 * F12 action and a back button. The dialogue is widened to fit the table's content when it needs
 * more room. F12 runs create_report_file, which first asks for confirmation when the book is not
 * closed, copies the whole table, and then writes the rows' records to a chosen .csv path inside a
 * guarded block. run_erst_report_dialogue keeps a modal scope open while the dialogue runs on the
 * caller's stack.
 */
#include "talvero_gui/ledger/erst_report_dialogue.h"

#include "core/logging.h"
#include "core/timestamps.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/ledger/erst_report_file.h"
#include "talvero_gui/shell/handler_failure.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/place.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <cmath>
#include <filesystem>

namespace valnor {

ERST_reporting_table::ERST_reporting_table(int x, int y, int w, int h, const Erst_report_rows& rows)
    : General_display_table(x, y, w, h, rows.column_count(), Style::cell_cursor) {
  // There is one header row and one header column. The user may resize columns, though not below a
  // row's height, but may not resize rows.
  row_header(1);
  col_header(1);
  col_resize(1);
  col_resize_min(look().row_height);
  row_resize(0);
  lay_out_columns(*this, Erst_report_rows::columns(), Heading_lines::always_two);
  show_rows(&rows);
}

ERST_reporting_table::~ERST_reporting_table() = default;

// As tall as a view, so that the overview shows as many rows as the views do at every text
// size; as wide as a dialogue, or wider where the screen has room for names cut otherwise.
ERST_report_dialogue::ERST_report_dialogue(const Book& book, const std::string& title, const Erst_report_rows& rows)
    : Dialogue_window(ui_style().dialogue_width, ui_style().panel_height, true, title, -1.0),
      book_(book),
      rows_(rows) {
  Callback& report_call = hold_callback([this] { create_report_file(); });
  Callback& close_call = hold_callback([this] { hide(); });
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // Room for the two rows of controls is 3.5 lines, floored; at a 20-pixel line that gives 70
  // pixels.
  const int controls_height = static_cast<int>(std::floor(3.5 * style.line_height));
  table_ = add_widget<ERST_reporting_table>(area.x, area.y, area.w, area.h - controls_height, rows);
  table_->add_print_heading(title);

  auto* controls = add_widget<Button_group>(area.x, area.y + area.h - controls_height, area.w, controls_height);
  Place place;
  create<Active_label>(&place, area.w, style.widget_height, "Kopiér ovenstående og opret csv-fil til indberetning (F12)",
                       &report_call, FL_F + 12);
  place.next_row(style.line_height);
  create<Cancel_button>(&place, style.width_15, style.widget_height, "Tilbage (Esc)", &close_call);
  controls->end();
  resizable(table_);
  end();
  // The table's content width plus the frame the dialogue adds around the table. The dialogue only
  // ever grows to this, never shrinks.
  const int wanted = table_->width_for_content() + w() - table_->w();
  if (wanted > w()) resize_on_screen(wanted, h());
}

ERST_report_dialogue::~ERST_report_dialogue() = default;

void ERST_report_dialogue::create_report_file() {
  // Only an answer of 3, the third button "Ja, det er meningen", goes on. Any other answer ends
  // here before anything is copied.
  if (!book_.closed() &&
      ask_question("Du er ved at oprette en indberetningsfil\nfor et regnskab, der ikke er afsluttet.", "",
                   "&Nej hov, det er en fejl (Esc)", "&Ja, det er meningen") != 3)
    return;
  table_->copy_all();
  run_guarded({"Fejl ved oprettelse af indberetningsfil"}, [this] {
    const std::filesystem::path path =
        choose_file_to_save("Vælg navn og placering for indberetningsfil - OBS: SKAL hedde '.csv' til efternavn",
                            "csv-fil\t*.csv", proposed_erst_report_file_name(local_timestamp_compact(), book_.name()),
                            ".csv", {});
    // An empty path ends the step without writing anything.
    if (path.empty()) return;
    // A poor file name only produces a warning; the file is still written under that name.
    if (const std::string warning = erst_report_file_name_warning(path); !warning.empty())
      show_error("Uhensigtsmæssigt filnavn", warning);
    write_erst_report_file(path, rows_.records());
    logging::log_info() << "ERST report written to " << path.string();
  });
}

void run_erst_report_dialogue(const Book& book, const std::string& title, const Erst_report_rows& rows) {
  const Modal_scope scope;
  ERST_report_dialogue dialogue(book, title, rows);
  run_modal(dialogue);
}

}  // namespace valnor
