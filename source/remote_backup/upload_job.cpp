#include "remote_backup/upload_job.h"

#include <sstream>
#include <system_error>

#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/durable_file.h"

namespace valnor {

std::filesystem::path job_metadata_path(const std::filesystem::path& job) { return job / "m"; }

std::filesystem::path job_backup_path(const std::filesystem::path& job) { return job / "f"; }

std::filesystem::path upload_name_of(const Book_metadata& metadata) {
  // The identity is a digest the metadata computes itself, never text taken from the file,
  // so the name is always one plain path component.
  return metadata.id() + "-" + metadata.generation_text();
}

bool is_job_folder(const std::filesystem::directory_entry& entry) noexcept {
  std::error_code error;
  return entry.symlink_status(error).type() == std::filesystem::file_type::directory;
}

Book_metadata read_job_metadata(const std::filesystem::path& job) { return Book_metadata(job_metadata_path(job)); }

void write_job_metadata(const std::filesystem::path& job, Book_metadata metadata) {
  std::ostringstream bytes;
  metadata.write_to_stream(bytes, false);
  platform::write_file_durably(job_metadata_path(job), bytes.str(), "stamdata for fjernsikkerhedskopiering");
}

void discard_unusable_entry(const std::filesystem::path& entry, const std::string& reason,
                            const std::function<void(const std::string&)>& tell_user) noexcept {
  try {
    logging::log_error() << "Uploader discards '" << entry.string() << "': " << reason;
    std::error_code error;
    std::filesystem::remove_all(entry, error);
    if (error) {
      logging::log_error() << "Uploader could not discard '" << entry.string() << "': " << error.message();
      return;
    }
    tell_user(Message_builder() << "Et job til fjernsikkerhedskopiering kunne ikke bruges og er fjernet:\n\""
                                << entry.filename().string() << "\": " << reason
                                << "\nRegnskabet fjernsikkerhedskopieres igen, næste gang Talvero startes");
  } catch (const std::exception&) {
    // Only an allocation can fail here; the entry is then passed over like one that stayed.
  }
}

}  // namespace valnor
