#include "talvero_engine/data_folder/talvero_user_files.h"

#include "core/logging.h"
#include "talvero_engine/records/book_metadata.h"

namespace valnor {

void Talvero_user_files::purge_upload_data() {
  for (const std::string& name : get_book_names()) {
    try {
      const Book_owner owner = open_book(name);
      Book_metadata metadata = owner.read_metadata();
      metadata.erase(Book_metadata::remote_copied_key);
      metadata.erase("generation");
      metadata.erase(Book_metadata::remote_copy_generation_key);
      // The advanced generation differs from any generation a job already queued or sent
      // carries, so none of those can stamp the book again.
      write_book_metadata(owner.metadata_file_path(), true, metadata);
      logging::log_trace() << "purged upload-related metadata from '" << name << "'";
    } catch (const Sentinel::lock_failed&) {
      logging::log_error() << "purge_upload_data: '" << name << "' is in use";
    }
  }
}

}  // namespace valnor
