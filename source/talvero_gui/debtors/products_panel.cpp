/*
 * Builds the products view, a products table above two rows of buttons, and wires the show, edit,
 * delete and new actions to the table's activation, its context menu and the buttons. Each action
 * runs the product dialogue, hands any change to the book, shows a refusal, and reloads through
 * update. Update builds a fresh Product_rows, points the table at it, and only then replaces the
 * one the panel owns. The remembered identity is a reference into the host's contexts, written at
 * each update and in the destructor, so the view reopens on the same product.
 */
#include "talvero_gui/debtors/products_panel.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/debtor_deletion.h"
#include "talvero_engine/debtors/product_rows.h"
#include "talvero_gui/debtors/button_area.h"
#include "talvero_gui/debtors/edit_product_dialogue.h"
#include "talvero_gui/debtors/products_table.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <optional>
#include <vector>

namespace valnor {

namespace {

constexpr int button_rows = 2;

}  // namespace

Products_panel::Products_panel(View_host& host)
    : book_(host.book()), remembered_uuid_(host.contexts().product_focus_uuid), read_only_(book_.read_only()) {
  // The edit and delete callbacks are made before the table, because the table's context menu and
  // the buttons below point at the same ones.
  Callback& show_call = hold_callback([this] { show_product(); });
  Callback& edit_call = hold_callback([this] { edit_product(); });
  Callback& delete_call = hold_callback([this] { delete_products(); });
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  Products_table_options options;
  options.read_only = read_only_;
  options.edit = &edit_call;
  options.delete_selected = &delete_call;
  options.style = Expanding_input_table::Style::multi_row;
  // The table leaves room at the bottom for the two button rows and one gap between them.
  table_ = add_widget<Products_table>(area.x, area.y, area.w, area.h - button_area_height(button_rows) - style.gap,
                                      options);
  table_->on_activate = &show_call;
  table_->add_print_heading("Varer");
  table_->add_print_heading(book_.name());

  Place place;
  Button_group* buttons = create_button_area(area, button_rows, place);
  create<Button>(&place, style.width_15, style.widget_height, "&Ny vare", &hold_callback([this] { new_product(); }));
  // In a read-only book only "&Ny vare" is shown, and a refusal from the book is then shown by
  // run_guarded in new_product.
  if (!read_only_) {
    create<Button>(&place, style.width_15, style.widget_height, "&Redigér vare", &edit_call);
    create<Button>(&place, style.width_15, style.widget_height, "Slet vare (DEL)", &delete_call)->shortcut(FL_Delete);
  }
  place.next_row(style.row_height);
  create<Label>(&place, area.w, style.widget_height,
                "Yderligere funktioner: højreklik i tabellen eller brug menutasten", one_line_alignment);
  buttons->end();
  resizable(table_);
  end();
  // An empty or unknown remembered identity puts the cursor on the first row.
  update(remembered_uuid_);
}

Products_panel::~Products_panel() {
  // With nothing selected, the identity keeps the value the last update wrote.
  const std::vector<Product> selected = table_->selected_products();
  if (!selected.empty()) remembered_uuid_ = selected.front().uuid;
}

void Products_panel::update(const std::string& focus_uuid) {
  // The new rows are handed to the table before the old ones are released by the move, so the
  // table never points at destroyed rows.
  auto rows = std::make_unique<Product_rows>(book_.products());
  table_->update(rows.get(), focus_uuid);
  rows_ = std::move(rows);
  // After a deletion update({}) empties the remembered identity, so the next visit starts on the
  // first row.
  remembered_uuid_ = focus_uuid;
  table_->take_focus();
}

// A product the book refuses (a shortcut already used, a write-protected book) is shown, and
// the list is reloaded all the same.
void Products_panel::new_product() {
  const std::optional<Product> added =
      run_edit_product_dialogue(book_, "Talvero - " + book_.name() + " - Ny vare", Product(), false);
  if (!added) return;
  run_guarded({"Talvero", "Fejl ved tilføjelse af vare:\n"}, [&] { book_.add_product(*added); });
  // Runs even when the book refused the product; its identity is then not in the list and the
  // cursor falls back to the first row.
  update(added->uuid);
}

void Products_panel::show_product() {
  const std::vector<Product> selected = table_->selected_products();
  if (!selected.empty())
    run_edit_product_dialogue(book_, "Talvero - " + book_.name() + " - Vis vare", selected.front(), true);
  table_->take_focus();
}

void Products_panel::edit_product() {
  const std::vector<Product> selected = table_->selected_products();
  if (!selected.empty()) {
    const std::optional<Product> edited =
        run_edit_product_dialogue(book_, "Talvero - " + book_.name() + " - Redigér vare", selected.front(), false);
    // A product equal to the one selected is neither written to the book nor reloaded.
    if (edited && !(*edited == selected.front())) {
      run_guarded({"Talvero", "Fejl ved redigering af vare:\n"}, [&] { book_.update_product(*edited); });
      update(edited->uuid);
    }
  }
  table_->take_focus();
}

void Products_panel::delete_products() {
  const std::vector<Product> selected = table_->selected_products();
  // ask_question counts its buttons from 1, so 2 is the second button, "Sle&t".
  if (!selected.empty() && ask_question(deletion_question(selected), "Nej, fortryd (Esc)", "Sle&t") == 2) {
    // Each product the book refused to delete gets its own error box, and the others are still
    // deleted.
    for (const std::string& refusal : delete_each_product(book_, selected))
      show_program_error("Fejl ved sletning af vare:\n" + refusal);
    update({});
  }
  table_->take_focus();
}

void Products_panel::print() { table_->Printable_table_base::print(); }

void Products_panel::focus_when_shown() { table_->take_focus(); }

}  // namespace valnor
