#pragma once
// UTF-8 on the console's standard streams.

#include <initializer_list>
#include <ios>
#include <vector>

namespace valnor {

namespace winutf8 {

// What was done to one standard stream, undone when the guard ends. Terminals here speak
// UTF-8 already, so nothing is installed and the guard has nothing to undo; it exists so
// that start-up reads the same on every system.
class utf8_console_guard {
public:
  utf8_console_guard() = default;
  utf8_console_guard(utf8_console_guard&&) noexcept = default;
  utf8_console_guard& operator=(utf8_console_guard&&) noexcept = default;
  utf8_console_guard(const utf8_console_guard&) = delete;
  utf8_console_guard& operator=(const utf8_console_guard&) = delete;
};

}  // namespace winutf8

// Makes one of the standard streams (std::cin, std::cout, std::cerr, std::clog) read or
// write UTF-8 on the console. Any other stream is a runtime error
// "windows_console_utf8: unknown file handle".
winutf8::utf8_console_guard windows_console_utf8(std::ios& stream);

// Sets up every stream of the list that is not null, in list order, for the object's life.
class Utf8_console_streams {
public:
  explicit Utf8_console_streams(std::initializer_list<std::ios*> streams);

private:
  std::vector<winutf8::utf8_console_guard> guards_;
};

}  // namespace valnor
