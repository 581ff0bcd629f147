/*
 * Holds the data folder still for as long as the object lives. It takes the index lock first and
 * reads the index once under it, so the list of books cannot change. Then it takes each listed
 * book's folder lock.
 */
#include "talvero_engine/data_folder/all_books_lock.h"

#include "core/checks.h"
#include "core/message_builder.h"
#include "platform/file_error_reason.h"

#include <stdexcept>

namespace valnor {

All_books_lock::All_books_lock(Talvero_user_files* user_files) {
  check_precondition(user_files != nullptr, "All_books_lock", "user_files != nullptr");
  index_lock_ = user_files->lock_index();
  entries_ = user_files->read_index_file();
  owners_.reserve(entries_.size());
  // A throw from this loop destroys the owners made so far and then index_lock_, so every lock
  // already taken is released. The owners have keep 1, so no folder is removed.
  for (const Book_index_entry& entry : entries_) {
    try {
      // Held only: these owners keep their folders and need no way to remove them.
      owners_.emplace_back(Book_owner::Remove_folder(), entry.name, user_files->get_book_folder(entry), 1);
    } catch (const Sentinel::lock_failed&) {
      throw std::runtime_error(Message_builder() << "Regnskabet \"" << entry.name
                                                 << "\"\nkunne ikke låses - regnskabet er i brug");
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(Message_builder() << "Regnskabet \"" << entry.name << "\"\nkunne ikke låses:"
                                                 << platform::failure_text(error));
    }
  }
}

}  // namespace valnor
