/*
 * Gives the voucher-files installer the daybook vouchers dialogue as its runner, then installs the
 * posted vouchers view.
 */
#include "talvero_gui/vouchers/voucher_views.h"

#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/vouchers/daybook_vouchers_dialogue.h"
#include "talvero_gui/vouchers/vouchers_panel.h"

namespace valnor {

void install_voucher_views() {
  install_voucher_files_dialogue(run_daybook_vouchers_dialogue);
  install_vouchers_view();
}

}  // namespace valnor
