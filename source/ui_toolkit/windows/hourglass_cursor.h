#pragma once
// The busy mouse cursor for as long as the object lives.

namespace valnor {

// The default cursor, whatever showed before; a failure to change it is ignored. The program
// calls it before its last error box.
void show_default_cursor() noexcept;

class Hourglass_cursor {
public:
  // The first window shows the wait cursor; a failure to change it is ignored.
  Hourglass_cursor() noexcept;
  // The default cursor again.
  ~Hourglass_cursor();
  Hourglass_cursor(const Hourglass_cursor&) = delete;
  Hourglass_cursor& operator=(const Hourglass_cursor&) = delete;
};

}  // namespace valnor
