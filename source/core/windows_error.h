#pragma once
// The text of an operating-system error number, for log lines and messages.

#include <ostream>
#include <string>

namespace valnor {

// Composed once: "" for 0, otherwise "Windows error code <hex>H: <the system's text>", or
// without the colon part for a number the system has no text for. Other code and the log
// readers know the errors by this form, so it stays on every platform.
class Windows_error {
public:
  explicit Windows_error(int code);

  int code() const noexcept { return code_; }
  const std::string& text() const noexcept { return text_; }

private:
  int code_;
  std::string text_;
};

std::ostream& operator<<(std::ostream& stream, const Windows_error& error);

}  // namespace valnor
