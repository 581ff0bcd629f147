#include "talvero_gui/ledger/ledger_views.h"

namespace valnor {

void install_ledger_views() {}

}  // namespace valnor
