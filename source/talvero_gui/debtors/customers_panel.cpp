/*
 * Builds the customers view: a Customer_table above three rows of buttons, all acting on the
 * table's selection through callbacks held by the panel. Each action runs a dialogue or asks the
 * host to switch view, changes the book under run_guarded, and then calls refresh_list.
 * refresh_list rebuilds the Customer_rows from the book and replaces the table's rows. Switching
 * between five and twelve columns replaces the whole table, since its column count is fixed. The
 * customer last under the cursor is kept in the host's contexts, so the next panel opens on it.
 */
#include "talvero_gui/debtors/customers_panel.h"

#include "core/checks.h"
#include "core/logging.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/customer_import.h"
#include "talvero_engine/debtors/customer_rows.h"
#include "talvero_engine/debtors/debtor_deletion.h"
#include "talvero_gui/debtors/button_area.h"
#include "talvero_gui/debtors/customer_table.h"
#include "talvero_gui/debtors/edit_customer_dialogue.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace valnor {

namespace {

// The action buttons, the row with the editing buttons and the "Vis &alle felter" box, and the
// hint label.
constexpr int button_rows = 3;

}  // namespace

// remembered_id_ is bound to the string in the host's contexts, so what the panel writes there is
// still there after the panel is gone.
Customers_panel::Customers_panel(View_host& host)
    : host_(host),
      book_(host.book()),
      remembered_id_(host.contexts().customer_list_id),
      read_only_(book_.read_only()),
      view_call_(hold_callback([this] { view_customer(); })),
      edit_call_(hold_callback([this] { edit_customer(); })),
      delete_call_(hold_callback([this] { delete_customers(); })),
      invoices_call_(hold_callback([this] { show_customer_invoices(); })),
      account_sheet_call_(hold_callback([this] { show_account_sheet(); })) {
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // Computed once here; rebuild_table reuses it so that a replacement table gets the same size as
  // the first one.
  table_height_ = area.h - button_area_height(button_rows) - style.gap;
  rebuild_table();

  Place place;
  Button_group* buttons = create_button_area(area, button_rows, place);
  create<Button>(&place, style.width_25, style.widget_height, "Vis kundek&onto", &account_sheet_call_);
  create<Button>(&place, style.width_25, style.widget_height, "Vis fak&turaer", &invoices_call_);
  create<Button>(&place, style.width_25, style.widget_height, "Vis &kunde", &view_call_);
  // In a write-protected book the buttons that change customers are not made at all; the table's
  // options hide the same actions from its menu.
  if (!read_only_)
    create<Button>(&place, style.width_25, style.widget_height, "Slet kunde (DEL)", &delete_call_)->shortcut(FL_Delete);
  place.next_row(style.row_height);
  if (!read_only_) {
    create<Button>(&place, style.width_25, style.widget_height, "&Ny kunde", &hold_callback([this] { add_customer(); }));
    create<Button>(&place, style.width_25, style.widget_height, "&Redigér kunde", &edit_call_);
    create<Button>(&place, style.width_25, style.widget_height, "Tilføj poster fra &csv-fil",
                   &hold_callback([this] { import_customers(); }));
  }
  all_fields_box_ = create<FLButton<Fl_Check_Button>>(&place, style.width_25, style.widget_height, "Vis &alle felter",
                                                      &hold_callback([this] { toggle_all_fields(); }), 0);
  // compact_ starts true, so the box starts unchecked and the table starts with five columns.
  all_fields_box_->value(compact_ ? 0 : 1);
  place.next_row(style.row_height);
  create<Label>(&place, area.w, style.widget_height,
                "Yderligere funktioner: højreklik i tabellen eller brug menutasten", one_line_alignment);
  buttons->end();
  end();
  // Runs after end(), with the table built, so the cursor lands on the remembered customer or on
  // the first row.
  refresh_list(remembered_id_);
}

Customers_panel::~Customers_panel() {
  const std::vector<Customer> selected = table_->get_result();
  // Stores the first selected customer's identity in the host's contexts, or the empty string when
  // nothing is selected.
  remembered_id_ = selected.empty() ? std::string() : selected.front().internal_uuid;
}

// The table's column count is fixed when it is made, so the other set of columns needs a new
// table in the old one's place.
void Customers_panel::rebuild_table() {
  const Area area = inner_area();
  Customer_table_options options;
  options.show_all = !compact_;
  options.read_only = read_only_;
  options.view = &view_call_;
  options.edit = &edit_call_;
  options.delete_selected = &delete_call_;
  options.show_invoices = &invoices_call_;
  options.show_account_sheet = &account_sheet_call_;
  options.style = Expanding_input_table::Style::cell_cursor;

  // begin() makes this panel the current group so that the new table is added to it; the group
  // being built before is restored at the end, so widgets created later go where they went before.
  Fl_Group* const building = Fl_Group::current();
  begin();
  // Only on a rebuild; the first call finds no table.
  if (table_) {
    remove(table_);
    delete table_;
  }
  table_ = add_widget<Customer_table>(area.x, area.y, area.w, table_height_, options);
  // Moves the table back to the first place among the children, where the removed table stood,
  // instead of after the buttons.
  insert(*table_, 0);
  table_->on_activate = &view_call_;
  table_->add_print_heading("Kundeliste");
  table_->add_print_heading(book_.name());
  // The old table was deleted, so the panel's resizable widget has to point at the new one.
  resizable(table_);
  Fl_Group::current(building);
}

void Customers_panel::refresh_list(const std::string& customer_id) {
  std::unique_ptr<Customer_rows> rows;
  // Builds the rows with all twelve columns unless compact; if that throws, the failure is
  // reported and rows stays null.
  run_guarded({"Talvero", "Fejl ved visning af kunder:\n"},
              [&] { rows = std::make_unique<Customer_rows>(book_, !compact_); });
  const std::optional<int> row = rows ? rows->row_of(customer_id) : std::nullopt;
  // The table switches to the new rows before rows_ drops the old ones, so it never draws from
  // freed rows. Null rows give an empty table.
  table_->show_customers(rows.get(), row.value_or(0));
  rows_ = std::move(rows);
  // A customer that is no longer listed is forgotten, so the next visit opens on the first row.
  remembered_id_ = row ? customer_id : std::string();
  table_->take_focus();
}

void Customers_panel::add_customer() {
  check_precondition(!read_only_, "Customers_panel::add_customer", "!read_only");
  const std::optional<Customer> added =
      run_edit_customer_dialogue(book_, "Talvero - " + book_.name() + " - Ny kunde", Customer(), false);
  if (!added) return;
  // The list is reloaded after the attempt, aiming at the new customer; when storing failed, the
  // cursor lands on the first row.
  run_guarded({"Talvero", "Fejl ved tilføjelse af kunde:\n"}, [&] { book_.add_customer(*added); });
  refresh_list(added->internal_uuid);
}

void Customers_panel::edit_customer() {
  check_precondition(!read_only_, "Customers_panel::edit_customer", "!read_only");
  const std::vector<Customer> selected = table_->get_result();
  if (selected.empty()) return;
  const std::optional<Customer> edited =
      run_edit_customer_dialogue(book_, "Talvero - " + book_.name() + " - Redigér kunde", selected.front(), false);
  // An unchanged customer leaves the book and the list as they were.
  if (!edited || *edited == selected.front()) return;
  // The dialogue must keep the identity, since update_customer stores the edited customer over the
  // one with the same identity.
  check_invariant(edited->internal_uuid == selected.front().internal_uuid, "Customers_panel::edit_customer",
                  "customer.internal_uuid == selected.at(0).internal_uuid");
  run_guarded({"Talvero", "Fejl ved redigering af kunde:\n"}, [&] { book_.update_customer(*edited); });
  refresh_list(edited->internal_uuid);
}

void Customers_panel::view_customer() {
  const std::vector<Customer> selected = table_->get_result();
  if (!selected.empty())
    run_edit_customer_dialogue(book_, "Talvero - " + book_.name() + " - Vis Kunde", selected.front(), true);
  // Runs even with nothing selected, and puts the cursor back on the first row.
  refresh_list({});
}

void Customers_panel::delete_customers() {
  check_precondition(!read_only_, "Customers_panel::delete_customers", "!read_only");
  const std::vector<Customer> selected = table_->get_result();
  if (selected.empty()) {
    logging::log_debug() << "delete_customers() empty selection";
    return;
  }
  // Goes on only when ask_question answers 2; any other answer leaves the book unchanged.
  if (ask_question(deletion_question(selected), "Nej, fortryd (Esc)", "Sle&t") != 2) return;
  run_guarded({"Talvero", "Fejl ved sletning af kunder:\n"}, [&] { book_.delete_customers(selected); });
  refresh_list({});
}

void Customers_panel::show_customer_invoices() {
  const std::vector<Customer> selected = table_->get_result();
  if (!selected.empty()) host_.show_invoices_of_customer(selected.front().internal_uuid);
}

void Customers_panel::show_account_sheet() {
  const std::vector<Customer> selected = table_->get_result();
  if (!selected.empty()) host_.show_customer_account_sheet(selected.front().internal_uuid);
}

void Customers_panel::toggle_all_fields() {
  // The box has already changed when its callback runs, so its new value decides the column set.
  const bool compact = all_fields_box_->value() == 0;
  if (compact != compact_) {
    compact_ = compact;
    rebuild_table();
  }
  refresh_list({});
}

void Customers_panel::import_customers() {
  check_precondition(!read_only_, "Customers_panel::import_customers", "!read_only");
  show_information("Tilføj kunder fra csv-fil", std::string(customer_import_instructions));
  const std::filesystem::path path =
      choose_file_to_open("Vælg csv-fil med kundeinformation", "csv-fil\t*.csv", std::filesystem::path());
  if (!path.empty()) {
    // A failure while reading the file or adding the customers ends the whole step with an error
    // box; skipped entries are listed before anything is added.
    run_guarded({"Fejl ved indlæsning af csv-fil"}, [&] {
      const Customer_import import = read_customer_import_file(path, book_.customers());
      if (!import.skipped.empty()) show_information("Visse poster i filen overspringes", import.skipped);
      book_.add_customers(import.customers);
      show_program_information(customers_added_text(import.customers.size()));
    });
  }
  // Runs even when no file was chosen or the import failed.
  refresh_list({});
}

// Prints the table with the two headings added in rebuild_table.
void Customers_panel::print() { table_->Printable_table_base::print(); }

void Customers_panel::focus_when_shown() { table_->take_focus(); }

}  // namespace valnor
