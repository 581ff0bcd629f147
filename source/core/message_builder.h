#pragma once
// Composes message texts (errors, log lines, dialogue texts) by stream insertion.

#include <concepts>
#include <ostream>
#include <sstream>
#include <string>

namespace valnor {

// Anything that an output stream can write can be inserted into a Message_builder.
// Value types of the system (amounts, dates, numbers, Windows_error) join in by
// defining their own insertion into std::ostream.
template <class T>
concept Stream_insertable = requires(std::ostream& stream, const T& value) {
  { stream << value } -> std::convertible_to<std::ostream&>;
};

class Message_builder {
public:
  Message_builder() : stream_(std::ios_base::out) {}
  Message_builder(const Message_builder& other) : stream_(other.str(), std::ios_base::out | std::ios_base::ate) {}
  Message_builder& operator=(const Message_builder&) = delete;

  std::string str() const { return stream_.str(); }
  operator std::string() const { return str(); }
  bool empty() const;

  template <Stream_insertable T>
  Message_builder& operator<<(const T& value) {
    stream_ << value;
    return *this;
  }

  // Manipulators such as std::hex change the integer base for the rest of the builder's life.
  Message_builder& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
    stream_ << manipulator;
    return *this;
  }

private:
  std::ostringstream stream_;
};

std::ostream& operator<<(std::ostream& stream, const Message_builder& message);

}  // namespace valnor
