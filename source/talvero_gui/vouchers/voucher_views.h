#pragma once
// What this library gives the main window: the voucher files' dialogue and view, in the view catalogue.

namespace valnor {

// Installs them; start-up calls it before the main window is built.
void install_voucher_views();

}  // namespace valnor
