#include "talvero_gui/ledger/ledger_views.h"

#include "talvero_gui/ledger/balance_panel.h"

namespace valnor {

void install_ledger_views() {
  install_balance_view();
}

}  // namespace valnor
