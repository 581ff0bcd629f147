#include "core/os_open_file.h"

#include "core/logging.h"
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

bool os_open_file(const std::filesystem::path& path, const Not_shown& not_shown) {
  return current_opener()(path, not_shown);
}

Os_open_file_function replace_os_open_file(Os_open_file_function opener) {
  if (!opener) opener = open_with_desktop;
  return std::exchange(current_opener(), std::move(opener));
}

bool open_with_desktop(const std::filesystem::path& path, const Not_shown& not_shown) {
  try {
    // Absolute, because the program starts in the file's folder, where a relative path would
    // name something else; and a name that begins with "-" can no longer pass for an option.
    const std::filesystem::path file = std::filesystem::absolute(path);
    // xdg-open ends with a non-zero status when no program is associated with the file; it
    // may also wait for the viewer to close, so that is only known later, and only logged.
    platform::start_program("xdg-open", {file.string()}, file.parent_path(), [file, not_shown](int exit_status) {
      if (exit_status == 0) return;
      logging::log_error() << "os_open_file, xdg-open ended with exit status " << exit_status << " for "
                           << file.string();
      if (not_shown) not_shown();
    });
    return true;
  } catch (const std::system_error& error) {
    logging::log_error() << "os_open_file, xdg-open failed: " << Windows_error(error.code().value());
    return false;
  }
}

}  // namespace valnor
