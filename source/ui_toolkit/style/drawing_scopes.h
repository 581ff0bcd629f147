#pragma once
// Drawing state that a drawing step changes and must give back: the colour and the clip.

#include <FL/fl_draw.H>

namespace valnor {

// The drawing colour as it was when the scope began, set again when it ends.
class Scoped_colour {
public:
  Scoped_colour() : saved_(fl_color()) {}
  ~Scoped_colour() { fl_color(saved_); }
  Scoped_colour(const Scoped_colour&) = delete;
  Scoped_colour& operator=(const Scoped_colour&) = delete;

private:
  Fl_Color saved_;
};

// Drawing is clipped to the rectangle (within the clip before it) while the scope lasts.
class Scoped_clip {
public:
  Scoped_clip(int x, int y, int w, int h) { fl_push_clip(x, y, w, h); }
  ~Scoped_clip() { fl_pop_clip(); }
  Scoped_clip(const Scoped_clip&) = delete;
  Scoped_clip& operator=(const Scoped_clip&) = delete;
};

}  // namespace valnor
