#include "core/fatal_internal_error.h"

#include <atomic>
#include <cstdlib>
#include <iostream>

#include "core/logging.h"
#include "platform/process.h"

namespace valnor {

namespace {
std::atomic<Internal_error_display> installed_display{nullptr};
std::atomic<bool> in_progress{false};
}  // namespace

Internal_error_display set_internal_error_display(Internal_error_display display) {
  return installed_display.exchange(display);
}

void fatal_internal_error(std::string_view text) {
  if (in_progress.exchange(true)) std::_Exit(1);

  const std::string message(text);
  // Logged first: the log line is flushed at once and survives whatever happens next.
  logging::log_fatal() << "Internal error: " << message;
  std::cerr << "Intern fejl: " << message << std::endl;

  if (!platform::is_main_thread()) std::_Exit(1);

  if (const auto display = installed_display.load()) {
    try {
      display(message);
    } catch (...) {
      // The program ends below whatever the display did.
    }
  }
  std::exit(1);
}

}  // namespace valnor
