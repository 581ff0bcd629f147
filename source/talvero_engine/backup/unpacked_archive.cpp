#include "talvero_engine/backup/unpacked_archive.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/temp_directory.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/backup/scratch_folder.h"
#include "talvero_engine/backup/tar_unpack.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <stdexcept>
#include <system_error>

namespace valnor {

namespace {

void remove_folder(const std::filesystem::path& folder) noexcept {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (error) logging::log_error() << "Unpacked_archive: could not remove " << folder.string() << ": " << error.message();
}

}  // namespace

void refuse_change_records(const std::filesystem::path& folder, const std::filesystem::path& backup) {
  // Walked with error codes: a folder that cannot be listed is named, with the reason for
  // listing, instead of the standard library's English that names none.
  std::error_code error;
  std::filesystem::path last = folder;
  for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    last = entry->path();
    if (Talvero_user_files::is_change_record_name(last.filename().string()))
      throw std::runtime_error(Message_builder()
                               << "Sikkerhedskopien \"" << backup.string() << "\" kan ikke indlæses, da den indeholder \""
                               << last.lexically_relative(folder).string()
                               << "\", som aldrig hører til en sikkerhedskopi");
  }
  if (!error) return;
  // The step that failed either went down into the last entry, a folder, or read on in the
  // folder that holds it.
  std::error_code ignored;
  const std::filesystem::path unlisted =
      last == folder || std::filesystem::is_directory(std::filesystem::symlink_status(last, ignored)) ? last
                                                                                                   : last.parent_path();
  throw std::runtime_error(platform::with_file_error_reason(
      Message_builder() << "Sikkerhedskopien \"" << backup.string() << "\" kan ikke indlæses, da mappen \""
                        << unlisted.string() << "\" ikke kan gennemgås",
      error, platform::File_operation::listing));
}

Unpacked_archive::Unpacked_archive(const std::filesystem::path& archive_file) {
  check_precondition(!Temp_directory::dir.empty(), "Unpacked_archive", "!Temp_directory::dir.empty()");
  folder_ = make_numbered_folder(Temp_directory::dir, "unpack");
  try {
    tar::unpack(folder_, archive_file);
    refuse_change_records(folder_, archive_file);
  } catch (...) {
    remove_folder(folder_);
    throw;
  }
}

Unpacked_archive::~Unpacked_archive() { remove_folder(folder_); }

}  // namespace valnor
