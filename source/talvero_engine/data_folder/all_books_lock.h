#pragma once
// The whole data folder held at once, so that a system backup or restore sees every book in
// one consistent state.

#include "core/sentinel.h"
#include "talvero_engine/data_folder/book_owner.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <vector>

namespace valnor {

class All_books_lock {
public:
  // Takes the index lock and keeps it, then every book folder's lock in index order. A book in
  // use throws "Regnskabet \"<name>\"\nkunne ikke låses - regnskabet er i brug"; the locks
  // taken until then are released again.
  explicit All_books_lock(Talvero_user_files* user_files);

  // The index as it was read when the lock was taken.
  const std::vector<Book_index_entry>& entries() const { return entries_; }

private:
  // Destroyed in reverse order: the books' locks go before the index lock.
  std::vector<Book_index_entry> entries_;
  Sentinel index_lock_;
  std::vector<Book_owner> owners_;
};

}  // namespace valnor
