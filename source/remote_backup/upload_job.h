#pragma once
// One upload job on disk: a folder named by the book's identity and generation, holding a
// copy of the book's master data ("m") and a backup archive of the book folder ("f").

#include <filesystem>
#include <functional>
#include <string>

#include "talvero_engine/records/book_metadata.h"

namespace valnor {

std::filesystem::path job_metadata_path(const std::filesystem::path& job);
std::filesystem::path job_backup_path(const std::filesystem::path& job);

// "<Id>-<generation as 10 digits>": the same in every folder the job passes, and jobs of one
// book sort by generation.
std::filesystem::path upload_name_of(const Book_metadata& metadata);

// Only a real folder can be a job; a file or a symbolic link in a job folder's place is not
// followed. An entry that cannot be examined counts as no folder.
bool is_job_folder(const std::filesystem::directory_entry& entry) noexcept;

// "m" has no checksum. Throws std::runtime_error "Kunne ikke åbne filen med stamdata for
// regnskabet", or the reader's error for a damaged file.
Book_metadata read_job_metadata(const std::filesystem::path& job);

// Replaces "m" as one step, so that a reader meets the old or the new file and never a part
// of one. Throws platform::Durable_file::write_failed "Fejl ved skrivning af stamdata for
// fjernsikkerhedskopiering til filen \"<path>\"" and leaves the previous file.
void write_job_metadata(const std::filesystem::path& job, Book_metadata metadata);

// Moves the job into `folder` under its own name, never over what is there. A job of that
// name already waiting there is the same book and generation and is recorded in its turn,
// so this one is removed instead. Any other failure, of the move or of that removal, throws
// std::filesystem::filesystem_error.
void move_job_or_drop_duplicate(const std::filesystem::path& job, const std::filesystem::path& folder);

// Removes an entry of the upload area that can never be sent or recorded (a job whose "m"
// cannot be read, or something that is not a job folder at all), so that it cannot block
// the jobs behind it, and logs why. When it is gone the user is told once, through
// tell_user; its book is copied again at a later start, because it was never stamped. When
// it cannot be removed, that is logged and the caller passes it over.
void discard_unusable_entry(const std::filesystem::path& entry, const std::string& reason,
                            const std::function<void(const std::string&)>& tell_user) noexcept;

}  // namespace valnor
