#pragma once
// Try out another text size: the style of the run as it was comes back when the object ends.

#include "ui_toolkit/style/ui_style.h"

namespace valnor {

class Scoped_look_and_feel_change {
public:
  // Remembers the program's style as it is now.
  Scoped_look_and_feel_change();
  // Puts it back and hands its colours to FLTK; never throws.
  ~Scoped_look_and_feel_change();
  Scoped_look_and_feel_change(const Scoped_look_and_feel_change&) = delete;
  Scoped_look_and_feel_change& operator=(const Scoped_look_and_feel_change&) = delete;

private:
  Ui_style saved_;
};

}  // namespace valnor
