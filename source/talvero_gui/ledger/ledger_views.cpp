#include "talvero_gui/ledger/ledger_views.h"

#include "talvero_gui/ledger/balance_panel.h"
#include "talvero_gui/ledger/layout_panel.h"
#include "talvero_gui/ledger/transaction_numbers_panel.h"
#include "talvero_gui/ledger/vat_codes_panel.h"
#include "talvero_gui/shell/view_catalogue.h"

namespace valnor {

void install_ledger_views() {
  install_view(Now_showing_type::layout, [](View_host& host) -> Panel* { return new Layout_panel(host); });
  install_view(Now_showing_type::vat_codes, [](View_host& host) -> Panel* { return new Vat_codes_panel(host); });
  install_view(Now_showing_type::transaction_numbers,
               [](View_host& host) -> Panel* { return new Transaction_numbers_panel(host); });
  install_balance_view();
}

}  // namespace valnor
