#pragma once
// Contract checks that stop the program when code is used against its contract, and
// the no-throw runner for clean-up work.

#include <functional>
#include <string>
#include <string_view>

namespace valnor {

namespace detail {
[[noreturn]] void contract_failed(std::string_view prefix, std::string_view function,
                                  std::string_view condition_text);
}

// The passing path is one test: nothing is composed unless the condition is false.
inline void check_precondition(bool condition, std::string_view function, std::string_view condition_text) {
  if (!condition) [[unlikely]]
    detail::contract_failed("indgangsbetingelse ikke opfyldt:\n", function, condition_text);
}

inline void check_postcondition(bool condition, std::string_view function, std::string_view condition_text) {
  if (!condition) [[unlikely]]
    detail::contract_failed("udgangsbetingelse ikke opfyldt:\n", function, condition_text);
}

inline void check_invariant(bool condition, std::string_view function, std::string_view condition_text) {
  if (!condition) [[unlikely]]
    detail::contract_failed("intern konsistenscheck ikke opfyldt:\n", function, condition_text);
}

// Reports "Fejl detekteret i <where>: <what>" as a fatal internal error.
[[noreturn]] void report_internal_error(std::string_view where, std::string_view what);
[[noreturn]] void report_internal_error(std::string_view where, const std::string& what);

// Hands the message unchanged to fatal_internal_error.
[[noreturn]] void internal_error_exit(std::string_view message);

// Runs the action and discards any std::exception it throws; used by destructors and
// other clean-up that must never throw.
void call_ignoring_exceptions(std::function<void()> action) noexcept;

}  // namespace valnor
