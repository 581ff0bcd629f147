#include "self_check/self_check.h"

#include <cstdint>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>

#include "core/hex_dump.h"
#include "core/logging.h"

namespace valnor {

std::vector<std::string> post_failures;
int post_verbosity = 0;

bool post_report_failure(std::string_view id, const std::string& detail) {
  const std::string report = Message_builder() << "test " << id << " failed: " << detail;
  logging::log_error() << report;
  if (post_verbosity >= 1) std::cout << report << std::endl;
  post_failures.push_back(report);
  return false;
}

bool post_report_pass(std::string_view id) {
  // Hundreds of cases pass at every start; nothing is composed unless someone reads it.
  if (post_verbosity >= 2) std::cout << "test " << id << " passed" << std::endl;
  logging::log_debug() << "test " << id << " passed";
  return true;
}

namespace {

template <class Unit>
std::string units_dump(const std::basic_string<Unit>& text) {
  // Least significant byte first, whatever the machine's own byte order.
  std::string bytes;
  bytes.reserve(text.size() * sizeof(Unit));
  for (const Unit unit : text) {
    auto value = static_cast<std::uint32_t>(unit);
    for (std::size_t i = 0; i < sizeof(Unit); ++i, value >>= 8) bytes.push_back(static_cast<char>(value & 0xFF));
  }
  return hex_dump(bytes.data(), bytes.size());
}

}  // namespace

std::string byte_dump(const std::u32string& text) { return units_dump(text); }
std::string byte_dump(const std::u16string& text) { return units_dump(text); }

Message_builder& operator<<(Message_builder& message, const std::u32string& text) {
  return message << byte_dump(text);
}

Message_builder& operator<<(Message_builder& message, const std::u16string& text) {
  return message << byte_dump(text);
}

namespace detail {

bool contains_match(const std::string& text, const std::string& pattern) {
  static std::mutex mutex;
  static std::map<std::string, std::regex, std::less<>> compiled;
  const std::regex* expression = nullptr;
  {
    const std::lock_guard lock(mutex);
    auto found = compiled.find(pattern);
    // An invalid pattern throws std::regex_error here and leaves nothing behind in the map.
    if (found == compiled.end()) found = compiled.emplace(pattern, std::regex(pattern)).first;
    expression = &found->second;
  }
  // Map entries never move or go, so the compiled pattern can be used outside the lock.
  return std::regex_search(text, *expression);
}

}  // namespace detail

}  // namespace valnor
