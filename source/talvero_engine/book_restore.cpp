/*
 * Checks that a folder holds a loadable book by reading it into a throwaway Book; any read error
 * passes on to the caller.
 */
#include "talvero_engine/book.h"

#include "core/logging.h"

namespace valnor {

void Book::check_folder_loads(const std::filesystem::path& folder) {
  logging::log_debug() << "Book: check that folder " << folder.string() << " loads";
  Book book;
  book.folder_ = folder;
  book.files_ = folder;
  book.read_book_folder();
}

}  // namespace valnor
