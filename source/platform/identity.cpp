#include "platform/identity.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/file_error_reason.h"

namespace valnor::platform {

namespace {

[[noreturn]] void throw_name_error(const char* what, int error) {
  throw std::runtime_error(
      with_file_error_reason(std::string(what) + " kunne ikke læses", std::error_code(error, std::generic_category()),
                             File_operation::reading));
}

struct User_entry {
  std::string name;
  std::string home;
};

// The user database's entry of the running user; empty fields when it has none.
User_entry user_entry() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  constexpr std::size_t largest_buffer = 1 << 20;
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == 0) {
      if (found == nullptr) return {};
      return {found->pw_name != nullptr ? found->pw_name : "", found->pw_dir != nullptr ? found->pw_dir : ""};
    }
    if (error == ERANGE && buffer.size() < largest_buffer) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // These mean that no entry was found, which some systems report as an error.
    if (error == ENOENT || error == ESRCH || error == EBADF || error == EPERM) return {};
    throw_name_error("Brugerens navn", error);
  }
}

// The kernel's id of this boot.
std::string boot_id() {
  std::ifstream input("/proc/sys/kernel/random/boot_id");
  std::string id;
  if (!std::getline(input, id) || id.empty()) throw std::runtime_error("Systemets opstarts-id kunne ikke læses");
  return id;
}

}  // namespace

std::string user_login_name() { return user_entry().name; }

std::filesystem::path home_folder() {
  std::error_code error;
  if (const char* home = std::getenv("HOME"); home != nullptr && std::filesystem::is_directory(home, error))
    return home;
  const std::filesystem::path entered = user_entry().home;
  if (!entered.empty() && std::filesystem::is_directory(entered, error)) return entered;
  return {};
}

std::string host_name() {
  const long longest = sysconf(_SC_HOST_NAME_MAX);
  // One byte more than the longest name, so the text is always terminated even where
  // gethostname cuts a long name without terminating it.
  std::vector<char> buffer(static_cast<std::size_t>(longest > 0 ? longest : 255) + 1, '\0');
  if (gethostname(buffer.data(), buffer.size() - 1) != 0) throw_name_error("Computerens navn", errno);
  return buffer.data();
}

Running_system this_running_system() {
  std::error_code error;
  const std::filesystem::path process_namespace = std::filesystem::read_symlink("/proc/self/ns/pid", error);
  if (error) throw_name_error("Systemets procesnavnerum", error.value());
  return {host_name(), boot_id(), process_namespace.string()};
}

}  // namespace valnor::platform
