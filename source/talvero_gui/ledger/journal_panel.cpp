/*
 * Assembles the journal view: a Journal_table over the book's ledger, above controls for the
 * order, the signed-amounts box, the jump buttons and a hint. The dropdown and the check box both
 * call update_view. update_view copies their state into the host's journal context, rebuilds the
 * table when the form of the amounts changes and reorders it otherwise, refills it, and sets the
 * title and the print heading. The panel holds the three jump callbacks, and both its buttons and
 * the table's context menu use them.
 */
#include "talvero_gui/ledger/journal_panel.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/ledger/ledger_book.h"
#include "talvero_gui/ledger/journal_table.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>

namespace valnor {

Journal_panel::Journal_panel(View_host& host)
    : host_(host),
      book_(host.book()),
      context_(host.contexts().journal),
      voucher_files_call_(hold_callback([this] { show_voucher_files(); })),
      show_account_call_(hold_callback([this] { show_account(); })),
      show_invoice_call_(hold_callback([this] { show_invoice(); })) {
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  const int controls_height = style.button_row_height;
  // The table is built first, so it is the panel's first child; a rebuilt table is put back at
  // that same index.
  build_table(area.x, area.y, area.w, area.h - controls_height);
  build_controls(area.x, area.y + area.h - controls_height + style.gap);
  resizable(table_);
  end();
  // The first fill and the title can only happen here, once both the table and the controls exist,
  // because update_view reads them all.
  update_view();
}

Journal_panel::~Journal_panel() = default;

void Journal_panel::build_table(int x, int y, int w, int h) {
  // Made in the panel also when it is rebuilt after the panel was ended.
  Fl_Group* const building = Fl_Group::current();
  begin();
  table_ = add_widget<Journal_table>(x, y, w, h, Journal_rows(ledger_book(book_), context_.sort_order,
                                                              context_.signed_amounts),
                                     context_, &voucher_files_call_, &show_account_call_, &show_invoice_call_);
  Fl_Group::current(building);
}

void Journal_panel::build_controls(int x, int y) {
  const Ui_style& style = ui_style();
  Callback& update_call = hold_callback([this] { update_view(); });
  const int h = style.widget_height;
  Place place;
  place.x = place.x0 = x;
  place.y = place.y0 = y;

  order_selector_ = create<Dropdown_selector<Journal_order>>(&place, style.width_25, h, &update_call);
  for (const Journal_order order : listed_journal_orders) order_selector_->add_entry(list_text(order), order);
  // The dropdown and the box start from the context, so the first update_view shows the view as it
  // was left.
  order_selector_->choose(context_.sort_order);
  signed_box_ = create<FLButton<Fl_Check_Button>>(&place, style.width_25, h, "beløb med fortegn (F12)", &update_call,
                                                  FL_F + 12);
  signed_box_->value(context_.signed_amounts ? 1 : 0);

  place.next_row(style.row_height);
  create<Button>(&place, style.width_15, h, "&Bilagsfiler", &voucher_files_call_);
  create<Button>(&place, style.width_15, h, "Vis f&aktura", &show_invoice_call_);
  create<Button>(&place, style.width_15, h, "Vis &konto", &show_account_call_);

  place.next_row(style.row_height);
  create<Label>(&place, style.width_50, h, "Flere funktioner i menutasten/højre musetast");
}

void Journal_panel::update_view() {
  const bool signed_amounts = signed_box_->value() != 0;
  context_.sort_order = order_selector_->chosen();
  context_.signed_amounts = signed_amounts;
  if (signed_amounts != table_->rows().signed_amounts()) {
    // The columns follow the form of the amounts, which a table has for life.
    const int x = table_->x(), y = table_->y(), w = table_->w(), h = table_->h();
    // The old table is taken out and deleted later. A new one with the new form is then built at
    // the same geometry and reinserted as the first child and the resizable widget.
    remove(table_);
    Fl::delete_widget(table_);
    build_table(x, y, w, h);
    insert(*table_, 0);
    resizable(table_);
  } else {
    table_->rows().set_order(context_.sort_order);
  }
  // fill puts the cursor back on the remembered entry and stores it in the context again.
  table_->fill();

  const std::string title = table_->rows().title();
  host_.set_title(title);
  table_->clear_print_headings();
  table_->add_print_heading(title);
  table_->take_focus();
  redraw();
}

void Journal_panel::show_voucher_files() {
  const Transaction_or_invoice_number voucher = table_->transaction_number_of_selection();
  if (voucher.is_valid()) host_.show_vouchers(voucher);
  table_->take_focus();
}

void Journal_panel::show_account() {
  if (const std::optional<int> row = table_->selected_row()) {
    const Account_or_invoice_number account = table_->rows().account(*row);
    // An invoice number opens the invoice and an account number opens its sheet; an unset number
    // does nothing.
    if (account.is_invoice() && account.is_valid())
      host_.show_invoice(account.invoice_number());
    else if (account.is_valid())
      host_.show_account(account.account_number());
  }
  table_->take_focus();
}

void Journal_panel::show_invoice() {
  if (const std::optional<int> row = table_->selected_row()) {
    const Transaction_or_invoice_number voucher = table_->rows().transaction_number(*row);
    if (voucher.is_invoice() && voucher.is_valid()) host_.show_invoice(voucher.invoice_number());
  }
  table_->take_focus();
}

void Journal_panel::print() { table_->Printable_table_base::print(); }

void Journal_panel::focus_when_shown() { table_->take_focus(); }

}  // namespace valnor
