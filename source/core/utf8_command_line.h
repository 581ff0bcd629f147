#pragma once
// main's arguments as UTF-8 for the rest of the run.

#include <string>
#include <vector>

namespace valnor {

// Replaces main's argument count and vector with its own copies for its lifetime and puts
// the earlier ones back when it ends. The arguments are kept as the bytes given: on Linux
// they are already UTF-8 wherever they are text, and a file name must stay the bytes that
// name the file. Both addresses are required.
class Utf8_command_line {
public:
  Utf8_command_line(int* argc, char*** argv);
  ~Utf8_command_line();
  Utf8_command_line(const Utf8_command_line&) = delete;
  Utf8_command_line& operator=(const Utf8_command_line&) = delete;

private:
  int* argc_address_;
  char*** argv_address_;
  int previous_argc_;
  char** previous_argv_;
  std::vector<std::string> arguments_;
  // Points into arguments_, followed by a null pointer as main's vector is.
  std::vector<char*> argument_pointers_;
};

}  // namespace valnor
