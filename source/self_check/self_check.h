#pragma once
// The self-check's reporters and its four check templates, which decide each case, report it
// and record every failure.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/message_builder.h"

namespace valnor {

// Every failed check of the process, each as its whole report text. Entries are only ever added.
extern std::vector<std::string> post_failures;

// What the checks write to standard output: 0 or less nothing, 1 every failure, 2 or more
// every pass as well. Nothing in the program raises it; a developer hunting a failure can.
extern int post_verbosity;

// Logs "test <id> failed: <detail>" as an error, writes it to standard output from verbosity 1
// and records it in post_failures. Always false.
bool post_report_failure(std::string_view id, const std::string& detail);

// Writes "test <id> passed" to standard output from verbosity 2 and logs it as debug. Always true.
bool post_report_pass(std::string_view id);

// The code units as bytes, least significant byte first, in the form of hex_dump.
std::string byte_dump(const std::u32string& text);
std::string byte_dump(const std::u16string& text);

// Wide texts have no readable form of their own, so a failure shows their bytes.
Message_builder& operator<<(Message_builder& message, const std::u32string& text);
Message_builder& operator<<(Message_builder& message, const std::u16string& text);

namespace detail {
// True when the ECMAScript pattern matches anywhere in the text. Each pattern is compiled once
// per process, since the self-check runs at every start and must be quick.
bool contains_match(const std::string& text, const std::string& pattern);
}  // namespace detail

// Passes when the computed value (lhs) equals the fixed answer by the type's own equality.
template <class T>
bool check_equal(const T& lhs, const std::type_identity_t<T>& expected, std::string_view id) {
  bool equal = false;
  std::string detail;
  try {
    equal = lhs == expected;
    if (!equal) {
      Message_builder message;
      message << "lhs is \"" << lhs << "\", expected \"" << expected << '"';
      detail = message.str();
    }
  } catch (const std::exception& error) {
    return post_report_failure(id, std::string("exception caught: ") + error.what());
  }
  return equal ? post_report_pass(id) : post_report_failure(id, detail);
}

// Passes when the action throws an E or a type derived from it.
template <class E, class Action>
bool check_throws(std::string_view id, Action&& action) {
  try {
    static_cast<void>(std::invoke(action));
  } catch (const E&) {
    return post_report_pass(id);
  } catch (const std::exception& error) {
    return post_report_failure(id, std::string("unexpected exception type: std::exception caught: \"") + error.what() +
                                       '"');
  } catch (...) {
    return post_report_failure(id, "unexpected exception type caught");
  }
  return post_report_failure(id, "no exception caught");
}

// Passes when the action throws an E (or derived) whose what() contains a match of the pattern.
template <class E, class Action>
bool check_throws_matching(std::string_view id, Action&& action, const std::string& pattern) {
  try {
    static_cast<void>(std::invoke(action));
  } catch (const E& error) {
    const std::string what = error.what();
    if (detail::contains_match(what, pattern)) return post_report_pass(id);
    return post_report_failure(id, "unexpected what(): \"" + what + "\", expected pattern \"" + pattern + '"');
  } catch (const std::exception& error) {
    const std::string what = error.what();
    if (detail::contains_match(what, pattern))
      return post_report_failure(id, "unexpected exception type std::exception, but correct what() pattern");
    return post_report_failure(id, "unexpected exception type std::exception and unexpected pattern: \"" + what + '"');
  } catch (...) {
    return post_report_failure(id, "unknown exception type caught");
  }
  return post_report_failure(id, "no exception caught");
}

// Passes when the action returns without an exception.
template <class Action>
bool check_no_throw(std::string_view id, Action&& action) {
  try {
    static_cast<void>(std::invoke(action));
  } catch (const std::exception& error) {
    return post_report_failure(id, std::string("exception caught: ") + error.what());
  } catch (...) {
    return post_report_failure(id, "unexpected exception type caught");
  }
  return post_report_pass(id);
}

}  // namespace valnor
