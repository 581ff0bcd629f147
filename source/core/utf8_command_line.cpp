/*
 * Swaps main's argc and argv for copies the object owns and restores the originals when it ends.
 * The constructor checks the addresses, saves the old values, copies the strings and builds over
 * them a pointer vector that ends in a null pointer, all before the swap.
 */
#include "core/utf8_command_line.h"

#include "core/checks.h"

namespace valnor {

namespace {

// Runs before any member is initialised from the addresses.
int* checked_count_address(int* argc, char*** argv) {
  check_precondition(argc != nullptr && argv != nullptr, "Utf8_command_line", "argc != nullptr && argv != nullptr");
  check_precondition(*argc >= 0 && *argv != nullptr, "Utf8_command_line", "*argc >= 0 && *argv != nullptr");
  return argc;
}

}  // namespace

// Members are initialised in declaration order, so previous_argc_ and previous_argv_ hold the old
// values before arguments_ copies from them.
Utf8_command_line::Utf8_command_line(int* argc, char*** argv)
    : argc_address_(checked_count_address(argc, argv)),
      argv_address_(argv),
      previous_argc_(*argc),
      previous_argv_(*argv),
      arguments_(previous_argv_, previous_argv_ + previous_argc_) {
  argument_pointers_.reserve(arguments_.size() + 1);
  for (std::string& argument : arguments_) argument_pointers_.push_back(argument.data());
  argument_pointers_.push_back(nullptr);
  *argc_address_ = static_cast<int>(arguments_.size());
  *argv_address_ = argument_pointers_.data();
}

// Putting the saved values back means code running after the object sees main's own argument
// vector again.
Utf8_command_line::~Utf8_command_line() {
  *argc_address_ = previous_argc_;
  *argv_address_ = previous_argv_;
}

}  // namespace valnor
