#pragma once
// An uploader over a real data folder with real books, and jobs put into its folders as the
// uploader itself leaves them there.

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "remote_backup/upload_job.h"
#include "remote_backup/uploader.h"
#include "talvero_engine/book_test_support.h"

namespace valnor::testing {

struct Upload_area {
  Book_environment books;
  // Declared after the books, so it ends first.
  Uploader uploader{&books.user_files, "Talvero-test", "bogholder@example.dk"};
  std::filesystem::path root = books.user_files.get_upload_folder();

  Upload_area() { uploader.create_folders(); }

  std::filesystem::path operator/(const char* name) const { return root / name; }

  // Everything in one folder of the upload area, lock files included.
  std::set<std::string> names_in(const char* name) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root / name)) names.insert(entry.path().filename());
    return names;
  }
};

// A job as the uploader leaves it: "m" with the metadata and an "f".
inline std::filesystem::path put_job(const std::filesystem::path& folder, const Book_metadata& metadata) {
  const std::filesystem::path job = folder / upload_name_of(metadata);
  std::filesystem::create_directory(job);
  write_job_metadata(job, metadata);
  write_file(job_backup_path(job), "talbak");
  return job;
}

// The book's stored master data as a sent job carries them, with the time of the upload.
inline Book_metadata sent_copy(const std::filesystem::path& book_folder,
                               const std::string& upload_time = "2024-06-01T12:30:00") {
  Book_metadata metadata = read_book_metadata(book_folder / "stamdata.csv");
  metadata.set("Fjernkopieret", upload_time);
  return metadata;
}

// The same master data one save later.
inline Book_metadata next_generation(Book_metadata metadata) {
  std::ostringstream ignored;
  metadata.write_to_stream(ignored, true);
  return metadata;
}

}  // namespace valnor::testing
