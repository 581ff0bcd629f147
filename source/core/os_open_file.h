#pragma once
// Shows a file in the program that the desktop associates with it (a voucher, a generated
// document, the help page), through a step that tests can replace.

#include <filesystem>
#include <functional>

namespace valnor {

// Called when a program that was started to show the file ended in failure, so the file was
// not shown: often no program for the file's type was found. It may come later, from another
// thread.
using Not_shown = std::function<void()>;

// Answers whether the program that shows the file could be started.
using Os_open_file_function = std::function<bool(const std::filesystem::path&, const Not_shown&)>;

// Hands the file to the current opener and tells whether it could be started, so the caller
// can tell the user when nothing will appear; not_shown, when given, hears of a failure that
// is known only later. Used from the user-interface thread only.
[[nodiscard]] bool os_open_file(const std::filesystem::path& path, const Not_shown& not_shown = {});

// Installs the opener os_open_file calls and returns the one it replaces, so a test can put it
// back. An empty function installs open_with_desktop again.
Os_open_file_function replace_os_open_file(Os_open_file_function opener);

// The real opener: "xdg-open" with the absolute path, started in the file's folder, without a
// shell. Failure to start it is logged and answered false; an exit status other than 0 is
// logged and reported to not_shown.
[[nodiscard]] bool open_with_desktop(const std::filesystem::path& path, const Not_shown& not_shown = {});

}  // namespace valnor
