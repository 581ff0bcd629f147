#include "talvero_gui/debtors/debtor_views.h"

namespace valnor {

void install_debtor_views() {}

}  // namespace valnor
