#pragma once
// The names of backup files and the age limit of vouchers: made once at start and only read
// afterwards, by every book, the backup commands and the remote backup.

#include <string>

namespace valnor {

struct Backup_settings {
  std::string book_backup_extension = ".talbak";
  // A file-chooser filter: the description, a TAB, the pattern.
  std::string book_backup_filter = "Talvero sikkerhedskopi\t*.talbak";
  std::string system_backup_extension = ".talsysbak";
  std::string system_backup_filter = "Talvero systemsikkerhedskopi\t*.talsysbak";
  // The posting check refuses a voucher dated more days back than this, unless the user
  // allows old vouchers for the run.
  int voucher_age_limit_days = 60;
};

}  // namespace valnor
