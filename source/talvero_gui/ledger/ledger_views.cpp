/*
 * Registers each ledger view with a factory that builds its panel on the host, and the account
 * sheet printout as a menu dialogue that only reads the book.
 */
#include "talvero_gui/ledger/ledger_views.h"

#include "talvero_gui/ledger/account_sheet_panel.h"
#include "talvero_gui/ledger/balance_panel.h"
#include "talvero_gui/ledger/journal_panel.h"
#include "talvero_gui/ledger/layout_panel.h"
#include "talvero_gui/ledger/print_account_sheets_dialogue.h"
#include "talvero_gui/ledger/transaction_numbers_panel.h"
#include "talvero_gui/ledger/vat_codes_panel.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_host.h"

namespace valnor {

void install_ledger_views() {
  // Each factory captures nothing, takes everything from the host and returns a new panel.
  install_view(Now_showing_type::account, [](View_host& host) -> Panel* { return new Account_sheet_panel(host); });
  install_view(Now_showing_type::journal, [](View_host& host) -> Panel* { return new Journal_panel(host); });
  // Registered as a command, not a view; the dialogue receives only the host's book.
  install_menu_dialogue(
      Command::print_account_sheets, [](View_host& host) { run_print_account_sheets_dialogue(host.book()); },
      Dialogue_effect::reads_book);
  // The balance view is installed by its own function rather than a factory here.
  install_balance_view();
  install_view(Now_showing_type::layout, [](View_host& host) -> Panel* { return new Layout_panel(host); });
  install_view(Now_showing_type::vat_codes, [](View_host& host) -> Panel* { return new Vat_codes_panel(host); });
  install_view(Now_showing_type::transaction_numbers,
               [](View_host& host) -> Panel* { return new Transaction_numbers_panel(host); });
}

}  // namespace valnor
