/*
 * Builds a modal dialogue that shows the fields of one account and saves them to the book. The
 * constructor lays out the fields and fill_in loads an existing account, locking what its type
 * does not use. On "&Gem", typed_entry collects the raw texts and save_account_entry checks and
 * saves them. An Account_entry_error names the field, which field_of turns back into its widget
 * for the focus. run_edit_account_dialogue owns the dialogue on its stack and returns the result.
 */
#include "talvero_gui/ledger/edit_account_dialogue.h"

#include "core/logging.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/records/account_type.h"
#include "talvero_gui/ledger/erst_account_number_input_field.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Choice.H>

#include <algorithm>
#include <exception>
#include <utility>

namespace valnor {

namespace {

constexpr const char* error_title = "Fejl ved redigering af konto";
// The choice lists types 0 through Account_type::text, so a choice index is the type's value.
// fill_in and typed_entry rely on this.
constexpr int type_count = static_cast<int>(Account_type::text) + 1;

constexpr const char* erst_hint =
    "Her kan du eventuelt angive den tilsvarende konto i Erhvervsstyrelsens standardkontoplan version 1\n"
    "til brug for indrapportering. Flere konti kan 'pege på' en og samme konto i ERST-kontoplanen\n";

// The label before a field, then the field.
template <class Field, class... Arguments>
Field* labelled(Place& place, const char* label, int width, Arguments&&... arguments) {
  const Ui_style& style = ui_style();
  create<Label>(&place, style.width_25, style.widget_height, label, one_line_alignment);
  return create<Field>(&place, width, style.widget_height, std::forward<Arguments>(arguments)...);
}

// Twelve lines, or what the rows need where the controls are tall for their lines: half a
// control above the first row, seven lines to the hint, the hint and a line to the ERST field,
// two lines to the buttons, and half a control under them.
int dialogue_height(const Ui_style& style) {
  // For example, line_height 20, widget_height 24 and margin_y 10 give max(240, 10 + 72 + 200) =
  // 282.
  return std::max(12 * style.line_height, style.margin_y + 3 * style.widget_height + 10 * style.line_height);
}

}  // namespace

Edit_account_dialogue::Edit_account_dialogue(Book& book, const Erst_chart& erst_chart, const std::string& title,
                                             Account_number account, Account_number* result,
                                             bool type_change_allowed)
    : Dialogue_window(ui_style().dialogue_width, dialogue_height(ui_style()), true, title, -1.0),
      book_(book),
      erst_chart_(erst_chart),
      account_(account.is_valid() ? book.chart_of_accounts().find_account(Account_or_invoice_number(account))
                                  : Account_description()),
      existing_(account.is_valid()),
      result_(result) {
  // Set at once, so a cancelled dialogue returns the account it was given.
  if (result_) *result_ = account;
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& save_call = hold_callback([this] { save_handler(); });
  const Ui_style& style = ui_style();
  const int digits_15 = style.width_15;
  Place place;
  // Half a control of space above the first row.
  place.y += style.widget_height / 2;
  number_field_ = labelled<Any_input_field>(place, "Kontonummer", digits_15, nullptr);
  place.next_row(style.line_height);
  name_field_ = labelled<Any_input_field>(place, "Kontonavn", style.width_40, nullptr);
  place.next_row(style.line_height);
  type_choice_ = labelled<Fl_Choice>(place, "Kontotype", style.width_25);
  for (int index = 0; index < type_count; ++index)
    type_choice_->add(account_type_text(static_cast<Account_type>(index), true).c_str());
  place.next_row(style.line_height);
  shortcut_field_ = labelled<Any_input_field>(place, "Genvej", style.width_25, nullptr);
  place.next_row(style.line_height);
  vat_code_field_ = labelled<Any_input_field>(place, "Momskode", digits_15, nullptr);
  create<Label>(&place, style.width_40, style.widget_height, "(Se momskoder under Vis->Momskoder)",
                one_line_alignment);
  place.next_row(style.line_height);
  sum_from_field_ = labelled<Any_input_field>(place, "Sumfra", digits_15, nullptr);
  place.next_row(style.line_height);
  show_balance_box_ =
      labelled<FLButton<Fl_Check_Button>>(place, "Saldovisning i kassekladde", style.width_25, "", nullptr, 0);
  place.next_row(style.line_height);
  // Spans the dialogue's inner width and is two controls high; the next step clears its height
  // plus a line.
  create<Label>(&place, inner_area().w, 2 * style.widget_height, erst_hint);
  place.next_row(style.widget_height + style.line_height);
  erst_field_ = labelled<Erst_account_number_input_field>(place, "ERST kontonummer", digits_15, erst_chart_,
                                                          "Vælg ERST-konto", nullptr);
  erst_text_ = create<Label>(&place, style.width_40, style.widget_height, "", one_line_alignment);
  place.next_row(2 * style.line_height);
  create<Cancel_button>(&place, digits_15, style.widget_height, cancel_caption, &cancel_call);
  create<Button>(&place, digits_15, style.widget_height, "&Gem", &save_call);
  end();
  // Run after end(), so every widget exists before values are loaded into it.
  fill_in(type_change_allowed);
}

void Edit_account_dialogue::fill_in(bool type_change_allowed) {
  // A new account starts on the first type with every field editable.
  type_choice_->value(0);
  if (!existing_) return;
  const Account_type type = account_.type();
  const bool regular = is_regular_account_type(type);
  number_field_->set_text(account_.number().to_text());
  // An existing account's number cannot be changed here.
  number_field_->set_read_only(true);
  name_field_->set_text(account_.name());
  type_choice_->value(static_cast<int>(type));
  if (!type_change_allowed)
    for (int index = 0; index < type_count; ++index)
      if (index != static_cast<int>(type)) type_choice_->mode(index, FL_MENU_INACTIVE);
  shortcut_field_->set_text(account_.shortcut());
  shortcut_field_->set_read_only(!regular);
  vat_code_field_->set_text(account_.vat_code());
  // The VAT code can be edited only on income and expense accounts.
  vat_code_field_->set_read_only(type != Account_type::income && type != Account_type::expense);
  sum_from_field_->set_text(account_.sum_from().to_text());
  sum_from_field_->set_read_only(!is_sum_account_type(type));
  // The daybook balance and the ERST number belong to regular accounts. Other types keep an empty
  // ERST field and a deactivated box.
  if (regular) {
    show_balance_box_->value(account_.show_balance() ? 1 : 0);
    const Erst_account erst_account = erst_chart_.get_account(account_.erst_account_number());
    erst_field_->set_text(account_.erst_account_number().to_text());
    erst_text_->copy_label(erst_account.text.c_str());
  } else {
    show_balance_box_->deactivate();
  }
}

Account_entry Edit_account_dialogue::typed_entry() const {
  Account_entry entry;
  // The raw texts go unchecked here; save_account_entry checks them and raises an error naming the
  // field.
  entry.number = number_field_->get_text();
  entry.name = name_field_->get_text();
  entry.type_index = type_choice_->value();
  entry.shortcut = shortcut_field_->get_text();
  entry.vat_code = vat_code_field_->get_text();
  entry.sum_from = sum_from_field_->get_text();
  entry.show_balance = show_balance_box_->value() != 0;
  entry.erst_number = erst_field_->get_text();
  return entry;
}

Fl_Widget& Edit_account_dialogue::field_of(Account_entry_field field) const {
  switch (field) {
    case Account_entry_field::number: return *number_field_;
    case Account_entry_field::name: return *name_field_;
    case Account_entry_field::type: return *type_choice_;
    case Account_entry_field::shortcut: return *shortcut_field_;
    case Account_entry_field::vat_code: return *vat_code_field_;
    case Account_entry_field::sum_from: return *sum_from_field_;
    case Account_entry_field::show_balance: return *show_balance_box_;
    // The ERST field is also what any other value leads to.
    case Account_entry_field::erst_number: break;
  }
  return *erst_field_;
}

void Edit_account_dialogue::save_handler() {
  try {
    // The result is written and the dialogue hidden only after a successful save.
    const Account_number saved = save_account_entry(book_, typed_entry(), existing_, erst_chart_);
    if (result_) *result_ = saved;
    hide();
  } catch (const Account_entry_error& error) {
    show_error(error_title, error.what());
    // The dialogue stays open with the focus on the field at fault, so the user can correct it and
    // save again.
    field_of(error.field).take_focus();
  } catch (const std::exception& error) {
    logging::log_debug() << "Edit_account_dialogue::save_handler: " << error.what();
    // Other failures get a general box with no field focused; the dialogue stays open.
    show_exception_error(error_title, error);
  }
}

Account_number run_edit_account_dialogue(Book& book, const Erst_chart& erst_chart, const std::string& title,
                                         Account_number account, bool type_change_allowed) {
  Account_number result;
  // The modal scope lasts until run_modal returns, while the dialogue lives on this stack frame.
  const Modal_scope scope;
  Edit_account_dialogue dialogue(book, erst_chart, title, account, &result, type_change_allowed);
  run_modal(dialogue);
  return result;
}

}  // namespace valnor
