/*
 * Assembles the chart-of-accounts view: a Layout_panel_table over the book's chart, tied to the
 * host's chart position, above a block of buttons. The buttons that change the chart are switched
 * off for a read-only book. Each handler that can change the chart first asks refuse_when_closed,
 * and after a change calls refill with the account the cursor should land on. The table is given
 * the same four actions, and activating a row runs show_account.
 */
#include "talvero_gui/ledger/layout_panel.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/ledger/chart_editor.h"
#include "talvero_gui/ledger/edit_account_dialogue.h"
#include "talvero_gui/ledger/layout_panel_table.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <exception>
#include <initializer_list>

namespace valnor {

Layout_panel::Layout_panel(View_host& host) : host_(host), book_(host.book()) {
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // Each callback is held by the panel, so the pointers given to the table remain valid for the
  // panel's lifetime.
  const Layout_actions actions{&hold_callback([this] { show_account_handler(); }),
                               &hold_callback([this] { edit_account_handler(); }),
                               &hold_callback([this] { new_account_handler(); }),
                               &hold_callback([this] { delete_account_handler(); })};
  table_ = add_widget<Layout_panel_table>(area.x, area.y, area.w, area.h - style.button_row_height, book_,
                                          host.contexts().chart_position, actions);
  // Activating a row shows its sheet, just like the "Vis konto" button does.
  table_->on_activate = actions.show_account;
  table_->add_print_heading("Kontoplan");
  table_->add_print_heading(book_.name());
  build_buttons(area.x, area.y + area.h - style.button_row_height, area.w);
  resizable(table_);
  end();
  // The table is filled only after end(), once all of the panel's children exist.
  table_->populate(Account_number());
}

Layout_panel::~Layout_panel() = default;

void Layout_panel::build_buttons(int x, int y, int w) {
  const Ui_style& style = ui_style();
  auto* group = add_widget<Button_group>(x, y, w, style.button_row_height);
  Place place;
  place.x = place.x0 = x;
  // The three rows stand in the middle of the room under the table.
  place.y = place.y0 = y + (style.button_row_height - 3 * style.line_height) / 2;
  // Makes a button at the next place with its handler held as a callback. A key of 0 adds no
  // shortcut beyond the caption's & mnemonic.
  const auto button = [&](int width, const char* caption, void (Layout_panel::*handler)(), int key) {
    auto* made = create<Button>(&place, width, style.widget_height, caption, &hold_callback([this, handler] {
                                  (this->*handler)();
                                }));
    if (key != 0) made->shortcut(key);
    return made;
  };
  Button* new_account = button(style.width_25, "&Ny konto", &Layout_panel::new_account_handler, 0);
  Button* delete_account = button(style.width_25, "Slet konto (DEL)", &Layout_panel::delete_account_handler, FL_Delete);
  Button* edit_account = button(style.width_25, "R&edigér konto", &Layout_panel::edit_account_handler, 0);
  button(style.width_25, "Vis &konto", &Layout_panel::show_account_handler, 0);
  place.next_row(style.line_height);
  const int wide = style.width_50 + style.gap;
  Button* add_accounts =
      button(wide, "Tilføj konti fra standardkontoplan (INS)", &Layout_panel::add_account_handler, FL_Insert);
  create<Label>(&place, style.width_50, style.widget_height, "Flere funktioner i menutasten/højre musetast",
                one_line_alignment);
  place.next_row(style.line_height);
  auto* erst_update = create<Active_label>(&place, wide, style.widget_height,
                                           "F12: Opdatér kontoplan med ERST numre fra anden kontoplan",
                                           &hold_callback([this] { erst_update_handler(); }), FL_F + 12);
  group->end();
  // A write-protected book's chart cannot change, so nothing that would change it is offered.
  if (book_.read_only())
    for (Fl_Widget* change : std::initializer_list<Fl_Widget*>{new_account, delete_account, edit_account,
                                                               add_accounts, erst_update})
      change->deactivate();
}

void Layout_panel::focus_when_shown() { table_->take_focus(); }

void Layout_panel::print() { table_->Printable_table_base::print(); }

bool Layout_panel::refuse_when_closed() const {
  try {
    // check_may_change throws Closed_chart_error when the chart may not change; its text is shown
    // and the caller stops. Any other exception passes on to the caller.
    Chart_editor(book_).check_may_change();
    return false;
  } catch (const Closed_chart_error& error) {
    show_error(Closed_chart_error::title, error.what());
    return true;
  }
}

void Layout_panel::refill(Account_number focus) {
  table_->populate(focus);
  table_->take_focus();
}

void Layout_panel::run_account_dialogue(Account_number account) {
  if (refuse_when_closed()) return;
  const std::string title = "Talvero - " + book_.name() + " - Redigér konto";
  // The dialogue returns the account to focus, and the table is refilled on it.
  refill(run_edit_account_dialogue(book_, host_.erst_chart(), title, account, host_.temporary_settings().allow_account_type_change));
}

void Layout_panel::new_account_handler() { run_account_dialogue(Account_number()); }

void Layout_panel::edit_account_handler() {
  const Account_number account = table_->get_result();
  if (account.is_valid()) run_account_dialogue(account);
}

void Layout_panel::show_account_handler() {
  const Account_number account = table_->get_result();
  if (!account.is_valid()) return;
  // Only a posting account has a sheet; for any other kind of account nothing happens.
  if (book_.chart_of_accounts().find_account(Account_or_invoice_number(account)).is_posting_account())
    host_.show_account(account);
}

void Layout_panel::delete_account_handler() {
  if (refuse_when_closed()) return;
  Account_number focus = table_->get_result();
  if (!focus.is_valid()) return;
  Chart_editor editor(book_);
  run_guarded({"Fejl ved sletning af konto"}, [&] {
    // An answer of 2, "Sle&t", deletes the account, and the editor returns the account to focus
    // next. If the user declines or the delete fails, focus stays on the account that was asked
    // about.
    if (ask_question(editor.delete_question(focus), "Nej, fortryd (Esc)", "Sle&t") == 2)
      focus = editor.delete_account(focus);
  });
  // The table is refilled even after a "no" or a failure that was shown.
  refill(focus);
}

}  // namespace valnor
