/*
 * Runs each backup and restore command on the engine and turns any failure into a Command_error
 * that carries the title and text of that command's error box. The backups either open one book or
 * archive the whole data folder, then look over the voucher lists to build the done report. The
 * restores unpack an archive, learn the book's name and pass through restore_folder, which asks
 * before a book of that name is replaced. restore_failure rethrows the exception being handled, so
 * it may only be called inside a catch handler. It picks the box by whether the lock failed and
 * whether the book's name was known yet.
 */
#include "talvero_engine/backup/backup_commands.h"

#include "talvero_engine/backup/backup_voucher_check.h"

#include "core/logging.h"
#include "core/message_builder.h"
#include "core/sentinel.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/backup/book_backup.h"
#include "talvero_engine/backup/book_restore.h"
#include "talvero_engine/backup/system_backup.h"
#include "talvero_engine/backup/system_restore.h"
#include "talvero_engine/backup/unpacked_archive.h"
#include "talvero_engine/backup/unpacked_system_backup.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_metadata.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace valnor {

namespace {

// book_restore_title also heads a single-book restore that failed before the book's name was read,
// whatever kind of archive it came from.
const std::string book_backup_title = "Fejl ved backup af regnskab";
const std::string book_restore_title = "Fejl ved indlæsning af sikkerhedskopi";
const std::string system_restore_title = "Fejl ved indlæsning af systemsikkerhedskopi";
const std::string restore_from_system_backup_lock_title = "Fejl ved indlæsning af regnskab fra systemsikkerhedskopi";

// Shared by the backup and the restores whenever Sentinel::lock_failed is caught.
std::string in_use_text(const std::string& name) {
  return "Regnskabet \"" + name + "\" kunne ikke indlæses\nRegnskabet er i brug";
}

// Names the file rather than a book: used for failures before a book's name is known and for the
// system restore, where kind is the word shown for the archive.
std::string file_failure_text(std::string_view kind, const std::filesystem::path& archive,
                              const std::exception& reason) {
  return Message_builder() << "Indlæsning af " << kind << " fra filen\n\"" << archive.string()
                           << "\" mislykkedes:\n" << platform::failure_text(reason);
}

std::string book_failure_text(const std::string& name, const std::filesystem::path& archive,
                              const std::exception& reason) {
  return Message_builder() << "Indlæsning af sikkerhedskopi af regnskabet\n\"" << name << "\"\nfra filen\n\""
                           << archive.string() << "\" mislykkedes:\n" << platform::failure_text(reason);
}

// The restore of one book folder, in place of a book of the same name when the user wants
// that; the existing book stays until the restored one stands.
Book restore_folder(Talvero_user_files* user_files, const Backup_settings* backup_settings,
                    Temporary_settings* temporary_settings, const std::filesystem::path& folder,
                    const std::string& name, const Replace_question& replace_existing,
                    const std::filesystem::path& archive) {
  // Asked only when a book of that name exists; a no returns a default Book and leaves the data
  // folder untouched.
  if (user_files->book_exists(name) && !replace_existing(name)) {
    logging::log_debug() << "restore canceled - \"" << name << "\" already exists";
    return Book();
  }
  Book book = restore_book(user_files, backup_settings, temporary_settings, folder);
  logging::log_debug() << "backup of \"" << name << "\" restored from \"" << archive.string() << "\"";
  return book;
}

// A system backup unpacked holds the data folder's index where a book backup holds the book's
// master data; read as one book it would fail on master data that is not there, which tells the
// user nothing.
void refuse_system_backup(const std::filesystem::path& unpacked) {
  // Errors from exists are ignored, so a path that cannot be looked at counts as absent and the
  // archive goes on as a book backup.
  std::error_code ignored;
  // Refused only when the master data is missing and index.csv is present; a book backup that also
  // holds an index.csv still has its master data and passes.
  if (std::filesystem::exists(metadata_file_path(unpacked), ignored) ||
      !std::filesystem::exists(unpacked / "index.csv", ignored))
    return;
  throw std::runtime_error(
      "Filen er en systemsikkerhedskopi med alle regnskaberne.\n"
      "Et regnskab fra den indlæses med \"Filer\" > \"Indlæs fra sikkerhedskopi\"\n"
      "> \"Enkelt regnskab fra systemsikkerhedskopi\".");
}

// The two single-book restores differ in the words of their boxes only.
struct Restore_kind {
  std::string_view archive_kind;
  std::string lock_title;
  std::string named_title;
};

// A book backup uses one title for both cases, while a system backup gives a lock failure a title
// of its own.
const Restore_kind from_book_backup{"sikkerhedskopi", book_restore_title, book_restore_title};
const Restore_kind from_system_backup{"systemsikkerhedskopi", restore_from_system_backup_lock_title,
                                      system_restore_title};

// The box of the failure being handled: the file is named until the book's name is known.
Command_error restore_failure(const Restore_kind& kind, const std::filesystem::path& archive,
                              const std::string& name) {
  // Rethrows the exception being handled so its type can be told apart; called with no active
  // exception, throw; ends the program through std::terminate.
  try {
    throw;
  } catch (const Sentinel::lock_failed& error) {
    logging::log_debug() << "book restore sentinel_lock exception " << name << ", " << error.what();
    return Command_error(kind.lock_title, in_use_text(name));
  } catch (const std::exception& error) {
    // An empty name means the failure came before the book's name was read, for example while
    // unpacking, in the system backup check or while reading master data, so only the file can be
    // named.
    if (name.empty()) {
      logging::log_error() << "book restore exception when read from file \"" << archive.string()
                           << "\": " << error.what();
      return Command_error(book_restore_title, file_failure_text(kind.archive_kind, archive, error));
    }
    logging::log_error() << "book restore exception \"" << name << "\" read from file \"" << archive.string()
                         << "\": " << error.what();
    return Command_error(kind.named_title, book_failure_text(name, archive, error));
  }
}

}  // namespace

Command_report back_up_book(Talvero_user_files& user_files, const std::string& book_name,
                            const std::filesystem::path& archive, const std::atomic<bool>* stop_flag,
                            const std::function<void()>& completion) {
  // Logs the failure and builds the box; both catch blocks throw what it returns.
  const auto failed = [&](const std::exception& error) {
    logging::log_debug() << "select_book_handler exception " << book_name << ": " << error.what();
    return Command_error(book_backup_title, Message_builder() << "Backup af regnskabet \"" << book_name
                                                              << "\" mislykkedes:\n"
                                                              << platform::failure_text(error));
  };
  // Held in an optional so the Book_owner outlives the try that opens it and stays open through
  // the backup and the voucher check.
  std::optional<Book_owner> owner;
  try {
    owner.emplace(user_files.open_book(book_name));
  } catch (const Sentinel::lock_failed&) {
    logging::log_debug() << "Select_book sentinel_lock exception " << book_name;
    // backup_book never runs on this path, so completion is called here, once, before throwing; on
    // the other path backup_book calls it.
    if (completion) completion();
    throw Command_error(book_backup_title, in_use_text(book_name));
  } catch (const std::exception& error) {
    if (completion) completion();
    throw failed(error);
  }
  try {
    // With stamp true the book's master data is marked with the backup time once the archive is
    // written.
    backup_book(*owner, archive, stop_flag, true, completion);
  } catch (const std::exception& error) {
    throw failed(error);
  }
  // Runs after backup_book has already called completion; a list that cannot be read becomes a
  // line of the report, not an exception.
  return backup_done_report("Sikkerhedskopiering er udført", {{book_name, vouchers_lacking_in_folder(owner->get_folder())}});
}

Command_report back_up_system(Talvero_user_files& user_files, const std::filesystem::path& archive,
                              const std::atomic<bool>* stop_flag, const std::function<void()>& completion) {
  try {
    backup_system(user_files, archive, stop_flag, completion);
  } catch (const std::exception& error) {
    logging::log_error() << "system_backup_handler exception: " << error.what();
    throw Command_error("Fejl ved systemsikkerhedskopiering", platform::failure_text(error));
  }
  // The archive is made: a book whose vouchers cannot be looked over is told as lacking what
  // its lists would have named, not as a failed backup.
  std::vector<Book_lacking_vouchers> lacking;
  // Each book is checked on its own, so one book whose folder or lists fail adds a single line
  // with its reason and does not hide the others.
  for (const std::string& name : user_files.get_book_names()) {
    try {
      lacking.push_back({name, vouchers_lacking_in_folder(user_files.get_book_folder(name))});
    } catch (const std::exception& error) {
      lacking.push_back({name, {platform::failure_text(error)}});
    }
  }
  return backup_done_report("Systemsikkerhedskopiering er udført", lacking);
}

Book restore_book_from_backup_file(Talvero_user_files* user_files, const Backup_settings* backup_settings,
                                   Temporary_settings* temporary_settings, const std::filesystem::path& archive,
                                   const Replace_question& replace_existing) {
  logging::log_debug() << "Reading backup copy from \"" << archive.string() << "\"";
  // Declared outside the try so the catch can tell whether the name was read before the failure.
  std::string name;
  try {
    // The whole restore runs inside this block, while unpacked and its folder are still alive.
    const Unpacked_archive unpacked(archive);
    // Comes before the master data is read, so a system backup gets its own explaining text
    // instead of a missing-file error.
    refuse_system_backup(unpacked.folder());
    name = read_book_metadata(metadata_file_path(unpacked.folder())).book_name();
    return restore_folder(user_files, backup_settings, temporary_settings, unpacked.folder(), name,
                          replace_existing, archive);
  } catch (const std::exception&) {
    throw restore_failure(from_book_backup, archive, name);
  }
}

Book restore_book_from_system_backup_file(Talvero_user_files* user_files, const Backup_settings* backup_settings,
                                          Temporary_settings* temporary_settings,
                                          const std::filesystem::path& archive, const Book_choice& choose_book,
                                          const Replace_question& replace_existing) {
  logging::log_debug() << "book_restore_from_system_backup, read file \"" << archive.string() << "\"";
  std::string name;
  try {
    const Unpacked_system_backup unpacked(archive);
    // The choice is made from the backup's own index, not the current data folder; an empty answer
    // ends the restore with a default Book and no error.
    name = choose_book(unpacked.user_files().get_book_names());
    logging::log_debug() << "Selected book is \"" << name << "\"";
    if (name.empty()) return Book();
    // The folder inside the unpacked backup, which restore_folder copies from.
    const std::filesystem::path folder = unpacked.user_files().get_book_folder(name);
    logging::log_debug() << "Restoring \"" << name << "\" from system backup";
    return restore_folder(user_files, backup_settings, temporary_settings, folder, name, replace_existing,
                          archive);
  } catch (const std::exception&) {
    throw restore_failure(from_system_backup, archive, name);
  }
}

void restore_system_from_backup_file(Talvero_user_files& user_files, const std::filesystem::path& archive) {
  try {
    const Unpacked_system_backup unpacked(archive);
    restore_system(user_files, unpacked.unpacked().folder());
  } catch (const std::exception& error) {
    logging::log_error() << "system restore exception when read from file \"" << archive.string()
                         << "\": " << error.what();
    // Always named by the file, since no single book is involved.
    throw Command_error(system_restore_title, file_failure_text("systemsikkerhedskopi", archive, error));
  }
}

}  // namespace valnor
