/*
 * A dialogue that collects the debtor collective account and the first invoice number, then turns
 * on debtor accounting for the book. Each edit of either field runs update_handler. It looks the
 * account up, colours the field by whether the account is an asset account, and keeps the shown
 * name and the stored invoice number current. Saving first runs the company information dialogue
 * modally, and activates only if that dialogue reports the information complete.
 */
#include "talvero_gui/shell/activate_debtor_accounting_dialogue.h"

#include "core/checks.h"
#include "talvero_engine/book/book.h"
#include "talvero_gui/shell/edit_company_information_dialogue.h"
#include "talvero_gui/shell/field_changes.h"
#include "talvero_gui/shell/program_notices.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/group_area.h"
#include "ui_toolkit/windows/modal_run.h"

#include <exception>

namespace valnor {

namespace {

constexpr const char* explanation =
    "Debitorregnskabet anvender en debitorsamlekonto, hvor den totale saldo for debitorer vises.\n"
    "Kontoen skal være en aktivkonto.\n"
    "Der må ikke findes posteringer på kontoen, når debitormodulet aktiveres.\n"
    "Når debitormodulet er aktiveret, kan kontoen ikke anvendes til andre posteringer\n"
    "Kontoen bliver forsynet med en speciel genvej, '&deb'.\n"
    "I reglen vil kontoen 'Debitorer' i Talveros standardkontoplaner være et godt valg.\n"
    "\n"
    "Eventuelle kreditnotaer benytter samme nummerserie som fakturaer\n";

}  // namespace

Activate_debtor_accounting_dialogue::Activate_debtor_accounting_dialogue(Book& book, const std::string& title)
    : Dialogue_window(ui_style().dialogue_width, 20 * ui_style().row_height, true, title, -1.0),
      book_(book),
      chart_(book.chart_of_accounts()) {
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& activate_call = hold_callback([this] { activate_handler(); });
  Callback& update_call = hold_callback([this] { update_handler(); });
  // The dialogue is only for a book without debtor accounting; opening it on a book that already
  // has it breaks the contract.
  check_precondition(!book.debtor_accounting_is_used(), "Activate_debtor_accounting_dialogue",
                     "!book.debtor_accounting_is_used()");
  const Ui_style& style = ui_style();
  Place place;
  create<Label>(&place, inner_area().w, 8 * style.widget_height, explanation);
  // Moves past the eight-line explanation, plus the usual gap between rows.
  place.next_row(8 * style.widget_height + style.row_height - style.widget_height);
  create<Label>(&place, style.width_25, style.widget_height, "Debitorsamlekonto:", one_line_alignment);
  account_field_ =
      create<Account_number_input_field>(&place, style.width_10, style.widget_height, &chart_, &update_call);
  account_field_->set_selection_title("Vælg konto");
  account_name_ = create<Label>(&place, style.width_40, style.widget_height, "", one_line_alignment);
  place.next_row(style.row_height);
  create<Label>(&place, style.width_25, style.widget_height, "Første fakturanummer:", one_line_alignment);
  invoice_number_field_ =
      create<Interpreted_input_field<Invoice_number>>(&place, style.width_15, style.widget_height, &update_call);
  place.next_row(style.row_height);
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  create<Button>(&place, style.width_15, style.widget_height, "&Gem", &activate_call);
  add_resizable_box();
  end();
  // Both fields report each change, so update_handler runs while the user types, not only when an
  // entry is finished.
  report_every_change(*account_field_->text_field());
  report_every_change(*invoice_number_field_);

  // Proposes an account: first the one found by the text "deb", otherwise the one found by
  // "Debitorer". If neither exists, the field stays empty.
  Account_description proposed = chart_.find_account_by_text("deb");
  if (!proposed.is_valid()) proposed = chart_.find_account_by_text("Debitorer");
  if (proposed.is_valid()) account_field_->set_text(proposed.number().to_text());
  // Runs once so the colour, the name and the invoice number already match the proposal before any
  // typing.
  update_handler();
}

void Activate_debtor_accounting_dialogue::update_handler() {
  account_ = chart_.find_account(account_field_->account_or_invoice_number());
  const bool acceptable = account_.is_valid() && account_.type() == Account_type::asset;
  // An empty field is not coloured as wrong; an unknown or non-asset account is.
  colour_by_acceptance(*account_field_, account_field_->get_text().empty() || acceptable);
  account_name_->copy_label(account_.is_valid() ? account_.name().c_str() : "");
  // The invoice number is taken from the text on every change; the dialogue does not check it
  // itself.
  first_invoice_number_ = Invoice_number(invoice_number_field_->get_text());
  refresh_unless_typing(invoice_number_field_);
  redraw();
}

void Activate_debtor_accounting_dialogue::activate_handler() {
  try {
    bool company_information_complete = false;
    {
      // The scope closes before the activation, so the company dialogue's modal run is over by
      // then.
      const Modal_scope scope;
      Edit_company_information_dialogue company_dialogue(book_, &company_information_complete);
      run_modal(company_dialogue);
    }
    if (company_information_complete) {
      book_.activate_debtor_accounting(account_, first_invoice_number_);
      show_program_notice("Debitormodulet er aktiveret", -1.0);
    } else {
      show_error("Talvero", "Aktivering af debitormodul afbrudt - faste fakturadata ikke udfyldt");
    }
    // Hides after a successful activation and after an incomplete company dialogue alike; on an
    // exception the dialogue stays open with the error shown.
    hide();
  } catch (const std::exception& error) {
    show_exception_error("Aktivering af debitormodul fejlede:", error);
  }
}

}  // namespace valnor
