#include "platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <utility>

#include "platform/durable_change.h"
#include "platform/file_calls.h"
#include "platform/file_error_reason.h"

namespace valnor::platform {

namespace {

constexpr std::string_view temporary_suffix = ".tmp";
// The longest file name, in bytes, that Linux file systems take.
constexpr std::size_t longest_file_name = 255;

std::error_code last_error() {
  return std::error_code(errno, std::system_category());
}

std::string quoted(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

std::string write_error_text(const std::filesystem::path& target, const std::string& role) {
  if (role.empty()) return "Fejl ved skrivning af filen " + quoted(target);
  return "Fejl ved skrivning af " + role + " til filen " + quoted(target);
}

// The name cut to at most room bytes at the end of a whole character, keeping its extension
// where there is room for it, so the cut name still tells what kind of file it stands for.
std::string cut_name(const std::string& name, std::size_t room) {
  const std::size_t dot = name.rfind('.');
  const std::string extension =
      dot != std::string::npos && dot > 0 && name.size() - dot < room ? name.substr(dot) : std::string();
  std::size_t end = room - extension.size();
  // A UTF-8 continuation byte (10xxxxxx) is never the first byte of a character.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end) + extension;
}

// A name no other writer uses: our computer, process and a counter.
std::filesystem::path temporary_name_for(const std::filesystem::path& target) {
  static std::atomic<unsigned long> counter{0};
  return folder_of(target) /
         temporary_file_name({target.filename().string(), getpid(), this_computer_mark()}, counter.fetch_add(1));
}

int close_descriptor(int descriptor) {
  // Linux releases the descriptor even when close reports EINTR, so it is never retried.
  return close(descriptor);
}

}  // namespace

std::filesystem::path folder_of(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

std::error_code sync_folder(const std::filesystem::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return last_error();
  std::error_code result;
  if (file_calls().sync(descriptor) != 0 && errno != EINVAL) result = last_error();
  close_descriptor(descriptor);
  return result;
}

// A target whose name is already near the longest a file system takes lends a cut form of its
// name, or the temporary file could not be made at all and no file of that name could ever be
// written.
std::string temporary_file_name(const Temporary_file_name& name, unsigned long counter) {
  const std::string tail = "." + std::to_string(name.process) + "-" + std::to_string(counter) +
                           (name.computer.empty() ? "" : "-" + name.computer) + std::string(temporary_suffix);
  const std::size_t room = longest_file_name - 1 - tail.size();
  return "." + (name.target.size() > room ? cut_name(name.target, room) : name.target) + tail;
}

// ".<target>.<process>-<counter>-<computer>.tmp", and from earlier versions
// ".<target>.<process>-<counter>.tmp".
std::optional<Temporary_file_name> read_temporary_file_name(const std::string& name) {
  if (!name.starts_with('.') || !name.ends_with(temporary_suffix)) return std::nullopt;
  const std::string_view stem = std::string_view(name).substr(0, name.size() - temporary_suffix.size());
  const std::size_t dot = stem.rfind('.');
  if (dot == 0 || dot == std::string_view::npos) return std::nullopt;
  std::string_view numbers = stem.substr(dot + 1);
  const auto made_of = [](std::string_view text, std::string_view characters, std::size_t longest) {
    return !text.empty() && text.size() <= longest && text.find_first_not_of(characters) == std::string_view::npos;
  };
  std::string computer;
  if (const std::size_t last_dash = numbers.rfind('-'); numbers.find('-') != last_dash) {
    computer = numbers.substr(last_dash + 1);
    numbers = numbers.substr(0, last_dash);
    if (!made_of(computer, "0123456789abcdef", 16)) return std::nullopt;
  }
  const std::size_t dash = numbers.find('-');
  const std::string_view digits = "0123456789";
  if (dash == std::string_view::npos || !made_of(numbers.substr(0, dash), digits, 18) ||
      !made_of(numbers.substr(dash + 1), digits, 18))
    return std::nullopt;
  return Temporary_file_name{std::string(stem.substr(1, dot - 1)), std::stol(std::string(numbers.substr(0, dash))),
                             std::move(computer)};
}

// FNV-1a, 64 bits.
std::string temporary_file_mark(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : text) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ULL;
  }
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), hash, 16).ptr;
  return std::string(static_cast<std::size_t>(digits.end() - end), '0') + std::string(digits.data(), end);
}

// A host name holds no line feed, nor does a boot id or a namespace's name, so no two systems
// give one text.
std::string running_system_mark(const Running_system& system) {
  return temporary_file_mark(system.host_name + "\n" + system.boot_id + "\n" + system.process_number_namespace);
}

const std::string& this_computer_mark() {
  static const std::string mark = [] {
    try {
      return running_system_mark(this_running_system());
    } catch (const std::exception&) {
      // A system that cannot be told from others marks the files of this process alone, so
      // that no other process takes them for its own, nor this one theirs: they go only once
      // untouched for a day.
      return temporary_file_mark(std::to_string(getpid()) + "\n" +
                                 std::to_string(std::chrono::system_clock::now().time_since_epoch().count()));
    }
  }();
  return mark;
}

bool is_temporary_file_name(const std::string& name) { return read_temporary_file_name(name).has_value(); }

Durable_file::write_failed::write_failed(const std::string& text, std::error_code reason)
    : std::runtime_error(with_file_error_reason(text, reason)), reason_(reason) {}

Durable_file::Durable_file(std::filesystem::path target, std::string role)
    : target_(std::move(target)), role_(std::move(role)) {
  // A device, pipe or socket is never replaced by a file: renamed over /dev/null, say, the
  // new file would take the device's place for every program on the machine.
  struct stat existing {};
  if (stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
    throw write_failed("Kunne ikke åbne filen " + quoted(target_),
                       std::make_error_code(std::errc::operation_not_permitted));
  // Created with the usual 0666 less the umask, like any new file; a file being replaced
  // keeps its own permissions, so a book the user has closed off stays closed off.
  for (int attempt = 0; descriptor_ < 0; ++attempt) {
    temporary_ = temporary_name_for(target_);
    descriptor_ = file_calls().create(temporary_, O_WRONLY | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor_ < 0 && (errno != EEXIST || attempt == 100))
      throw write_failed("Kunne ikke åbne filen " + quoted(target_), last_error());
  }
  if (stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      fchmod(descriptor_, existing.st_mode & 07777) != 0) {
    const std::error_code reason = last_error();
    discard();
    throw write_failed("Kunne ikke åbne filen " + quoted(target_), reason);
  }
}

Durable_file::~Durable_file() {
  if (!committed_) discard();
}

void Durable_file::discard() noexcept {
  if (descriptor_ >= 0) close_descriptor(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

void Durable_file::fail(std::error_code reason) const {
  throw write_failed(write_error_text(target_, role_), reason);
}

void Durable_file::write(std::string_view bytes) {
  if (descriptor_ < 0) fail();
  while (!bytes.empty()) {
    const ssize_t written = file_calls().write(descriptor_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const std::error_code reason = last_error();
      discard();
      fail(reason);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void Durable_file::commit() {
  if (committed_) throw std::logic_error("Durable_file::commit called twice");
  if (descriptor_ < 0) fail();
  // The descriptor was opened before any writer touched the file, so fsync reports every
  // write-back error of the file, also for bytes written by another descriptor.
  if (file_calls().sync(descriptor_) != 0 || close_descriptor(std::exchange(descriptor_, -1)) != 0) {
    const std::error_code reason = last_error();
    discard();
    fail(reason);
  }
  if (Durable_change* change = open_change_covering(target_)) {
    change->take_staged_file(temporary_, target_);
    committed_ = true;
    temporary_.clear();
    return;
  }
  if (file_calls().rename(temporary_, target_) != 0) {
    const std::error_code reason = last_error();
    discard();
    fail(reason);
  }
  committed_ = true;
  temporary_.clear();
  // Until the folder is synced the new name may not be on the disk at all: a sync that fails
  // can mean exactly that, so the write is not reported as done.
  folder_sync_failure_ = sync_folder(folder_of(target_));
  if (folder_sync_failure_) fail(folder_sync_failure_);
}

void write_file_durably(const std::filesystem::path& target, std::string_view bytes, std::string role) {
  Durable_file file(target, std::move(role));
  file.write(bytes);
  file.commit();
}

std::error_code replace_file_durably(const std::filesystem::path& source, const std::filesystem::path& target,
                                     const std::string& role) {
  if (file_calls().rename(source, target) != 0)
    throw Durable_file::write_failed(write_error_text(target, role), last_error());
  return sync_folder(folder_of(target));
}

}  // namespace valnor::platform
