#pragma once
// The dialogue that chooses or clears the folder into which the changed books are backed up
// when the program closes (the setting "autokopi").

#include "talvero_engine/data_folder/talvero_user_files.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/windows/dialogue_window.h"

namespace valnor {

class Edit_autobackup_dialogue : public Dialogue_window {
public:
  explicit Edit_autobackup_dialogue(Talvero_user_files& user_files);

  // The state and the folder as stored; the button that would change nothing is greyed out.
  void update_display();
  // Asks for a folder and stores it; a cancelled chooser changes nothing.
  void activate_handler();
  // Stores no folder.
  void deactivate_handler();

  const Label& status() const { return *status_; }
  const Label& folder() const { return *folder_; }
  Button& activate_button() { return *activate_button_; }
  Button& deactivate_button() { return *deactivate_button_; }

private:
  // The setting stored at once; a settings file that cannot take it is shown, and the
  // dialogue then shows the setting as it still is.
  void store(const std::filesystem::path& folder);

  Talvero_user_files& user_files_;
  Label* status_ = nullptr;
  Label* folder_ = nullptr;
  Button* activate_button_ = nullptr;
  Button* deactivate_button_ = nullptr;
};

}  // namespace valnor
