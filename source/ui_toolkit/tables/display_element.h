#pragma once
// One prepared cell of a table: whether its column's editor accepted the text, and the three
// forms the editor made of it, so that drawing, copying and printing never run an editor.

#include <string>

namespace valnor {

class Display_element {
public:
  // The cleared cell: not valid, empty, all three texts empty.
  Display_element() = default;

  // Empty exactly when the normalised text is.
  Display_element(bool valid, std::string normalised, std::string plain, std::string display);
  // One text in all three forms, as a column without an editor makes it.
  Display_element(bool valid, std::string text);

  // The column's editor accepted the text (always, for a column without one).
  bool valid() const { return valid_; }
  bool empty() const { return normalised_.empty(); }
  // What an editor shows when editing starts, and what the blank-row tests look at.
  const std::string& normalised_text() const { return normalised_; }
  // What copying, printing, type-ahead and the selection results use.
  const std::string& plain_text() const { return plain_is_normalised_ ? normalised_ : plain_; }
  // What is drawn.
  const std::string& display_text() const { return display_is_plain_ ? plain_text() : display_; }

  friend bool operator==(const Display_element& a, const Display_element& b) {
    return a.valid_ == b.valid_ && a.normalised_ == b.normalised_ && a.plain_text() == b.plain_text() &&
           a.display_text() == b.display_text();
  }

private:
  // Most cells have one text in all three forms; it is then kept once, which keeps a table
  // of a few hundred thousand rows small.
  std::string normalised_;
  std::string plain_;
  std::string display_;
  bool valid_ = false;
  bool plain_is_normalised_ = true;
  bool display_is_plain_ = true;
};

}  // namespace valnor
