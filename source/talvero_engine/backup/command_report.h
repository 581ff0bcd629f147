#pragma once
// What a backup, restore or shut-down step tells the user in a box: its title, its text and
// how long it stays.

#include <stdexcept>
#include <string>

namespace valnor {

// A box the window shows as it is: the engine composes the words, the window only shows them.
struct Command_report {
  enum class Kind { information, error };

  Kind kind = Kind::information;
  std::string title;
  std::string text;
  // Closes by itself after this many seconds; none when not above zero.
  double timeout_seconds = 0.0;

  friend bool operator==(const Command_report&, const Command_report&) = default;
};

// A failed command, with the error box that reports it: what() is the box's text.
class Command_error : public std::runtime_error {
public:
  Command_error(std::string title, const std::string& text) : std::runtime_error(text), title_(std::move(title)) {}
  const std::string& title() const { return title_; }
  Command_report report() const { return {Command_report::Kind::error, title_, what(), 0.0}; }

private:
  std::string title_;
};

}  // namespace valnor
