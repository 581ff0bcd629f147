#include "talvero_gui/ledger/ledger_views.h"

#include "talvero_gui/ledger/account_sheet_panel.h"
#include "talvero_gui/ledger/journal_panel.h"
#include "talvero_gui/ledger/print_account_sheets_dialogue.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_host.h"

namespace valnor {

void install_ledger_views() {
  install_view(Now_showing_type::account, [](View_host& host) -> Panel* { return new Account_sheet_panel(host); });
  install_view(Now_showing_type::journal, [](View_host& host) -> Panel* { return new Journal_panel(host); });
  install_menu_dialogue(Command::print_account_sheets,
                        [](View_host& host) { run_print_account_sheets_dialogue(host.book()); });
}

}  // namespace valnor
