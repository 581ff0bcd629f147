#pragma once
// The automatic backup at shut-down: every book changed during the run, or since its last
// backup, into the folder the user chose for it, and what the user is told afterwards.

#include "talvero_engine/backup/backup_voucher_check.h"
#include "talvero_engine/backup/command_report.h"
#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace valnor {

// Shut-down builds one with the books it queued as changed; when wanted(), it runs run() as a
// background task behind the wait indicator and then shows summary(), or failure() of what
// the task threw.
class Shut_down_backup {
public:
  // Reads the folder remembered under "autokopi"; both objects must outlive this one.
  Shut_down_backup(Talvero_user_files& user_files, const Backup_settings& settings,
                   std::set<std::string> changed_books);

  // Whether the user chose a folder for the automatic backup and it still exists.
  bool wanted() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  // The task's operation: backup_changed_books into the folder, each
  // archive named as the book backup command proposes. Calls completion once at the end,
  // however it ends; a set stop flag ends it with user_cancel, the books already written
  // staying in the folder. Requires wanted().
  void run(const std::atomic<bool>* stop_flag, const std::function<void()>& completion);

  // After run() returned: the names of the books backed up, and then the folder, for 10
  // seconds; or that none was, for 5 seconds. When a backup lacks voucher files its book
  // lists, the box says which, and stays (backup_done_report).
  Command_report summary() const;
  // After run() threw: "Automatisk sikkerhedskopiering afbrudt" for the user's stop, else the
  // error under "Fejl ved automatisk sikkerhedskopiering", which is logged.
  static Command_report failure(const std::exception& error);

  // The archive of one book: "<time> - <name>.talbak".
  std::filesystem::path automatic_backup_file_name(const Book_owner& owner) const;

private:
  Talvero_user_files& user_files_;
  const Backup_settings& settings_;
  std::set<std::string> changed_books_;
  std::filesystem::path folder_;
  std::vector<std::string> backed_up_;
  std::vector<Book_lacking_vouchers> lacking_;
};

}  // namespace valnor
