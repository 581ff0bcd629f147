#include "core/temp_directory.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/uuid_text.h"
#include "platform/durable_change.h"
#include "platform/private_folder.h"
#include "platform/process.h"

#include <stdexcept>
#include <system_error>
#include <vector>

namespace valnor {

namespace {

// Numbers are tried in turn; far more copies than anybody runs, yet a limit, so that a folder
// where nothing can be made (a full or read-only disk) ends in an error instead of a hang.
constexpr int maximum_candidates = 1000;

void clean_out(const std::filesystem::path& base, const std::string& prefix) {
  // Names first, removal after: the listing must not change while it is read.
  std::vector<std::filesystem::path> leftovers;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(base))
    if (entry.path().filename().string().starts_with(prefix)) leftovers.push_back(entry.path());

  for (const std::filesystem::path& leftover : leftovers) {
    logging::log_debug() << "clean out old temporary directory " << leftover.filename().string();
    std::error_code held;
    Sentinel lock(leftover, held);
    if (held) continue;  // a running copy owns it
    std::error_code ignored;
    std::filesystem::remove_all(leftover, ignored);
  }
}

}  // namespace

Temp_directory::Temp_directory(const std::string& prefix) {
  // Lock files start with "~"; a prefix that could match them would remove other copies' locks.
  check_precondition(!prefix.empty() && !prefix.starts_with('~') && prefix.find('/') == std::string::npos,
                     "Temp_directory::Temp_directory", "gyldigt præfiks");

  const std::filesystem::path base = platform::make_private_folder(
      std::filesystem::temp_directory_path(), "talvero-" + std::to_string(platform::current_user_id()));
  clean_out(base, prefix);

  for (int number = 0; number < maximum_candidates; ++number) {
    const std::filesystem::path candidate = base / (prefix + std::to_string(number));
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate))) continue;
    logging::log_debug() << "creating temporary directory " << candidate.string();
    std::error_code held;
    lock_ = Sentinel(candidate, held);
    if (held) continue;  // another copy took this number first
    std::error_code not_made;
    if (!std::filesystem::create_directory(candidate, not_made) || not_made) {
      lock_ = Sentinel();
      continue;
    }
    path_ = candidate;
    dir = candidate;
    return;
  }
  lock_ = Sentinel();
  throw std::runtime_error(Message_builder() << "Der kunne ikke oprettes en midlertidig mappe i \"" << base.string()
                                             << "\"");
}

Temp_directory::~Temp_directory() {
  // Only this instance's own folder, whatever dir says by now; the lock goes after it.
  if (!path_.empty()) {
    call_ignoring_exceptions([this] {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    });
  }
  lock_ = Sentinel();
}

std::filesystem::path make_subdir() {
  const std::filesystem::path& dir = Temp_directory::dir;
  check_precondition(!dir.empty(), "make_subdir", "!dir.empty()");
  std::filesystem::path folder = dir / new_uuid_text();
  platform::make_folder_if_free(folder);
  return folder;
}

}  // namespace valnor
