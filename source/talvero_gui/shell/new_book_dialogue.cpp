/*
 * Collects a new book's name, period and chart source, and builds the book into the Book the
 * caller passed in. The chart choice lists the installation's standard charts followed by two
 * fixed items. chosen_chart turns the chosen index into a chart file: a standard chart's path,
 * another book's chart file, or a CSV file the user picks. ok_handler checks the input, gets the
 * chart file, reads the chart and the VAT codes, then assigns the new Book and hides the dialogue;
 * any failure leaves the dialogue open.
 */
#include "talvero_gui/shell/new_book_dialogue.h"

#include "talvero_engine/book/new_book_checks.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_gui/shell/choose_from_list.h"
#include "talvero_gui/shell/field_changes.h"
#include "talvero_gui/shell/handler_failure.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl_Choice.H>

#include <string>

namespace valnor {

namespace {

constexpr const char* error_title = "Fejl ved oprettelse af regnskab";
// The two fixed items always follow the standard charts' names. chosen_chart tells them apart by
// position, not by text.
constexpr const char* copy_chart_item = "-- Kopiér kontoplan fra et eksisterende regnskab --";
constexpr const char* own_chart_item = "-- Indlæs egen kontoplan fra fil (LÆS VEJLEDNINGEN FØRST!) --";

// A menu shows "&" as the underline of the next letter; a file name means it as itself.
std::string as_menu_text(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') escaped += '&';
    escaped += c;
  }
  return escaped;
}

// Added without FLTK's reading of "/" and "_" in the text, which a file name may hold.
void add_item(Fl_Choice& choice, const std::string& text) {
  // add returns the new item's index, and replace then sets its label as given, so only the
  // ampersand escaping applies.
  const int index = choice.add("x");
  choice.replace(index, as_menu_text(text).c_str());
}

}  // namespace

New_book_dialogue::New_book_dialogue(const Installation& installation, const Backup_settings& backup_settings,
                                     Temporary_settings& temporary_settings, Talvero_user_files& user_files,
                                     Book& book)
    : Dialogue_window(ui_style().dialogue_width, 8 * ui_style().row_height, true, "Opret nyt regnskab", -1.0),
      installation_(installation),
      backup_settings_(backup_settings),
      temporary_settings_(temporary_settings),
      user_files_(user_files),
      standard_charts_(installation),
      book_(book) {
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& ok_call = hold_callback([this] { ok_handler(); });
  Callback& dates_changed_call = hold_callback([this] { dates_changed_handler(); });
  const Ui_style& style = ui_style();
  Place place;
  create<Label>(&place, style.width_15, style.widget_height, "Regnskabsnavn", one_line_alignment);
  // The name field has no callback; only the dates are watched while typing.
  name_field_ = create<Any_input_field>(&place, 2 * style.width_25, style.widget_height, nullptr);
  place.next_row(style.row_height);
  create<Label>(&place, style.width_15, style.widget_height, "Startdato", one_line_alignment);
  start_field_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_10b, style.widget_height,
                                                              &dates_changed_call);
  place.next_row(style.row_height);
  create<Label>(&place, style.width_15, style.widget_height, "Slutdato", one_line_alignment);
  end_field_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_10b, style.widget_height,
                                                            &dates_changed_call);
  place.next_row(style.row_height);
  create<Label>(&place, style.width_15, style.widget_height, "Kontoplan", one_line_alignment);
  chart_choice_ = create<Fl_Choice>(&place, 2 * style.width_25, style.widget_height);
  for (const std::string& name : standard_charts_.names()) add_item(*chart_choice_, name);
  add_item(*chart_choice_, copy_chart_item);
  add_item(*chart_choice_, own_chart_item);
  chart_choice_->value(0);
  place.next_row(style.row_height);
  // The second row step leaves an empty row above the buttons.
  place.next_row(style.row_height);
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  create<OK_button>(&place, style.width_15, style.widget_height, &ok_call);
  end();
  report_every_change(*start_field_);
  report_every_change(*end_field_);
}

void New_book_dialogue::ok_handler() {
  run_guarded({error_title}, [this] {
    const std::string name = name_field_->get_text();
    const Simple_date start = date_from_field(start_field_);
    const Simple_date end = date_from_field(end_field_);
    // check_new_book names the field with the problem, and the focus goes there after the box.
    if (const std::optional<New_book_problem> problem = check_new_book(name, start, end)) {
      show_error(error_title, problem->message);
      switch (problem->field) {
        case New_book_field::name: name_field_->take_focus(); break;
        case New_book_field::start_date: start_field_->take_focus(); break;
        case New_book_field::end_date: end_field_->take_focus(); break;
      }
      return;
    }
    // source_book lives to the end of this lambda, so a book whose chart is copied stays open
    // until the new book is made.
    Book_owner source_book;
    const std::filesystem::path chart_file = chosen_chart(source_book);
    // An empty path means a chooser was cancelled: the dialogue stays open and shows nothing.
    if (chart_file.empty()) return;
    // Both files are read before the book's folder is made, so a damaged file makes nothing.
    const Chart_of_accounts chart(chart_file);
    const Vat_codes vat_codes(installation_.vat_codes_file());
    // If anything above throws, run_guarded shows it and book_ keeps its old value, because the
    // assignment is never reached.
    book_ = Book(&user_files_, &backup_settings_, &temporary_settings_, name, start, end, chart, vat_codes, {}, {}, {},
                 {}, {}, {});
    // Hiding only on success keeps the dialogue and its input after any problem.
    hide();
  });
}

std::filesystem::path New_book_dialogue::chosen_chart(Book_owner& source_book) {
  // With three standard charts, indices 0 to 2 are those charts, 3 copies another book's chart and
  // 4 reads the user's own file.
  const auto chosen = static_cast<std::size_t>(chart_choice_->value());
  const std::vector<std::string>& names = standard_charts_.names();
  if (chosen < names.size()) return standard_charts_.path_of(names[chosen]);
  if (chosen == names.size()) {
    const std::string book_name =
        choose_from_list("Hvilket regnskab skal kontoplan kopieres fra?", user_files_.get_book_names());
    // An empty name means the list was cancelled.
    if (book_name.empty()) return {};
    source_book = user_files_.open_book(book_name);
    return chart_of_accounts_file_path(source_book.get_folder());
  }
  return choose_file_to_open("Vælg egen kontoplan", "csv-fil i utf8 format\t*.csv", {});
}

void New_book_dialogue::dates_changed_handler() {
  refresh_unless_typing(start_field_);
  refresh_unless_typing(end_field_);
  const Simple_date start = date_from_field(start_field_);
  const Simple_date end = date_from_field(end_field_);
  // Both fields turn to the error colour only when both dates are valid and the start is not
  // before the end. A start equal to the end counts as wrong.
  if (!start.is_valid() || !end.is_valid() || start < end) return;
  colour_by_acceptance(*start_field_, false);
  colour_by_acceptance(*end_field_, false);
}

}  // namespace valnor
