#include "talvero_engine/data_folder/talvero_user_files.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/data_folder/all_books_lock.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder/restore_copy.h"
#include "talvero_engine/backup/scratch_folder.h"

#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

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
  fs::create_directory(target);
  copy_restorable_entries(source, entries, target);
  Book_metadata metadata = read_book_metadata(metadata_file_path(target));
  metadata.renew_uuid2();
  metadata.stamp_restored();
  write_book_metadata(metadata_file_path(target), false, metadata);
  Book::check_folder_loads(target);
}

// Folders moved by renaming inside the data folder, so each move is whole or not done, and
// every one can be moved back.
class Moves {
public:
  void move(const fs::path& from, const fs::path& to) {
    logging::log_debug() << "restore_system: move " << from.string() << " to " << to.string();
    fs::rename(from, to);
    done_.emplace_back(from, to);
  }

  // In reverse order; true when every folder is back.
  bool undo() noexcept {
    bool all_back = true;
    for (auto move = done_.rbegin(); move != done_.rend(); ++move) {
      std::error_code error;
      fs::rename(move->second, move->first, error);
      if (error) {
        logging::log_error() << "restore_system: could not move " << move->second.string() << " back to "
                             << move->first.string() << ": " << error.message();
        all_back = false;
      }
    }
    done_.clear();
    return all_back;
  }

private:
  std::vector<std::pair<fs::path, fs::path>> done_;
};

void remove_work_folder(const fs::path& folder) noexcept {
  std::error_code error;
  fs::remove_all(folder, error);
  if (error) logging::log_error() << "restore_system: could not remove " << folder.string() << ": " << error.message();
}

}  // namespace

// The steps, each of which leaves the data folder as it was when it fails:
//   1. every book here is locked (a book in use ends the restore);
//   2. every book of the backup is copied into a work folder inside the data folder, given
//      its new identity and read whole; a damaged book ends the restore;
//   3. the books here are moved into the work folder and the new ones into their numbered
//      folders, and the new index is written; a failure moves everything back;
//   4. the work folder goes, and the old books with it.
void Talvero_user_files::restore_system(const fs::path& source_folder) {
  logging::log_debug() << "restore_system from " << source_folder.string();
  const All_books_lock lock(this);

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
    check_name_can_be_stored(entry.name);
    if (!seen.insert(entry.name).second)
      throw std::runtime_error(Message_builder() << "Et regnskab med navn\n\"" << entry.name
                                                 << "\"\n findes allerede");
  }

  const fs::path work = make_numbered_folder(user_file_dir_, "gendannelse");
  const fs::path new_books = work / "nye";
  const fs::path old_books = work / "gamle";
  try {
    fs::create_directory(new_books);
    fs::create_directory(old_books);
    for (std::size_t position = 0; position < source_entries.size(); ++position) {
      const Book_index_entry& entry = source_entries[position];
      try {
        stage_book(source.get_book_folder(entry), new_books / std::to_string(position + 1));
      } catch (const std::exception& error) {
        throw std::runtime_error(Message_builder() << "Regnskabet \"" << entry.name
                                                   << "\" i sikkerhedskopien kan ikke indlæses:\n"
                                                   << error.what());
      }
    }
  } catch (const std::exception& error) {
    logging::log_error() << "restore_system: " << error.what();
    remove_work_folder(work);
    throw;
  }

  Moves moves;
  bool writing_index = false;
  try {
    for (const Book_index_entry& entry : lock.entries()) {
      const fs::path folder = get_book_folder(entry);
      if (exists_as_anything(folder)) moves.move(folder, old_books / std::to_string(entry.folder_number));
    }
    // The lowest numbers that nothing in the data folder uses, so a folder left without an
    // index entry never becomes part of a restored book.
    std::vector<Book_index_entry> restored;
    int number = 0;
    for (std::size_t position = 0; position < source_entries.size(); ++position) {
      do ++number;
      while (exists_as_anything(user_file_dir_ / std::to_string(number)));
      moves.move(new_books / std::to_string(position + 1), user_file_dir_ / std::to_string(number));
      restored.push_back({number, source_entries[position].name});
    }
    writing_index = true;
    write_index_file(restored);
  } catch (const std::exception& error) {
    logging::log_error() << "restore_system: " << error.what() << "; moving the books back";
    const bool all_back = moves.undo();
    // The index and its checksum are two files, so a failed write may have got through
    // half-way; the old entries are written again.
    if (writing_index)
      call_ignoring_exceptions([&] { write_index_file(lock.entries()); });
    if (!all_back)
      throw std::runtime_error(Message_builder() << error.what()
                                                 << "\nDe hidtidige regnskaber kunne ikke flyttes tilbage og ligger i "
                                                    "mappen "
                                                 << quoted(old_books));
    remove_work_folder(work);
    throw;
  }
  remove_work_folder(work);
  logging::log_debug() << "restore_system done, " << source_entries.size() << " books";
}

}  // namespace valnor
