#pragma once
// The one handler that ends the program after an internal error.

#include <string>
#include <string_view>

namespace valnor {

// Shows the internal-error text to the user and returns when the user has closed it.
// The user-interface toolkit installs one; it is only ever called on the main thread.
using Internal_error_display = void (*)(const std::string& text);

// Installs the display (nullptr: none) and returns the one installed before.
Internal_error_display set_internal_error_display(Internal_error_display display);

// Never returns. The first call logs "Internal error: <text>" at level fatal, writes the
// text to stderr, shows it through the installed display when called on the main thread,
// and ends the process with exit code 1: on the main thread through the normal exit path
// (static destructors run, the log is closed), on any other thread at once.
// A call that arrives while an earlier one is in progress ends the process at once.
[[noreturn]] void fatal_internal_error(std::string_view text);

}  // namespace valnor
