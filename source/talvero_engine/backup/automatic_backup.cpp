/*
 * Backs up each book in the user's data folder that has changed since its last backup, or that the
 * caller names as always backed up, into archives in a target folder. The caller's archive_name
 * gives each name, which is made unique before writing. A book whose lock fails is logged and
 * skipped, a user cancel passes straight through, and any other failure ends the run with a
 * message naming the book. Once the precondition holds, done runs once, whether the loop finishes
 * or throws.
 */
#include "talvero_engine/backup/automatic_backup.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/backup/book_backup.h"
#include "talvero_engine/data_folder/user_cancel.h"

#include <exception>
#include <stdexcept>
#include <system_error>

namespace valnor {

namespace {

// symlink_status counts a dangling link as taken; any other query error gives a type other than
// not_found, so that path is treated as taken too.
bool is_taken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// Two books can get the same name within one second ("Firma A/S" and "Firma AS" both give
// "... - Firma AS.talbak"), and an earlier run may have left a file of that name. Committing
// an archive replaces its target, so a name already taken gets a number instead.
std::filesystem::path unused_archive_path(const std::filesystem::path& folder, const std::filesystem::path& name) {
  std::filesystem::path candidate = folder / name;
  // With "X.talbak" taken it tries "X (2).talbak", then "X (3).talbak", until a name is free.
  for (int number = 2; is_taken(candidate); ++number)
    candidate = folder / (name.stem().string() + " (" + std::to_string(number) + ")" + name.extension().string());
  return candidate;
}

}  // namespace

void backup_changed_books(Talvero_user_files& user_files, const std::filesystem::path& target_directory,
                          const std::set<std::string>& always_backed_up,
                          const std::function<std::filesystem::path(const Book_owner&)>& archive_name,
                          const std::atomic<bool>* stop_flag, const std::function<void()>& done,
                          std::vector<std::string>* backed_up) {
  // Cleared first, so the caller never sees names from an earlier call, even when this call fails.
  if (backed_up != nullptr) backed_up->clear();
  check_precondition(!target_directory.empty(), "backup_changed_books", "!target_directory.empty()");
  try {
    if (!std::filesystem::is_directory(target_directory))
      throw std::runtime_error(Message_builder() << "\"" << target_directory.string()
                                                 << "\" kan ikke anvendes til automatisk sikkerhedskopiering");
    for (const std::string& name : user_files.get_book_names()) {
      // Checked before each book, so a stop also takes effect between books.
      throw_if_stopped(stop_flag);
      try {
        const Book_owner owner = user_files.open_book(name);
        if (always_backed_up.contains(name) || owner.changed_since_last_backup()) {
          backup_book(owner, unused_archive_path(target_directory, archive_name(owner)), stop_flag, true, nullptr);
          if (backed_up != nullptr) backed_up->push_back(name);
        }
      } catch (const Sentinel::lock_failed& error) {
        logging::log_error() << "autoback of " << name << " failed: " << error.what();
      } catch (const user_cancel&) {
        // Rethrown unchanged so the caller can tell a cancel apart from a failure.
        throw;
      } catch (const std::exception& error) {
        logging::log_error() << "autoback of " << name << " failed: " << error.what();
        throw std::runtime_error(Message_builder() << "Regnskabet \"" << name << "\"\nkunne ikke sikkerhedskopieres: "
                                                   << platform::failure_text(error));
      }
    }
  } catch (...) {
    // done runs before the exception goes on, so the caller's cleanup happens on failure too.
    if (done) done();
    throw;
  }
  if (done) done();
}

}  // namespace valnor
