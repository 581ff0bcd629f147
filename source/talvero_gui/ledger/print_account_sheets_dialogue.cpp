/*
 * Builds a dialogue of account range, date range and sign fields, and prints account sheets from
 * them. All five inputs share one refresh callback, so editing any field refreshes all of them;
 * the constructor fills in the chart's first and last posting accounts and the book's start and
 * end dates, then refreshes once. print refreshes, builds the printout from the field texts,
 * measures its line width, asks for a printer and prints, all inside run_guarded so a failure is
 * reported instead of escaping.
 */
#include "talvero_gui/ledger/print_account_sheets_dialogue.h"

#include "book_printing/print_account_sheets.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/ledger/account_sheets_printout.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "talvero_gui/shell/handler_failure.h"
#include "ui_toolkit/dialogues/print_dialogue.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <memory>

namespace valnor {

Print_account_sheets_dialogue::Print_account_sheets_dialogue(const Book& book, const std::string& title)
    : Dialogue_window(ui_style().dialogue_width, 9 * ui_style().line_height, true, title, -1.0), book_(book) {
  const Ui_style& style = ui_style();
  // One callback, obtained before the fields that receive its address, is shared by all five
  // inputs.
  Callback& refresh_call = hold_callback([this] { refresh_fields(); });
  const int h = style.widget_height;
  const Chart_of_accounts& chart = book.chart_of_accounts();
  Place place;

  create<Label>(&place, style.width_15, h, "Fra konto:", one_line_alignment);
  from_account_ = create<Account_number_input_field>(&place, style.width_15, h, &chart, &refresh_call);
  // Each label and its field share a row; next_row moves down one line height.
  place.next_row(style.line_height);
  create<Label>(&place, style.width_15, h, "Til konto:", one_line_alignment);
  to_account_ = create<Account_number_input_field>(&place, style.width_15, h, &chart, &refresh_call);
  place.next_row(style.line_height);
  create<Label>(&place, style.width_15, h, "Fra dato:", one_line_alignment);
  from_date_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_15, h, &refresh_call);
  place.next_row(style.line_height);
  create<Label>(&place, style.width_15, h, "Til dato:", one_line_alignment);
  to_date_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_15, h, &refresh_call);
  place.next_row(style.line_height);
  signed_box_ = create<FLButton<Fl_Check_Button>>(&place, style.width_25, h, "beløb med fortegn (F12)", &refresh_call,
                                                  FL_F + 12);
  // A double gap separates the check box from the buttons.
  place.next_row(2 * style.line_height);
  create<Cancel_button>(&place, style.width_15, h, cancel_caption, &hold_callback([this] { hide(); }));
  create<Return_button>(&place, style.width_15, h, "Udskriv (Enter)", &hold_callback([this] { print(); }));
  add_resizable_box();
  end();

  // Initial texts are set after end(), and refresh_fields runs last so all four start in their
  // plain form.
  from_account_->set_text(chart.first_posting_account().to_text());
  to_account_->set_text(chart.last_posting_account().to_text());
  from_date_->set_text(book.start_date().to_iso_text());
  to_date_->set_text(book.end_date().to_iso_text());
  refresh_fields();
}

Print_account_sheets_dialogue::~Print_account_sheets_dialogue() = default;

void Print_account_sheets_dialogue::refresh_fields() {
  refresh_input_field(from_account_);
  refresh_input_field(to_account_);
  refresh_input_field(from_date_);
  refresh_input_field(to_date_);
  redraw();
}

void Print_account_sheets_dialogue::print() {
  run_guarded({"Kontokort kunne ikke udskrives", "Fejl ved udskrift af kontokort:\n"}, [this] {
    // Refreshing first brings the texts into plain form before they are read.
    refresh_fields();
    // The fields are judged before the printer is asked for, so a wrong date costs no file.
    const Account_sheets_printout printout(
        ledger_book(book_), {from_account_->get_text(), to_account_->get_text(), from_date_->get_text(),
                             to_date_->get_text(), signed_box_->value() != 0});
    // The same width goes to the print dialogue and to the printing, so the two agree.
    const int characters_per_line = account_sheets_line_width(printout, ui_style().print_line_chars);
    std::unique_ptr<Text_printer> printer = run_print_dialogue(characters_per_line);
    // A null printer means no printer or file was chosen; nothing is printed but the dialogue
    // still closes.
    if (printer) print_account_sheets(printout, std::move(printer), characters_per_line);
    // Reached only when nothing above threw; a failure skips it and the dialogue stays open.
    hide();
  });
}

void run_print_account_sheets_dialogue(const Book& book) {
  const Modal_scope scope;
  // The dialogue is a local, so it is destroyed once run_modal returns.
  Print_account_sheets_dialogue dialogue(book, "Talvero - " + book.name() + " - Udskriv kontokort fra-til");
  run_modal(dialogue);
}

}  // namespace valnor
