#pragma once
// Writing one new file through a descriptor, with every failure reported, the last one
// (close) included.

#include <string_view>

namespace valnor::platform {

class Plain_output_file {
public:
  // Takes over an open descriptor; Confined_folder::create_file makes them.
  explicit Plain_output_file(int descriptor) noexcept : descriptor_(descriptor) {}
  Plain_output_file(Plain_output_file&& other) noexcept;
  Plain_output_file& operator=(Plain_output_file&&) = delete;
  Plain_output_file(const Plain_output_file&) = delete;
  Plain_output_file& operator=(const Plain_output_file&) = delete;
  // Closes a file that was not closed, ignoring errors: it is given up anyway.
  ~Plain_output_file();

  // Writes all the bytes; throws std::system_error on failure.
  void write(std::string_view bytes);

  // Throws std::system_error when the system reports a late write error at close.
  void close();

private:
  int descriptor_ = -1;
};

}  // namespace valnor::platform
