/*
 * Lists and copies the contents of an unpacked backup in two steps. restorable_entries walks it
 * and refuses anything but plain files and folders; copy_restorable_entries then recreates the
 * listed entries under the target. Called in that order, a bad backup is refused before any file
 * is written.
 */
#include "talvero_engine/data_folder/restore_copy.h"

#include "core/message_builder.h"
#include "platform/durable_change.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/records/book_folder_change.h"
#include "talvero_engine/vouchers/file_copy.h"

#include <stdexcept>
#include <system_error>

namespace valnor {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::vector<std::filesystem::directory_entry> restorable_entries(const std::filesystem::path& source) {
  std::error_code error;
  // symlink_status does not follow links, so a link to a folder is refused rather than followed. A
  // missing source gives not_found, and its error code goes into the message.
  if (std::filesystem::symlink_status(source, error).type() != std::filesystem::file_type::directory)
    throw std::runtime_error(
        platform::with_file_error_reason("Mappen " + quoted(source) + " kan ikke indlæses som regnskab", error,
                                         platform::File_operation::reading));
  std::vector<std::filesystem::directory_entry> entries;
  // The error-code form of the iterator does not throw; the first failure ends the loop and is
  // reported after it.
  for (std::filesystem::recursive_directory_iterator entry(source, error), end; !error && entry != end;
       entry.increment(error)) {
    // Again without following links, so a link inside the backup is seen as a link.
    const std::filesystem::file_type type = entry->symlink_status(error).type();
    if (error) break;
    switch (type) {
      case std::filesystem::file_type::directory:
        // The recursive iterator yields a folder before descending into it, so copying in list
        // order makes parents first.
        entries.push_back(*entry);
        break;
      case std::filesystem::file_type::regular:
        // What a cut-off change or write leaves is never part of a book.
        if (!is_change_leftover_name(entry->path().filename())) entries.push_back(*entry);
        break;
      case std::filesystem::file_type::symlink:
        throw std::runtime_error(Message_builder() << "Sikkerhedskopien indeholder en symbolsk henvisning, "
                                                   << quoted(entry->path()) << ", og kan ikke indlæses");
      default:
        throw std::runtime_error(Message_builder() << "Sikkerhedskopien indeholder " << quoted(entry->path())
                                                   << ", som hverken er en fil eller en mappe, og kan ikke indlæses");
    }
  }
  if (error)
    throw std::runtime_error(platform::with_file_error_reason("Mappen " + quoted(source) + " kunne ikke læses", error,
                                                              platform::File_operation::listing));
  return entries;
}

void copy_restorable_entries(const std::filesystem::path& source,
                             const std::vector<std::filesystem::directory_entry>& entries,
                             const std::filesystem::path& target) {
  for (const std::filesystem::directory_entry& entry : entries) {
    // The entry keeps its place below the source: source/a/b.csv becomes target/a/b.csv.
    const std::filesystem::path to = target / entry.path().lexically_relative(source);
    // Files will be made in it, so its name must last first.
    if (entry.symlink_status().type() == std::filesystem::file_type::directory)
      platform::make_folder_durably(to);
    else
      copy_file_durably(entry.path(), to, false);
  }
}

}  // namespace valnor
