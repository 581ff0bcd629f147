#pragma once
// The dialogue of the five temporary allowances of the running program, which are never
// stored: each a check box with its explanation under it.

#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/temporary_settings.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <array>

namespace valnor {

class Edit_settings_dialogue : public Dialogue_window {
public:
  // The boxes show the allowances as they are; the fourth names the voucher age limit.
  Edit_settings_dialogue(const Backup_settings& backup_settings, Temporary_settings& temporary_settings);

  // "&Gem": each box into its allowance, in order, then closes. "Fortryd (Esc)" closes
  // without storing.
  void save_handler();
  // F12 anywhere in the dialogue: every box ticked, stored and closed.
  void set_all_handler();

  Fl_Check_Button& allowance(std::size_t position) { return *boxes_.at(position); }

private:
  Temporary_settings& temporary_settings_;
  std::array<FLButton<Fl_Check_Button>*, Temporary_settings::size> boxes_{};
};

}  // namespace valnor
