/*
 * Takes the lock file beside the guarded path through platform::Lock_file, and holds it while
 * state_ keeps a held handle. Lock_state sits behind a unique_ptr, so a default-made or moved-from
 * Sentinel has no state. One constructor retries and throws, the other tries once and answers
 * through an error_code.
 */
#include "core/sentinel.h"

#include "core/message_builder.h"
#include "platform/file_error_reason.h"
#include "platform/lock_file.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

namespace valnor {

struct Sentinel::Lock_state {
  std::filesystem::path guarded;
  std::filesystem::path lock_file_path;
  platform::Lock_file handle;
};

namespace {

// For "data/book.dat" this gives "data/~book.dat.lock"; for "data/book/" the name is empty, so
// "data/book" is used and it gives "data/~book.lock".
std::filesystem::path lock_file_path_for(const std::filesystem::path& guarded) {
  // "folder/" names the folder itself, not an empty name inside it.
  const std::filesystem::path named = guarded.has_filename() ? guarded : guarded.parent_path();
  return named.parent_path() / ("~" + named.filename().string() + ".lock");
}

// The lock file would not open, which tells nothing of another holder.
std::runtime_error unopenable(const std::filesystem::path& guarded, const std::filesystem::path& lock_file,
                              const std::system_error& error) {
  return std::runtime_error(platform::with_file_error_reason(
      Message_builder() << "Låsning af \"" << guarded.string() << "\" mislykkedes, da låsefilen \""
                        << lock_file.string() << "\" ikke kunne åbnes",
      error.code()));
}

}  // namespace

Sentinel::Sentinel() noexcept = default;

Sentinel::Sentinel(const std::filesystem::path& guarded, int tries)
    : state_(std::make_unique<Lock_state>(Lock_state{guarded, lock_file_path_for(guarded), {}})) {
  // With tries 3 the loop tries, sleeps, tries, sleeps and tries again, then breaks when
  // attempts_left is 1. No sleep follows the last attempt, and tries of 0 or less still make one
  // attempt.
  for (int attempts_left = std::max(tries, 1);; --attempts_left) {
    try {
      state_->handle = platform::Lock_file::try_acquire(state_->lock_file_path);
    } catch (const std::system_error& error) {
      throw unopenable(guarded, state_->lock_file_path, error);
    }
    if (state_->handle.held()) return;
    if (attempts_left < 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  throw lock_failed(Message_builder() << "Låsning af \"" << guarded.string() << "\" mislykkedes");
}

Sentinel::Sentinel(const std::filesystem::path& guarded, std::error_code& error)
    : state_(std::make_unique<Lock_state>(Lock_state{guarded, lock_file_path_for(guarded), {}})) {
  try {
    state_->handle = platform::Lock_file::try_acquire(state_->lock_file_path);
  } catch (const std::system_error& failure) {
    error = failure.code();
    return;
  }
  // A handle that opened but is not held means another holder has the lock.
  if (state_->handle.held())
    error.clear();
  else
    error = std::make_error_code(std::errc::file_exists);
}

Sentinel::Sentinel(Sentinel&& other) noexcept = default;
Sentinel& Sentinel::operator=(Sentinel&& other) noexcept = default;
Sentinel::~Sentinel() = default;

// The null check covers a Sentinel with no state_, which holds nothing.
bool Sentinel::holds_lock() const noexcept { return state_ && state_->handle.held(); }

}  // namespace valnor
