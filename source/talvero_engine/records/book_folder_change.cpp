/*
 * Names the book folder's change record for platform::Durable_change and turns a commit's outcome
 * into a result or a Danish error. Both commit functions share commit_change and differ only in
 * the subject and noun of the message. tidy_book_folder works in a fixed order: it finishes a
 * standing change, settles pending checksums, and then discards temporary files in the book folder
 * and its two voucher folders.
 */
#include "talvero_engine/records/book_folder_change.h"

#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "platform/durable_file.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/records/book_file_names.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace valnor {

Book_folder_change::Book_folder_change(const std::filesystem::path& book_folder)
    : platform::Durable_change(book_folder, std::string(book_change_record_name)) {}

namespace {

// What the change is of, as the user knows it, is named: "regnskabet \"A\"" and, once more
// on its own, "regnskabet".
bool commit_change(platform::Durable_change& change, const std::string& subject, const std::string& noun) {
  std::string left;
  try {
    // commit() returns text about what it could not yet put in place. Empty text gives true;
    // anything else is logged as a warning and gives false, without throwing.
    left = change.commit();
  } catch (const platform::Durable_file::write_failed& error) {
    logging::log_error() << error.what();
    throw std::runtime_error(platform::with_file_error_reason(
        "Ændringen af " + subject + " kunne ikke gemmes, og " + noun + " er uændret.", error.reason()));
  }
  if (left.empty()) return true;
  logging::log_warning() << left;
  return false;
}

}  // namespace

bool commit_book_change(platform::Durable_change& change, const std::string& book_name) {
  return commit_change(change, "regnskabet \"" + book_name + "\"", "regnskabet");
}

bool commit_data_folder_change(platform::Durable_change& change) {
  return commit_change(change, "datamappen \"" + change.folder().string() + "\"", "datamappen");
}

void finish_unfinished_book_change(const std::filesystem::path& book_folder) {
  platform::finish_unfinished_change(book_folder, std::string(book_change_record_name));
}

namespace {

bool is_real_folder(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status does not follow links, so a link to a folder does not count as a folder.
  return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

}  // namespace

void tidy_book_folder(const std::filesystem::path& book_folder) {
  if (!is_real_folder(book_folder)) return;
  finish_unfinished_book_change(book_folder);
  settle_pending_checksums(book_folder);
  for (const std::filesystem::path& folder :
       {book_folder, vouchers_folder_path(book_folder), daybook_vouchers_folder_path(book_folder)})
    if (is_real_folder(folder)) platform::discard_temporary_files(folder);
}

bool is_change_leftover_name(const std::filesystem::path& name) {
  // Only the last component is compared, so a full path gives the same answer as a bare name.
  const std::string text = name.filename().string();
  return text == book_change_record_name || platform::is_temporary_file_name(text) ||
         text.ends_with(pending_checksum_suffix);
}

}  // namespace valnor
