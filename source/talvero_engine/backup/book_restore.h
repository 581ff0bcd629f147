#pragma once
// Restoring one book from the book folder of an unpacked backup, in place of a book of the
// same name when there is one.

#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <filesystem>

namespace valnor {

// The restored book, open, as the Book's restore constructor makes it. A book of the same
// name in the data folder is replaced: the restored book is made complete beside it, and then
// takes its place in the index while its folder goes, in one durable change, so a failure or
// a crash at any point leaves either the one book or the other. Throws Sentinel::lock_failed
// when that book is in use, with nothing changed, and the errors of the restore constructor.
Book restore_book(Talvero_user_files* user_files, const Backup_settings* backup_settings,
                  Temporary_settings* temporary_settings, const std::filesystem::path& source_folder);

}  // namespace valnor
