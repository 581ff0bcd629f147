/*
 * Builds and drives the daybook view. The top is a Daybook_table, and below it a wrapping text
 * display of balance lines. Below that are buttons and key help, or, for a locked book, labels
 * saying why. The table reports every recomputation through balance_action, which rewrites the
 * balance text, and reports file drops through file_drop_action. The panel and the table share the
 * host's daybook position, which keeps the cursor, the contra-account choice and the told notices
 * across views.
 */
#include "talvero_gui/daybook/daybook_panel.h"

#include "core/debit_credit_text.h"
#include "core/logging.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/daybook/daybook_notices.h"
#include "talvero_gui/daybook/daybook_table.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/place.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <algorithm>
#include <exception>
#include <string>

namespace valnor {

namespace {

// Three help texts, each in its own label of button width on the last row; they are shown only
// when the daybook is not locked.
const char* const key_help[] = {
    "F2: redigér felt\nF5: næste dato- eller bilagsnummer\nF7: ombyt til/fra\n"
    "Bilagsfiler kan også tilføjes med \"Træk og slip\"",
    "F6: kopiér værdi fra felt ovenfor\nshift+F5: forrige dato- eller bilagsnummer\n"
    "ctrl+z: fortryd seneste ændringer\n",
    "shift+F6: til/fra \"omvendt\" fra felt ovenfor\n\nFlere funktioner i menutasten/højre museknap\n",
};

}  // namespace

// locked_ is fixed here: a read-only book, or a closed one unless the temporary setting allows
// changes. Changing the setting later does not unlock an existing panel. It relies on book_ and
// settings_ being declared, and so initialised, before it.
Daybook_panel::Daybook_panel(View_host& host)
    : host_(host),
      book_(host.book()),
      settings_(host.temporary_settings()),
      position_(host.contexts().daybook),
      locked_(book_.read_only() || (book_.closed() && !settings_.allow_closed_book_changes)),
      balance_buffer_(hold_text_buffer()) {
  logging::log_debug() << "Enter Daybook_panel ctor";

  const Ui_style& style = ui_style();
  const Area area = inner_area();
  const int help_lines = 4;
  // Locked: two label rows with one gap between them. Unlocked: two rows each followed by a gap,
  // then four help lines.
  const int buttons_height = locked_ ? 2 * style.widget_height + style.gap
                                     : 2 * (style.widget_height + style.gap) + help_lines * style.line_height;
  // The balance display is four and a half rows tall.
  const int balance_height = 9 * style.row_height / 2;
  // The table takes what is left after the balance area, the buttons and the two gaps around the
  // balance area.
  const int table_height = area.h - balance_height - buttons_height - 2 * style.gap;

  table_ = add_widget<Daybook_table>(area.x, area.y, area.w, table_height, host, locked_);
  // The table calls this after each recomputation, so the balance lines follow every edit.
  table_->balance_action = &hold_callback([this] { update_balance_text(); });
  table_->file_drop_action = &hold_callback([this] { voucher_files_dropped(); });
  table_->set_accepts_file_drops(true);

  balance_display_ = add_widget<Fl_Text_Display>(area.x, area.y + table_height + style.gap, area.w, balance_height);
  balance_display_->buffer(balance_buffer_);
  balance_display_->color(rgb_to_fl_color(style.background2));
  // A long line, such as a refused amount's, wraps instead of hiding its end to the right.
  balance_display_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  // The buttons start below the balance display, two gaps down from the table's bottom.
  build_buttons(area.x, area.y + table_height + balance_height + 2 * style.gap, area.w);
  resizable(table_);
  end();

  // The table was filled before balance_action was set, so the first balance text is written here.
  set_print_headings();
  update_balance_text();
  logging::log_debug() << "Leave Daybook_panel ctor";
}

Daybook_panel::~Daybook_panel() = default;

// Each notice is told once for each opening of the book, not at every return to the daybook:
// the user knows the book's state after the first time. A notice whose words changed, as the
// closed book's do when postings in it are allowed, is told again; a posting that leaves
// post-close entries tells of them itself.
void Daybook_panel::tell_when_shown() {
  // insert().second is true only for text not told before; told_notices lives in the shared
  // position, so it outlasts this panel.
  for (const Daybook_notice& notice : daybook_opening_notices(book_, settings_.allow_closed_book_changes))
    if (position_.told_notices.insert(notice.text).second) show_error(notice.title, notice.text);
}

void Daybook_panel::build_buttons(int x, int y, int w) {
  const Ui_style& style = ui_style();
  Place place;
  place.x = place.x0 = x;
  place.y = place.y0 = y;
  // Locked: labels only. A book that is both read-only and closed shows both. A book that is only
  // closed leaves the first row empty and shows its label on the second.
  if (locked_) {
    if (book_.read_only()) create<Label>(&place, w, style.widget_height, "Regnskabet er skrivebeskyttet");
    place.x = x;
    place.y += style.widget_height + style.gap;
    if (book_.closed()) create<Label>(&place, w, style.widget_height, "Regnskabet er afsluttet");
    return;
  }
  // Three buttons with two gaps share the width: with w 900 and a gap of 10, each is 293 wide.
  const int button_width = (w - 2 * style.gap) / 3;
  auto* vouchers = create<Button>(&place, button_width, style.widget_height, "Vis/tilføj/fjern bilagsfiler (F4)",
                                  &hold_callback([this] { show_voucher_files_handler(); }));
  vouchers->shortcut(FL_F + 4);
  // The button is still built but deactivated when no voucher-files dialogue is installed.
  if (!installed_voucher_files_dialogue()) vouchers->deactivate();
  create<Button>(&place, button_width, style.widget_height, "Check kladden og simulér bogføring (F8)",
                 &hold_callback([this] { simulate_handler(); }))
      ->shortcut(FL_F + 8);
  create<Button>(&place, button_width, style.widget_height, "Bogfør kladden (F10)",
                 &hold_callback([this] { post_handler(); }))
      ->shortcut(FL_F + 10);

  place.x = x;
  place.y += style.widget_height + style.gap;
  suggest_box_ = create<FLButton<Fl_Check_Button>>(&place, w, style.widget_height,
                                                   "Foreslå samme bank/kasse konto som foregående post",
                                                   &hold_callback([this] { suggest_box_changed(); }), 0);
  // The check box starts from the shared position, so the choice survives leaving the view.
  suggest_box_->value(position_.suggest_same_contra_account ? 1 : 0);

  place.x = x;
  place.y += style.widget_height + style.gap;
  for (const char* help : key_help) create<Label>(&place, button_width, 4 * style.line_height, help);
}

void Daybook_panel::save_before_leaving() {
  logging::log_debug() << "Daybook_panel::save_before_leaving(): read-only: " << (book_.read_only() ? "yes" : "no")
                       << ", dirty:" << (table_->dirty() ? "yes" : "no");
  // Nothing is written for a read-only book or a table unchanged since its last load or save.
  if (book_.read_only() || !table_->dirty()) return;
  try {
    // get_result(false) keeps trailing lines that are not empty but incomplete, so half-typed
    // lines are saved too.
    book_.update_daybook(table_->get_result(false));
  } catch (const std::exception& error) {
    // The failure reaches the caller as not_saved; the dirty flag stays set, so a later attempt
    // saves again.
    throw not_saved("Fejl ved gemning af kassekladde",
                    "Fejl ved gemning af kassekladde:\n" + platform::failure_text(error) +
                        "\n\nKassekladden vises fortsat med alle linjer. Afhjælp fejlen, og prøv igen.");
  }
  // Cleared only after the book took the lines.
  table_->clear_dirty();
}

void Daybook_panel::focus_when_shown() { table_->take_focus(); }

void Daybook_panel::print() { table_->Printable_table_base::print(); }

void Daybook_panel::set_print_headings() {
  table_->clear_print_headings();
  table_->add_print_heading("Kassekladde");
  table_->add_print_heading(book_.name());
}

void Daybook_panel::update_balance_text() {
  // The display may not exist yet when this is called.
  if (!balance_display_) return;
  // An amount the posting refuses counts for nothing, so while one is left the daybook is
  // not said to balance: each is named instead, as the posting would name it.
  std::string text;
  for (const std::string& refused : table_->refused_amounts()) text += refused + "\n";
  if (text.empty()) {
    const Money& imbalance = table_->imbalance();
    text = imbalance.is_null() ? std::string("Kladden er i balance\n")
                               : "Kladden er ikke i balance; ubalancen er " + debit_credit_prefix(imbalance) + "\n";
  }
  // After the balance line, each shown account follows with its number, name and running balance.
  for (const auto& [number, shown] : table_->shown_account_balances())
    text += number.to_text() + ", " + shown.account.name() + ": " + debit_credit_prefix(shown.running_balance) + "\n";
  balance_buffer_.text(text.c_str());
}

// Every file of the drop is tried; the ones that could not be attached are named with their
// reasons, after the list of those that were.
void Daybook_panel::voucher_files_dropped() {
  const Dropped_voucher_files dropped = table_->take_dropped_files();
  // The paths are already taken from the table here, so a refused drop does not linger.
  if (dropped.paths.empty()) return;
  if (locked_) {
    show_error("Fejl ved tilføjelse af bilag", book_.read_only() ? "Regnskabet er skrivebeskyttet" : "Regnskabet er afsluttet");
    return;
  }
  std::string report;
  std::string failures;
  for (const std::filesystem::path& path : dropped.paths) {
    const std::string name = "\"" + path.filename().string() + "\"";
    try {
      // Each file is attached on its own; one failure does not stop the rest.
      book_.add_daybook_voucher(Transaction_or_invoice_number(dropped.number), path);
      report += name + " tilføjet " +
                (dropped.number.is_valid() ? "til bilag " + dropped.number.to_text() + "\n" : " uden bilagsnummer\n");
    } catch (const std::exception& error) {
      failures += name + ": " + platform::failure_text(error) + "\n";
    }
  }
  // Failures are shown before the list of files that were added.
  if (!failures.empty()) show_error("Fejl ved tilføjelse af bilag", "Disse filer blev ikke tilføjet:\n" + failures);
  if (!report.empty()) show_information("Bilagsfiler tilføjet", report);
}

void Daybook_panel::show_voucher_files_handler() {
  const Voucher_files_dialogue* dialogue = installed_voucher_files_dialogue();
  // Without an installed dialogue the handler does nothing.
  if (!dialogue) return;
  {
    // The modal scope ends with this block, before the focus goes back to the table.
    const Modal_scope scope;
    (*dialogue)(book_, nullptr, Transaction_or_invoice_number(), Voucher_files_owner::daybook);
  }
  table_->take_focus();
  table_->redraw();
}

// Posting straight away, unlike simulating, runs the check and its warnings inside commit_handler.
void Daybook_panel::post_handler() { commit_handler(false); }

// Written straight into the shared position, which the table reads when it proposes a new line.
void Daybook_panel::suggest_box_changed() { position_.suggest_same_contra_account = suggest_box_->value() != 0; }

void install_daybook_view() {
  // Registers a factory that builds a new Daybook_panel on the given host for the daybook view.
  install_view(Now_showing_type::daybook, [](View_host& host) -> Panel* { return new Daybook_panel(host); });
}

}  // namespace valnor
