/*
 * Shows the result-and-balance view: a Balance_table above a group of two date fields, three
 * buttons, five check boxes and two active labels for F12 and F11. Each edit of a date field or
 * box runs update_from_fields. That reads the controls into Balance_options, computes Balance_rows
 * from the book's journal and accounts, swaps the table when the column set changes, and stores
 * the options in the host's balance context, which outlives the panel. The constructor fills the
 * controls from that context before the first update. The ERST action lists refusals or, after
 * consent, hands the mapped records to the report dialogue.
 */
#include "talvero_gui/ledger/balance_panel.h"

#include "core/logging.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/ledger/balance_rows.h"
#include "talvero_engine/ledger/erst_mapping.h"
#include "talvero_engine/ledger/erst_report_rows.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_gui/ledger/balance_table.h"
#include "talvero_gui/ledger/erst_report_dialogue.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/place.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <cmath>
#include <string>
#include <utility>

namespace valnor {

namespace {

// Used both as the heading of the guarded run and as the title of the box that names the accounts
// that cannot be mapped.
const char* const erst_refused_title = "ERST-oversigt kan ikke genereres";

// Asked before the ERST report is made; only the second answer, "&Ja, det er forstået", lets the
// report go ahead.
const char* const erst_consent_question =
    "Hvis du opretter en indberetningsfil skal du være helt sikker på,\n"
    "at sammenhængen mellem konti i din kontoplan og ERST-kontoplanen\n"
    "er rigtigt opsat.\n\n"
    "Gennemse omhyggeligt oversigten! Hvis sammenhængen mellem dine konti\n"
    "og ERST-konti ikke er rigtig, så ret ERST-kontonumre i kontoplanen.\n\n";

// Used by both the print heading and the window title, so the two always name the same period, in
// ISO form.
std::string period_text(const Balance_options& options) {
  return "perioden " + options.from_date.to_iso_text() + " til " + options.to_date.to_iso_text();
}

void set_box(Fl_Check_Button& box, bool on) { box.value(on ? 1 : 0); }

}  // namespace

// The two held callbacks are shared. Both date fields and all five boxes fire update_call_, and
// the table, its menu and the "Vis &konto" button fire show_account_call_.
Balance_panel::Balance_panel(View_host& host)
    : host_(host),
      book_(host.book()),
      context_(host.contexts().balance),
      update_call_(hold_callback([this] { update_from_fields(); })),
      show_account_call_(hold_callback([this] { show_account_handler(); })) {
  logging::log_debug() << "Balance_panel ctor";
  // A context with no valid dates yet falls back to the book's whole period. This must happen
  // before the table is built and the fields are filled from the context.
  if (!context_.options.from_date.is_valid()) context_.options.from_date = book_.start_date();
  if (!context_.options.to_date.is_valid()) context_.options.to_date = book_.end_date();

  const Ui_style& style = ui_style();
  const Area area = inner_area();
  const int height = style.widget_height;
  // Room for the first row of controls plus three steps of line_height and half a line to spare.
  // For example, widget_height 24 and line_height 30 give 24 + floor(105.0) = 129.
  const int controls_height = height + static_cast<int>(std::floor(3.5 * style.line_height));
  // The table is made first, so it is the panel's first child, and it takes all the height the
  // controls leave.
  table_ = add_widget<Balance_table>(area.x, area.y, area.w, area.h - controls_height, context_.options, context_,
                                     show_account_call_);

  auto* controls = add_widget<Button_group>(area.x, area.y + area.h - controls_height, area.w, controls_height);
  Place place;
  create<Label>(&place, style.width_10, height, "Fra dato:", one_line_alignment);
  from_field_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_15, height, &update_call_);
  create<Label>(&place, style.width_10, height, "Til dato:", one_line_alignment);
  to_field_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_15, height, &update_call_);
  create<Button>(&place, style.width_15, height, "h&ele året", &hold_callback([this] { whole_year(); }));
  create<Button>(&place, style.width_15, height, "Vis &konto", &show_account_call_);
  create<Button>(&place, style.width_15, height, "Kopiér &alt", &hold_callback([this] { copy_all_handler(); }));

  // For example, width_25 = 200 gives a box 320 wide; three boxes share one row.
  const int box_width = static_cast<int>(std::floor(1.6 * style.width_25));
  const auto box = [&](const char* caption) {
    // Each box fires update_call_, so ticking or clearing one recomputes the table at once.
    return create<FLButton<Fl_Check_Button>>(&place, box_width, height, caption, &update_call_, 0);
  };
  place.next_row(style.line_height);
  show_all_box_ = box("Vis alle konti - også konti uden posteringer");
  signed_box_ = box("Vis bevægelse og saldo med fortegn");
  hide_movement_box_ = box("Vis ikke bevægelse");
  place.next_row(style.line_height);
  blank_line_box_ = box("Blank linje efter sumkonti");
  hide_text_and_sums_box_ = box("Vis ikke tekst- og sumkonti");

  place.next_row(style.line_height);
  create<Active_label>(&place, style.width_40, height, "F12: 'revisorindstilling' + kopiér alt",
                       &hold_callback([this] { auditor_setting_handler(); }), FL_F + 12);
  create<Active_label>(&place, style.width_40, height, "F11: vis tilsvarende ERST-konti",
                       &hold_callback([this] { erst_mapping(); }), FL_F + 11);
  // Closing the group keeps later widgets out of it. Making the table resizable lets it take the
  // panel's size changes while the controls keep their height.
  controls->end();
  resizable(table_);
  end();

  // The fields show the context's period and the boxes its choices, so the first update reproduces
  // the view the user last left.
  from_field_->set_text(context_.options.from_date.to_text());
  to_field_->set_text(context_.options.to_date.to_text());
  set_boxes(context_.options);
  update_from_fields();
}

Balance_panel::~Balance_panel() = default;

void Balance_panel::focus_when_shown() { table_->take_focus(); }

void Balance_panel::print() { table_->Printable_table_base::print(); }

void Balance_panel::set_boxes(const Balance_options& options) {
  set_box(*show_all_box_, options.show_all_accounts);
  set_box(*signed_box_, options.signed_amounts);
  set_box(*hide_movement_box_, options.hide_movement);
  set_box(*blank_line_box_, options.blank_line_after_sum_accounts);
  set_box(*hide_text_and_sums_box_, options.hide_text_and_sum_accounts);
}

Balance_options Balance_panel::options_from_boxes() const {
  Balance_options options;
  options.show_all_accounts = show_all_box_->value() != 0;
  options.signed_amounts = signed_box_->value() != 0;
  options.hide_movement = hide_movement_box_->value() != 0;
  options.blank_line_after_sum_accounts = blank_line_box_->value() != 0;
  options.hide_text_and_sum_accounts = hide_text_and_sums_box_->value() != 0;
  options.from_date = date_from_field(from_field_);
  options.to_date = date_from_field(to_field_);
  return options;
}

// Refreshing the fields first lets a bad date show in the error colour even though the update then
// stops.
void Balance_panel::update_from_fields() {
  refresh_input_field(from_field_);
  refresh_input_field(to_field_);
  const Balance_options options = options_from_boxes();
  // With either date invalid, the context, table, headings and title all stay as they were.
  if (!options.from_date.is_valid() || !options.to_date.is_valid()) return;
  run_guarded({"Talvero", "Fejl ved beregning af resultat og balance:\n"}, [&] {
    // The rows are computed before anything changes, so a failure here leaves the table and the
    // context untouched.
    Balance_rows rows(book_.journal(), book_.book_accounts(), options);
    // Compared against the context's old options, so this must run before the context takes the
    // new ones. Equal column sets keep the current table.
    if (Balance_rows::columns_for(options) != Balance_rows::columns_for(context_.options)) replace_table(options);
    // Set before the headings and title, which read their period from the context.
    context_.options = options;
    set_print_headings();
    set_title();
    // set_rows requires rows with as many columns as the table, which is why any replacement
    // happened above.
    table_->set_rows(std::move(rows));
    table_->take_focus();
  });
}

// The column set is fixed when a table is made, so other columns need a new table; it takes
// the old one's place among the panel's widgets, first, where the keyboard starts.
void Balance_panel::replace_table(const Balance_options& options) {
  Balance_table* old = table_;
  Fl_Group* const current = Fl_Group::current();
  // Opening the panel as the current group makes add_widget attach the new table to this panel.
  // The caller's open group is then restored.
  Fl_Group::current(this);
  table_ = add_widget<Balance_table>(old->x(), old->y(), old->w(), old->h(), options, context_, show_account_call_);
  Fl_Group::current(current);
  // Put at the old table's index, so the order of children, and with it the keyboard's order,
  // stays the same.
  insert(*table_, find(old));
  // Made resizable before the old table is removed and deleted, so the panel never refers to a
  // freed widget.
  resizable(table_);
  remove(old);
  delete old;
}

void Balance_panel::set_print_headings() {
  // The table persists across updates, so old headings must be cleared or they would pile up.
  table_->clear_print_headings();
  table_->add_print_heading("Resultat og balance for " + period_text(context_.options));
  table_->add_print_heading(book_.name());
}

void Balance_panel::set_title() {
  host_.set_title("Talvero - " + book_.name() + " - Resultat og balance for " + period_text(context_.options));
}

void Balance_panel::whole_year() {
  // Goes through the same path as typing: the fields' texts change, then the usual update runs.
  from_field_->set_text(book_.start_date().to_text());
  to_field_->set_text(book_.end_date().to_text());
  update_from_fields();
}

void Balance_panel::show_account_handler() {
  logging::log_debug() << "Balance_panel::show_account_handler entry";
  const Account_number account = table_->account_at_cursor();
  logging::log_debug() << "Balance_panel::show_account_handler account " << account.to_text();
  // A sum, heading or blank row yields an unset account, and then nothing opens.
  if (account.is_valid()) {
    logging::log_debug() << "Balance_panel::show_account_handler calling dispatcher";
    host_.show_account(account);
  }
  logging::log_debug() << "Balance_panel::show_account_handler exit";
}

void Balance_panel::copy_all_handler() {
  table_->copy_all();
  table_->take_focus();
}

void Balance_panel::auditor_setting_handler() {
  // Only the boxes take the auditor's choices. The dates come back unchanged from the fields when
  // the update reads the controls again.
  set_boxes(auditor_setting(options_from_boxes()));
  update_from_fields();
  copy_all_handler();
}

void Balance_panel::erst_mapping() {
  run_guarded({erst_refused_title}, [this] {
    logging::log_debug() << "Balance_panel::erst_mapping";
    // Uses the end date of the last valid period shown, not a date that may be half-typed in the
    // field.
    Erst_overview overview =
        erst_overview(book_.journal(), book_.book_accounts(), context_.options.to_date, host_.erst_chart());
    // Any refusal stops the report; all refusals appear together in one box.
    if (!overview.refusals.empty()) {
      show_error(erst_refused_title, overview.refusals);
      return;
    }
    const std::string title =
        "Talvero - " + book_.name() + " - ERST format for " + period_text(context_.options);
    // Declining or closing the question ends the action without a report.
    if (ask_question(erst_consent_question, "Nej, fortryd", "&Ja, det er forstået") != 2) return;
    const Erst_report_rows rows(std::move(overview.records));
    run_erst_report_dialogue(book_, title, rows);
  });
}

void install_balance_view() {
  // The factory makes a new panel on the given host each time the balance view is shown.
  install_view(Now_showing_type::balance, [](View_host& host) -> Panel* { return new Balance_panel(host); });
}

}  // namespace valnor
