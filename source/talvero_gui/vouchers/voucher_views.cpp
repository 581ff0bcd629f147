#include "talvero_gui/vouchers/voucher_views.h"

namespace valnor {

void install_voucher_views() {}

}  // namespace valnor
