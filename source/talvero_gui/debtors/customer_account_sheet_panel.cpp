/*
 * Shows one customer's account sheet in a read-only table above a customer field and buttons. The
 * panel's update reads the field's customer, stores its identity in the host's contexts, resets
 * the print headings, rebuilds the table's rows and moves the focus to the table. The table owns
 * the row model and reports the cursor row's voucher, which the two actions pass to the host's
 * journal or voucher files view. The same two callbacks serve the buttons and the table's context
 * menu.
 */
#include "talvero_gui/debtors/customer_account_sheet_panel.h"

#include "talvero_engine/book/book.h"
#include "talvero_gui/debtors/button_area.h"
#include "talvero_gui/debtors/customer_display_and_input.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"


namespace valnor {

namespace {

// Field row, action button row, and the hint label row that also carries the Enter binding.
constexpr int button_rows = 3;

}  // namespace

Customer_account_sheet_table::Customer_account_sheet_table(int x, int y, int w, int h, const Book& book,
                                                           Callback* show_related_postings,
                                                           Callback* show_voucher_files)
    : General_display_table(x, y, w, h, Customer_account_sheet_rows::column_total, Style::single_row),
      book_(book),
      show_related_postings_(show_related_postings),
      show_voucher_files_(show_voucher_files) {
  row_header(0);
  col_header(1);
  lay_out_columns(*this, Customer_account_sheet_rows::columns(), Heading_lines::as_needed);
}

void Customer_account_sheet_table::update(const std::string& customer_uuid) {
  // The new rows are shown before the old ones are freed, so the table never holds freed rows; a
  // throw while building leaves rows_ untouched.
  auto rows = std::make_unique<Customer_account_sheet_rows>(book_, customer_uuid);
  show_rows(rows.get());
  rows_ = std::move(rows);
}

// Detach the table from the rows before freeing them.
void Customer_account_sheet_table::clear_rows() {
  show_rows(nullptr);
  rows_.reset();
}

Transaction_or_invoice_number Customer_account_sheet_table::voucher_number_of_cursor_row() const {
  const int row = cursor_position().row;
  // No rows, a negative cursor or one past the last row all give an unset number.
  if (!rows_ || row < 0 || row >= rows_->row_count()) return {};
  return rows_->voucher_number(row);
}

Money Customer_account_sheet_table::final_balance() const { return rows_ ? rows_->final_balance() : Money(0); }

std::vector<Fl_Menu_Item> Customer_account_sheet_table::context_menu_items(int, int, int, const Table_selection&) {
  std::vector<Fl_Menu_Item> items;
  if (show_related_postings_)
    items.push_back(action_entry("Vis samhørende &posteringer", show_related_postings_));
  if (show_voucher_files_) items.push_back(action_entry("Vis &bilagsfiler", show_voucher_files_));
  // The divider separates actions from copy entries only when at least one action is offered.
  if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
  items.push_back(menu_entry(Menu_entry::copy));
  items.push_back(menu_entry(Menu_entry::copy_all));
  return items;
}

Customer_account_sheet_panel::Customer_account_sheet_panel(View_host& host)
    : host_(host), book_(host.book()), remembered_id_(host.contexts().account_sheet_customer_id) {
  Callback& update_call = hold_callback([this] { update(); });
  Callback& postings_call = hold_callback([this] { show_related_postings(); });
  Callback& vouchers_call = hold_callback([this] { show_voucher_files(); });
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // The table takes the height left above the button area and one gap.
  table_ = add_widget<Customer_account_sheet_table>(area.x, area.y, area.w,
                                                    area.h - button_area_height(button_rows) - style.gap, book_,
                                                    &postings_call, &vouchers_call);

  Place place;
  Button_group* buttons = create_button_area(area, button_rows, place);
  create<Label>(&place, style.width_10, style.widget_height, "Kunde:", one_line_alignment);
  field_ = create<Customer_display_and_input>(&place, style.width_40, style.widget_height, book_, &update_call);
  place.next_row(style.row_height);
  create<Button>(&place, style.width_25, style.widget_height, "Vis samhørende &posteringer", &postings_call);
  create<Button>(&place, style.width_25, style.widget_height, "Vis &bilagsfiler", &vouchers_call);
  place.next_row(style.row_height);
  create<Label>(&place, style.width_50, style.widget_height, "Flere funktioner i menutasten/højre musetast",
                one_line_alignment);
  // This label ties the Enter key to update.
  create<Active_label>(&place, &update_call, FL_Enter);
  buttons->end();
  resizable(table_);
  end();

  // Starts on the remembered customer's name, or the book's first customer, then update builds its
  // sheet.
  field_->set_text(account_sheet_customer(book_, remembered_id_).navn);
  field_->take_focus();
  update();
}

void Customer_account_sheet_panel::update() {
  const Customer customer = field_->get_customer();
  // Stored before the validity check, so an invalid customer's identity replaces the old one as
  // well.
  remembered_id_ = customer.internal_uuid;
  refresh_input_field(field_);
  table_->clear_print_headings();
  if (!customer.is_valid()) {
    table_->clear_rows();
    field_->take_focus();
    return;
  }
  table_->add_print_heading(customer_account_sheet_heading(customer));
  table_->add_print_heading(book_.name());
  // A throw while building the rows leaves the old rows, though the new headings are already set.
  run_guarded({"Talvero", "Fejl ved visning af kundekonto:\n"}, [&] { table_->update(customer.internal_uuid); });
  table_->take_focus();
}

void Customer_account_sheet_panel::show_related_postings() {
  const Transaction_or_invoice_number voucher = table_->voucher_number_of_cursor_row();
  // An unset voucher, as with no rows, does nothing.
  if (voucher.is_valid()) host_.show_journal(voucher);
}

void Customer_account_sheet_panel::show_voucher_files() {
  const Transaction_or_invoice_number voucher = table_->voucher_number_of_cursor_row();
  if (voucher.is_valid()) host_.show_vouchers(voucher);
}

void Customer_account_sheet_panel::print() { table_->Printable_table_base::print(); }

}  // namespace valnor
