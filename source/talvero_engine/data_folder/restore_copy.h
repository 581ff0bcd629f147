#pragma once
// Copying a book folder out of an unpacked backup, which is input from outside.

#include <filesystem>
#include <vector>

namespace valnor {

// The folders and files below the source, folders before what they hold. A symbolic link in
// a backup could make the copy read or write files anywhere, and a pipe or a device would
// block or never end, so only plain files and folders are taken: anything else, or a source
// that is not a folder of its own, throws std::runtime_error before anything is copied. What
// a cut-off change or write left (its record, temporary files, pending checksums) is skipped.
std::vector<std::filesystem::directory_entry> restorable_entries(const std::filesystem::path& source);

// Copies the entries into the target, an existing empty folder; each file arrives whole or
// not at all, each folder's name is synced before files go into it, and an existing file is
// never overwritten.
void copy_restorable_entries(const std::filesystem::path& source,
                             const std::vector<std::filesystem::directory_entry>& entries,
                             const std::filesystem::path& target);

}  // namespace valnor
