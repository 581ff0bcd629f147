/*
 * Words the Danish messages for failed contract checks and internal errors, then hands them to
 * fatal_internal_error. Also runs clean-up actions while discarding any std::exception they throw.
 */
#include "core/checks.h"

#include "core/fatal_internal_error.h"
#include "core/message_builder.h"

namespace valnor {

namespace detail {
void contract_failed(std::string_view prefix, std::string_view function, std::string_view condition_text) {
  // The prefix ends in a newline, so the condition text stands on its own line below "Fejl
  // detekteret i <function>: ".
  report_internal_error(function, (Message_builder() << prefix << condition_text).str());
}
}  // namespace detail

void report_internal_error(std::string_view where, std::string_view what) {
  fatal_internal_error((Message_builder() << "Fejl detekteret i " << where << ": " << what).str());
}

void report_internal_error(std::string_view where, const std::string& what) {
  report_internal_error(where, std::string_view(what));
}

void internal_error_exit(std::string_view message) {
  fatal_internal_error(std::string(message));
}

void call_ignoring_exceptions(std::function<void()> action) noexcept {
  // Calling an empty std::function would throw std::bad_function_call, so an empty one is skipped.
  if (!action) return;
  try {
    action();
  } catch (const std::exception&) {
  }
}

}  // namespace valnor
