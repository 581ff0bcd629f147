#include "core/os_open_file.h"

#include "core/windows_error.h"
#include "platform/start_program.h"

#include <system_error>
#include <utility>

namespace valnor {

namespace {

Os_open_file_function& current_opener() {
  static Os_open_file_function opener = open_with_desktop;
  return opener;
}

}  // namespace

bool os_open_file(const std::filesystem::path& path) { return current_opener()(path); }

Os_open_file_function replace_os_open_file(Os_open_file_function opener) {
  if (!opener) opener = open_with_desktop;
  return std::exchange(current_opener(), std::move(opener));
}

bool open_with_desktop(const std::filesystem::path& path) {
  try {
    // Absolute, because the program starts in the file's folder, where a relative path would
    // name something else; and a name that begins with "-" can no longer pass for an option.
    const std::filesystem::path file = std::filesystem::absolute(path);
    platform::start_program("xdg-open", {file.string()}, file.parent_path(), {});
    return true;
  } catch (const std::system_error& error) {
    // FIXME: log "os_open_file, xdg-open failed: " << Windows_error(error.code().value()) at error level
    return false;
  }
}

}  // namespace valnor
