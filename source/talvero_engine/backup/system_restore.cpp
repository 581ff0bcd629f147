#include "talvero_engine/backup/system_restore.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/durable_change.h"
#include "platform/durable_file.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/data_folder/all_books_lock.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_folder_change.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder/restore_copy.h"
#include "talvero_engine/backup/scratch_folder.h"
#include "talvero_engine/backup/unpacked_archive.h"

#include <set>
#include <stdexcept>
#include <system_error>

namespace valnor {

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

bool exists_as_anything(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// A copy of one book of the backup, made complete and read whole where nothing of the data
// folder depends on it: with a new identity and the time of the restore, so that it and the
// book it was taken from are told apart.
void stage_book(const fs::path& source, const fs::path& target) {
  const std::vector<fs::directory_entry> entries = restorable_entries(source);
  platform::make_folder_durably(target);
  copy_restorable_entries(source, entries, target);
  Book_metadata metadata = read_book_metadata(metadata_file_path(target));
  metadata.renew_uuid2();
  metadata.stamp_restored();
  write_book_metadata(metadata_file_path(target), false, metadata);
  Book::check_folder_loads(target);
}

void remove_work_folder(const fs::path& folder) noexcept {
  try {
    platform::remove_tree(folder);
  } catch (const std::exception& error) {
    logging::log_error() << "restore_system: could not remove " << folder.string() << ": " << error.what();
  }
}

// Why the disk refused a file or folder the restore writes; nothing for any other failure.
std::error_code refusal_of_the_disk(const std::exception& error) {
  if (const auto* folder = dynamic_cast<const platform::File_system_error*>(&error)) return folder->code();
  if (const auto* file = dynamic_cast<const platform::Durable_file::write_failed*>(&error)) return file->reason();
  return {};
}

// A full or failing disk is no fault of the backup: the user learns which folder could not be
// written, why, and that it is as it was.
std::runtime_error not_written(const fs::path& data_folder, const std::error_code& reason) {
  return std::runtime_error(platform::with_file_error_reason(
      "Sikkerhedskopien kunne ikke gendannes, da der ikke kunne skrives i datamappen " + quoted(data_folder) +
          ". Datamappen er uændret.",
      reason));
}

}  // namespace

// The steps:
//   1. every book here is locked (a book in use ends the restore);
//   2. every book of the backup is copied into a work folder inside the data folder, given
//      its new identity and read whole; a damaged book ends the restore, with nothing changed;
//   3. in one durable change, the books here move into the work folder, the new ones into
//      their numbered folders, the new index takes the old one's place and the work folder
//      goes, with the old books in it. Until its record stands nothing has changed; from then
//      on the restore stands, and is finished by whoever next takes the index lock should it
//      be cut off.
void restore_system(Talvero_user_files& user_files, const fs::path& source_folder) {
  logging::log_debug() << "restore_system from " << source_folder.string();
  const All_books_lock lock(&user_files);
  const fs::path data_folder = user_files.get_user_file_dir();

  // Opening the source as a data folder would carry out a record found there.
  refuse_change_records(source_folder, source_folder);
  const Talvero_user_files source(source_folder);
  const std::vector<Book_index_entry> source_entries = source.read_index_file();
  // A book backup unpacked as a data folder has an empty index; restoring it would delete
  // every book and put none back.
  if (source_entries.empty() && exists_as_anything(metadata_file_path(source_folder)))
    throw std::runtime_error("Sikkerhedskopien indeholder kun ét regnskab og kan ikke indlæses som "
                             "systemsikkerhedskopi");
  // The backup's index is input: its names must be ones this data folder can hold, and each
  // only once, before anything is copied.
  std::set<std::string> seen;
  for (const Book_index_entry& entry : source_entries) {
    Talvero_user_files::check_name_can_be_stored(entry.name);
    if (!seen.insert(entry.name).second)
      throw std::runtime_error(Message_builder() << "Et regnskab med navn\n\"" << entry.name
                                                 << "\"\n findes allerede");
  }

  fs::path work;
  try {
    work = make_numbered_folder(data_folder, std::string(Talvero_user_files::restore_work_prefix));
    const fs::path new_books = work / "nye";
    const fs::path old_books = work / "gamle";
    platform::make_folder_durably(new_books);
    platform::make_folder_durably(old_books);
    for (std::size_t position = 0; position < source_entries.size(); ++position) {
      const Book_index_entry& entry = source_entries[position];
      try {
        stage_book(source.get_book_folder(entry), new_books / std::to_string(position + 1));
      } catch (const std::exception& error) {
        if (refusal_of_the_disk(error)) throw;
        throw std::runtime_error(Message_builder() << "Regnskabet \"" << entry.name
                                                   << "\" i sikkerhedskopien kan ikke indlæses:\n"
                                                   << platform::failure_text(error));
      }
    }

    platform::Durable_change change(data_folder, std::string(Talvero_user_files::change_record_name));
    std::set<int> vacated;
    for (const Book_index_entry& entry : lock.entries()) {
      const fs::path folder = user_files.get_book_folder(entry);
      if (!exists_as_anything(folder)) continue;
      change.rename(folder, old_books / std::to_string(entry.folder_number));
      vacated.insert(entry.folder_number);
    }
    // The lowest numbers that nothing else in the data folder uses, so a folder left without
    // an index entry never becomes part of a restored book.
    std::vector<Book_index_entry> restored;
    int number = 0;
    for (std::size_t position = 0; position < source_entries.size(); ++position) {
      do ++number;
      while (!vacated.contains(number) && exists_as_anything(data_folder / std::to_string(number)));
      change.rename(new_books / std::to_string(position + 1), data_folder / std::to_string(number));
      restored.push_back({number, source_entries[position].name});
    }
    user_files.write_index_file(restored);
    change.remove(work);
    commit_data_folder_change(change);
  } catch (const std::exception& error) {
    logging::log_error() << "restore_system: " << error.what();
    if (!work.empty()) remove_work_folder(work);
    if (const std::error_code reason = refusal_of_the_disk(error)) throw not_written(data_folder, reason);
    throw;
  }
  logging::log_debug() << "restore_system done, " << source_entries.size() << " books";
}

}  // namespace valnor
