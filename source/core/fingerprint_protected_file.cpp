#include "core/fingerprint_protected_file.h"

#include <exception>
#include <iomanip>
#include <locale>
#include <stdexcept>
#include <streambuf>
#include <system_error>
#include <vector>

#include "core/checks.h"
#include "core/logging.h"
#include "core/md5_sum.h"
#include "core/message_builder.h"
#include "platform/durable_change.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"

namespace valnor {

namespace {

// The same for every file of every book, and never written anywhere.
constexpr std::string_view fingerprint_prefix = "./Talvero/";
constexpr std::streamsize fingerprint_length = 32;

std::string quoted(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

std::string write_error_text(const std::filesystem::path& path) {
  return Message_builder() << "Fejl ved skrivning af filen " << quoted(path);
}

// The first whitespace-delimited word of a checksum file; nullopt when there is none, and an
// empty word when something else than a file stands there. A word longer than a fingerprint
// cannot match, so no more than one character past that length is read, whatever the file
// holds. A checksum file that is there but cannot be read says nothing of the data: that
// throws std::runtime_error "Kunne ikke åbne filen \"<path>\"" with the reason, for the user
// to mend.
std::optional<std::string> recorded_fingerprint(const std::filesystem::path& file) {
  std::ifstream stream;
  try {
    stream = platform::open_plain_input_stream(file, platform::Plain_input_file::Link::followed);
  } catch (const std::system_error& error) {
    if (error.code() == std::errc::no_such_file_or_directory) return std::nullopt;
    // A folder or a pipe in its place is damage: it vouches for nothing.
    if (error.code() == std::errc::is_a_directory || error.code() == platform::not_a_regular_file())
      return std::string();
    throw std::runtime_error(platform::with_file_error_reason(
        Message_builder() << "Kunne ikke åbne filen " << quoted(file), error.code(), platform::File_operation::reading));
  }
  stream.imbue(std::locale::classic());
  std::string word;
  stream >> std::setw(fingerprint_length + 1) >> word;
  return word;
}

// The first words of the checksum file and of a pending one, when they open.
struct Recorded_fingerprints {
  std::optional<std::string> checksum;
  std::optional<std::string> pending;

  bool any() const { return checksum || pending; }
  bool vouch_for(const std::string& actual) const { return checksum == actual || pending == actual; }
};

Recorded_fingerprints recorded_fingerprints(const std::filesystem::path& path) {
  return {recorded_fingerprint(checksum_path(path)), recorded_fingerprint(pending_checksum_path(path))};
}

void log_missing_checksum(const std::filesystem::path& path) {
  logging::log_error() << "validate_fingerprint: Failed to open " << quoted(checksum_path(path));
}

void log_failed_validation(const std::exception& error) {
  logging::log_error() << "validate_fingerprint: exception: " << error.what();
}

[[noreturn]] void throw_refused(const std::filesystem::path& path) {
  throw std::runtime_error(Message_builder() << "Konsistenscheck fejlede for filen " << quoted(path));
}

// Whether the checksum vouches for the data file, as validate_fingerprint judges; a data file
// or checksum file that cannot be read throws why, since it may well be intact. each_block
// sees the data file's blocks as file_md5 hands them.
bool fingerprint_accepted(bool missing_checksum_acceptable, const std::filesystem::path& path,
                          const std::function<void(std::string_view block)>& each_block = {}) {
  const Recorded_fingerprints recorded = recorded_fingerprints(path);
  if (recorded.any()) {
    // A data file that is gone is damage to the book; one that is there and cannot be read
    // is told with its reason by file_md5.
    std::error_code unknown;
    if (!std::filesystem::exists(path, unknown) && !unknown) {
      logging::log_error() << "validate_fingerprint: no data file " << quoted(path);
      return false;
    }
    if (recorded.vouch_for(file_md5(path, fingerprint_prefix, each_block))) return true;
    if (recorded.checksum) return false;
  }
  log_missing_checksum(path);
  return missing_checksum_acceptable;
}

}  // namespace

// A write cut off between its renames leaves the new data vouched for only by the pending
// checksum. That switch is finished before the pending file is reused; a pending file that
// does not describe the data file was never applied and goes.
void settle_pending_checksum(const std::filesystem::path& path) {
  const std::filesystem::path pending = pending_checksum_path(path);
  std::optional<std::string> recorded;
  try {
    recorded = recorded_fingerprint(pending);
  } catch (const std::runtime_error& error) {
    // Left as it is: reading the pair tells the user why it cannot be read.
    logging::log_error() << "settle_pending_checksum: " << error.what();
  }
  if (!recorded) return;
  bool describes_data = false;
  try {
    describes_data = *recorded == compute_fingerprint(path);
  } catch (const std::runtime_error&) {
  }
  if (describes_data) {
    if (const std::error_code error = platform::replace_file_durably(pending, checksum_path(path)))
      logging::log_error() << "settle_pending_checksum: " << quoted(path) << ": " << error.message();
  } else {
    std::error_code ignored;
    std::filesystem::remove(pending, ignored);
  }
}

namespace {

void log_failure(const std::exception& error, std::error_code reason) {
  logging::Log_object line = logging::log_error() << "fingerprint_protected_ofile: " << error.what();
  if (reason) std::move(line) << ": " << reason.message();
}

std::error_code reason_of(const std::exception& error) {
  const auto* os_failure = dynamic_cast<const platform::Durable_file::write_failed*>(&error);
  return os_failure ? os_failure->reason() : std::error_code();
}

}  // namespace

std::filesystem::path checksum_path(const std::filesystem::path& path) {
  std::filesystem::path result = path;
  result += ".checksum";
  return result;
}

std::filesystem::path pending_checksum_path(const std::filesystem::path& path) {
  std::filesystem::path result = checksum_path(path);
  result += ".new";
  return result;
}

void settle_pending_checksums(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> data_files;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() > pending_checksum_suffix.size() && name.ends_with(pending_checksum_suffix))
      data_files.push_back(folder / name.substr(0, name.size() - pending_checksum_suffix.size()));
  }
  for (const std::filesystem::path& path : data_files) settle_pending_checksum(path);
}

std::string compute_fingerprint(const std::filesystem::path& path) {
  return file_md5(path, fingerprint_prefix);
}

void write_fingerprint(const std::filesystem::path& path) {
  platform::Durable_file checksum(checksum_path(path));
  checksum.write(compute_fingerprint(path));
  checksum.commit();
}

bool validate_fingerprint(bool missing_checksum_acceptable, const std::filesystem::path& path) noexcept {
  try {
    return fingerprint_accepted(missing_checksum_acceptable, path);
  } catch (const std::exception& error) {
    log_failed_validation(error);
    return false;
  }
}

void read_fingerprint_protected_file(const std::filesystem::path& path,
                                     const std::function<void(std::string_view block)>& consume) {
  // What consume throws waits until the checksum has spoken: a file changed behind its back
  // is refused as such, whatever its content.
  std::exception_ptr content_error;
  const auto consume_until_error = [&](std::string_view block) {
    if (content_error) return;
    try {
      consume(block);
    } catch (...) {
      content_error = std::current_exception();
    }
  };
  if (!fingerprint_accepted(false, path, consume_until_error)) throw_refused(path);
  consume_until_error({});
  if (content_error) std::rethrow_exception(content_error);
}

fingerprint_protected_ifile::fingerprint_protected_ifile(std::ios_base::openmode mode,
                                                         bool missing_checksum_acceptable,
                                                         const std::filesystem::path& path) {
  if (!fingerprint_accepted(missing_checksum_acceptable, path)) throw_refused(path);
  open(path, mode | std::ios_base::in);
  if (!is_open()) throw std::runtime_error("filen kunne ikke åbnes");
}

namespace detail {

// Hands what the stream writes to the new data file in blocks. When a block does not go, the
// stream fails from then on, and the operating system's reason is kept.
class Durable_file_buffer : public std::streambuf {
public:
  explicit Durable_file_buffer(platform::Durable_file& file) : file_(file), block_(block_bytes) { start_block(); }

  const std::error_code& failure() const noexcept { return failure_; }

protected:
  int_type overflow(int_type c) override {
    if (!write_block()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return write_block() ? 0 : -1; }

private:
  static constexpr std::size_t block_bytes = 64 * 1024;

  void start_block() { setp(block_.data(), block_.data() + block_.size()); }

  bool write_block() {
    if (failed_) return false;
    try {
      file_.write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    } catch (const platform::Durable_file::write_failed& error) {
      failed_ = true;
      failure_ = error.reason();
      setp(nullptr, nullptr);
      return false;
    }
    start_block();
    return true;
  }

  platform::Durable_file& file_;
  std::vector<char> block_;
  std::error_code failure_;
  bool failed_ = false;
};

}  // namespace detail

fingerprint_protected_ofile::fingerprint_protected_ofile(std::ios_base::openmode mode, std::filesystem::path path)
    : std::ostream(nullptr), path_(std::move(path)) {
  check_precondition((mode & std::ios_base::app) == 0, "fingerprint_protected_ofile",
                     "(mode & std::ios_base::app) == 0");
  try {
    data_.emplace(path_);
    buffer_ = std::make_unique<detail::Durable_file_buffer>(*data_);
    rdbuf(buffer_.get());
  } catch (const std::exception& error) {
    // Reported the way std::ofstream reports it: the stream is not open.
    failure_ = reason_of(error);
    drop_data();
  }
}

fingerprint_protected_ofile::~fingerprint_protected_ofile() {
  if (!committed_) drop_data();  // removes the temporary file; the previous pair stays as it was
}

void fingerprint_protected_ofile::drop_data() noexcept {
  if (!failure_ && buffer_) failure_ = buffer_->failure();
  rdbuf(nullptr);  // fails the stream: nothing more is written
  buffer_.reset();
  data_.reset();
}

bool fingerprint_protected_ofile::is_open() const noexcept { return data_.has_value() && !committed_; }

std::error_code fingerprint_protected_ofile::failure_reason() const noexcept {
  if (failure_) return failure_;
  return buffer_ ? buffer_->failure() : std::error_code();
}

void fingerprint_protected_ofile::write_and_commit(const std::function<void(std::ostream&)>& write) {
  try {
    write(*this);
  } catch (const std::exception&) {
    if (const std::error_code reason = failure_reason())
      throw platform::Durable_file::write_failed(write_error_text(path_), reason);
    throw;
  }
  commit();
}

// The data file and its checksum cannot change in one step, so the order matters:
//   1. the new content is complete and synced in a temporary file beside the data file;
//   2. its fingerprint, taken from those bytes, is written durably to the pending checksum;
//   3. the temporary file is renamed over the data file;
//   4. the pending checksum is renamed over the checksum file.
// A crash before 3 leaves the old data with its old checksum; between 3 and 4 the new data
// with the old checksum and the pending one, which validate_fingerprint accepts; after 4 the
// new pair. Every state loads, with either the old or the new content. Before step 2 reuses
// the pending file, a switch left between 3 and 4 is finished, so a write that fails later
// never takes away the only fingerprint that vouches for the data on disk. From step 3 on the
// new content is what loads; a failure after it (a folder that could not be synced, the last
// rename) is still thrown, since the new names may not have reached the disk, but the pending
// checksum is kept so that the new content keeps loading.
//
// Inside a durable change the pair is only staged: the checksum and the data, each synced
// beside its target, go in place with the change's other files, so no pending checksum is
// needed.
void fingerprint_protected_ofile::commit() {
  check_precondition(!committed_, "fingerprint_protected_ofile::commit", "!committed_");
  const std::string error_text = write_error_text(path_);
  if (data_ && !fail()) flush();  // a block that does not go fails the stream
  if (fail() || !data_) {
    const std::error_code reason = failure_reason();
    drop_data();
    throw platform::Durable_file::write_failed(error_text, reason);
  }
  const bool staged = platform::open_change_covering(path_) != nullptr;
  const std::filesystem::path pending = pending_checksum_path(path_);
  std::error_code failure_after_rename;
  try {
    const std::string fingerprint = compute_fingerprint(data_->temporary_path());
    if (staged) {
      platform::write_file_durably(checksum_path(path_), fingerprint);
    } else {
      settle_pending_checksum(path_);
      platform::write_file_durably(pending, fingerprint);
    }
    data_->commit();
  } catch (const std::exception& error) {
    const std::error_code reason = reason_of(error);
    if (!data_->committed()) {
      if (!staged) {
        std::error_code ignored;
        std::filesystem::remove(pending, ignored);
      }
      failure_ = reason;
      drop_data();
      log_failure(error, reason);
      throw platform::Durable_file::write_failed(error_text, reason);
    }
    failure_after_rename = reason ? reason : std::make_error_code(std::errc::io_error);
  }
  committed_ = true;
  if (!staged) {
    try {
      if (const std::error_code error = platform::replace_file_durably(pending, checksum_path(path_)))
        if (!failure_after_rename) failure_after_rename = error;
    } catch (const std::exception& error) {
      // The new data stand with their pending checksum, which vouches for them until the next
      // write or the next start settles it.
      if (!failure_after_rename) failure_after_rename = reason_of(error);
      if (!failure_after_rename) failure_after_rename = std::make_error_code(std::errc::io_error);
    }
  }
  if (failure_after_rename) {
    const platform::Durable_file::write_failed failed(error_text, failure_after_rename);
    log_failure(failed, failure_after_rename);
    throw failed;
  }
}

}  // namespace valnor
