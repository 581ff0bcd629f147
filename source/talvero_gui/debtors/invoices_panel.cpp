/*
 * Lays out the invoice selection table above a two-row button area and keeps the panel's settings
 * in the host's invoices context. The order dropdown and the settled check box both call refresh.
 * Refresh copies them into the context, rebuilds the rows from the book and puts the cursor back
 * on the context's invoice number; the destructor writes the selected number back. The three "Vis"
 * actions are shared by the buttons and the table's setup, so both lead to the same handlers.
 */
#include "talvero_gui/debtors/invoices_panel.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/invoice_rows.h"
#include "talvero_gui/debtors/button_area.h"
#include "talvero_gui/selection/invoice_selection_table.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <string>

namespace valnor {

namespace {

// The first row holds the order and the check box, the second the three buttons and the hint; the
// table gets the height left above them less one gap.
constexpr int button_rows = 2;

// The dropdown's entries, in this order, each labelled by sort_order_label.
constexpr Invoice_order orders[] = {Invoice_order::priority, Invoice_order::number, Invoice_order::customer,
                                    Invoice_order::balance, Invoice_order::due_date};

}  // namespace

Invoices_panel::Invoices_panel(View_host& host)
    : host_(host), book_(host.book()), context_(host.contexts().invoices) {
  // Each action becomes one Callback, passed by address both to the table's setup and to the
  // widgets below.
  Callback& refresh_call = hold_callback([this] { refresh(); });
  Callback& vouchers_call = hold_callback([this] { show_vouchers(); });
  Callback& account_call = hold_callback([this] { show_customer_account(); });
  Callback& customer_call = hold_callback([this] { show_customer(); });
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  Invoice_selection_table_setup setup;
  setup.show_vouchers = &vouchers_call;
  setup.show_customer = &customer_call;
  setup.show_customer_account = &account_call;
  table_ = add_widget<Invoice_selection_table>(area.x, area.y, area.w,
                                               area.h - button_area_height(button_rows) - style.gap, setup);

  Place place;
  Button_group* buttons = create_button_area(area, button_rows, place);
  order_ = create<Dropdown_selector<Invoice_order>>(&place, style.width_25, style.widget_height, &refresh_call);
  for (const Invoice_order order : orders) order_->add_entry(std::string(sort_order_label(order)), order);
  // Chosen before the first refresh, so that refresh reads the remembered order instead of the
  // dropdown's first entry.
  order_->choose(context_.sort_order);
  settled_box_ = create<FLButton<Fl_Check_Button>>(&place, style.width_50, style.widget_height,
                                                   "Vis også &udlignede fakturaer/kreditnotaer", &refresh_call, 0);
  settled_box_->value(context_.show_settled ? 1 : 0);
  place.next_row(style.row_height);
  create<Button>(&place, style.width_15, style.widget_height, "Vis &bilag", &vouchers_call);
  create<Button>(&place, style.width_15, style.widget_height, "Vis &kundekonto", &account_call);
  create<Button>(&place, style.width_15, style.widget_height, "Vis k&unde", &customer_call);
  create<Label>(&place, style.width_50, style.widget_height, "Flere funktioner i menutasten/højre musetast",
                one_line_alignment);
  buttons->end();
  // Only the table grows and shrinks with the panel; the button area keeps its height.
  resizable(table_);
  end();
  refresh();
}

// Read before the table goes, so the next panel's refresh puts the cursor on the same invoice.
Invoices_panel::~Invoices_panel() { context_.invoice_number = table_->get_result().number; }

void Invoices_panel::refresh() {
  context_.sort_order = order_->chosen();
  context_.show_settled = settled_box_->value() != 0;
  std::unique_ptr<Invoice_rows> rows;
  // rows is set only when the Invoice_rows construction returns; run_guarded is given the title
  // and opening text of the box for a failure.
  run_guarded({"Talvero", "Fejl ved visning af fakturaer:\n"},
              [&] { rows = std::make_unique<Invoice_rows>(book_, context_.sort_order, context_.show_settled); });
  // The table is switched to the new rows before rows_ is replaced, so the old rows stay alive
  // while the table still points at them.
  table_->update(rows.get(), context_.invoice_number);
  rows_ = std::move(rows);
  // Cleared first so that repeated refreshes do not stack headings; the printout is headed by the
  // order's list heading and the book's name.
  table_->clear_print_headings();
  table_->add_print_heading(std::string(invoice_list_heading(context_.sort_order)));
  table_->add_print_heading(book_.name());
  table_->take_focus();
}

// Without a selected invoice there is nowhere to go: an unset number would show the voucher
// files of every voucher, and an empty customer the first customer.
void Invoices_panel::show_vouchers() {
  const Invoice_overview selected = table_->get_result();
  if (selected.number.is_valid()) host_.show_vouchers(Transaction_or_invoice_number(selected.number));
}

void Invoices_panel::show_customer_account() {
  const Invoice_overview selected = table_->get_result();
  // The test is still the invoice number, even though the customer views are reached through the
  // customer's uuid.
  if (selected.number.is_valid()) host_.show_customer_account_sheet(selected.customer_uuid);
}

void Invoices_panel::show_customer() {
  const Invoice_overview selected = table_->get_result();
  if (selected.number.is_valid()) host_.show_customer(selected.customer_uuid);
}

// Calls Printable_table_base's print explicitly, the table's printing base.
void Invoices_panel::print() { table_->Printable_table_base::print(); }

void Invoices_panel::focus_when_shown() { table_->take_focus(); }

}  // namespace valnor
