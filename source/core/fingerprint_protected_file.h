#pragma once
// Data files guarded by a fingerprint in a ".checksum" file beside them, so that a file
// changed outside the program is refused instead of read; and the streams that read and
// write such files.

#include "platform/durable_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

namespace valnor {

// "<path>.checksum": the fingerprint of the data file, 32 lower-case hexadecimal digits.
std::filesystem::path checksum_path(const std::filesystem::path& path);

// "<path>.checksum.new": the fingerprint of new content that is being put in place; it
// vouches for the data file only while a write is between its renames (or was cut off there).
std::filesystem::path pending_checksum_path(const std::filesystem::path& path);
// What a pending checksum's name ends in, behind its data file's name.
inline constexpr std::string_view pending_checksum_suffix = ".checksum.new";

// Finishes or discards the pending checksum that a write of the data file, cut off between
// its renames, left behind, so that only the whole pair remains. Throws
// Durable_file::write_failed when a finished one cannot be put in place.
void settle_pending_checksum(const std::filesystem::path& path);
// The same for every data file of the folder.
void settle_pending_checksums(const std::filesystem::path& folder);

// MD5 of the fixed text "./Talvero/" followed by the file's bytes. Throws what file_md5 throws.
std::string compute_fingerprint(const std::filesystem::path& path);

// Writes the checksum file of the data file at path, durably. Throws std::runtime_error
// "Kunne ikke åbne filen \"<checksum path>\"" or "Fejl ved skrivning af filen \"<checksum path>\"",
// or the read error of the data file.
void write_fingerprint(const std::filesystem::path& path);

// True when the data file may be read: its fingerprint equals the first word of its
// checksum file (or of a pending one). A missing checksum file gives
// missing_checksum_acceptable. Never throws; a failure is logged and gives false.
bool validate_fingerprint(bool missing_checksum_acceptable, const std::filesystem::path& path) noexcept;

// Reads a data file once, handing its bytes to consume block by block and then an empty block
// at its end, while its fingerprint is taken; the file is accepted as validate_fingerprint
// accepts it, except that its checksum file must exist. A file that is not accepted throws
// std::runtime_error "Konsistenscheck fejlede for filen \"<path>\"", whatever consume made of
// it; what consume throws comes out only for a file that is, so the checksum is tested first.
// A data file, or a checksum file that is there, that cannot be read is not refused as changed:
// that throws std::runtime_error "Kunne ikke åbne filen \"<path>\"" with the system's reason.
void read_fingerprint_protected_file(const std::filesystem::path& path,
                                     const std::function<void(std::string_view block)>& consume);

// An input stream on a data file whose fingerprint has been checked. Throws
// std::runtime_error "Konsistenscheck fejlede for filen \"<path>\"" when it does not
// match, "Kunne ikke åbne filen \"<path>\"" with the reason when the data file or its checksum
// file cannot be read, and "filen kunne ikke åbnes" when the file does not open after that.
class fingerprint_protected_ifile : public std::ifstream {
public:
  fingerprint_protected_ifile(std::ios_base::openmode mode, bool missing_checksum_acceptable,
                              const std::filesystem::path& path);
};

namespace detail {
class Durable_file_buffer;
}

// An output stream whose content replaces the data file, with its checksum, only on
// commit(). The constructor never throws: when the file cannot be made the stream is not
// open, and the caller reports that. Destroyed without a successful commit, it leaves the
// previous data file and checksum as they were.
class fingerprint_protected_ofile : public std::ostream {
public:
  // Byte and text mode write the same bytes here. Appending is not possible: the content is
  // always new.
  fingerprint_protected_ofile(std::ios_base::openmode mode, std::filesystem::path path);
  ~fingerprint_protected_ofile() override;

  // Whether the new data file could be made.
  bool is_open() const noexcept;

  // What the operating system gave as the reason when the file could not be made or did not
  // take what was written; empty while nothing failed, and for a failure of the writer's own.
  std::error_code failure_reason() const noexcept;

  // Closes the stream and puts the data file and its checksum in place. Throws
  // platform::Durable_file::write_failed "Fejl ved skrivning af filen \"<path>\"", carrying the
  // operating system's reason, when anything written failed or cannot be made durable. Before
  // the new data file is in place the previous pair still loads; once it is, the new content
  // loads from then on, and a failure to make its name last is thrown all the same.
  // While a platform::Durable_change covering the file is open on this thread, the synced
  // pair is handed to it instead and put in place with the change.
  void commit();

  // Lets write fill the stream, then commits. A writer that finds the stream failed under it
  // and throws its own error gives way to the write failure above, whose reason tells why.
  void write_and_commit(const std::function<void(std::ostream&)>& write);

private:
  void drop_data() noexcept;

  std::filesystem::path path_;
  std::optional<platform::Durable_file> data_;
  std::unique_ptr<detail::Durable_file_buffer> buffer_;
  std::error_code failure_;
  bool committed_ = false;
};

}  // namespace valnor
