#pragma once
// What this library gives the main window: the ledger's views and the dialogues behind its menu items, in the view catalogue.

namespace valnor {

// Installs them; start-up calls it before the main window is built.
void install_ledger_views();

}  // namespace valnor
