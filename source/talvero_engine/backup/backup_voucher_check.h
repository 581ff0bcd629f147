#pragma once
// What a backup of a book's folder cannot hold although the book lists it: voucher files that
// are gone from the folder, or are no plain file there. The archive leaves such a file out, so
// the user is told which vouchers the backup lacks instead of a plain success.

#include "talvero_engine/backup/command_report.h"

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {

// One line for each voucher the book's two lists name whose file is not a regular file in its
// folder, as the user knows the voucher: "Bilag 12: \"bilag 0012-1 husleje.pdf\"" for a posted
// one, "Kladdebilag 3: \"kvittering.pdf\"" for one of the daybook. A list that cannot be read
// is one line with its reason, since what it names is then unknown. Empty when nothing lacks.
std::vector<std::string> vouchers_lacking_in_folder(const std::filesystem::path& book_folder);

// The vouchers one book's backup lacks.
struct Book_lacking_vouchers {
  std::string book_name;
  std::vector<std::string> vouchers;
};

// The box of a backup that is done: "Talvero" with done_text where nothing lacks; otherwise an
// error box "Sikkerhedskopien mangler bilagsfiler", which stays until closed, with done_text
// and then which vouchers of which book the backup lacks, and what to do.
Command_report backup_done_report(const std::string& done_text, const std::vector<Book_lacking_vouchers>& lacking);

}  // namespace valnor
