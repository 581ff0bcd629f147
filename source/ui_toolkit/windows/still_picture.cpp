#include "ui_toolkit/windows/still_picture.h"

#include "core/checks.h"
#include "ui_toolkit/style/drawing_scopes.h"

#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace valnor {

// The whole window is drawn into an image, as it draws itself on screen, so that no other
// window on the screen can cover what is read; then the widget's part is copied out. Taking
// the image ends the drawing into it as FLTK means it to end: the clip it pushed is popped, and
// the window and the surface that were current before are current again, so that nothing goes
// on drawing into the image's pixmap once it is freed.
Picture picture_of(Fl_Widget& widget) {
  Fl_Window* window = widget.top_window();
  check_precondition(window != nullptr && window->shown(), "picture_of", "the widget is in a shown window");
  int x = 0;
  int y = 0;
  widget.top_window_offset(x, y);
  std::unique_ptr<Fl_RGB_Image> whole;
  {
    Fl_Image_Surface surface(window->w(), window->h());
    surface.set_current();
    surface.draw(window);
    whole.reset(surface.image());
  }
  check_postcondition(whole->d() == 3 && whole->w() == window->w() && whole->h() == window->h(), "picture_of",
                      "the image holds the window's pixels, three bytes each");
  // A widget reaching past its window's edge, as while the window shrinks, is pictured as far
  // as the window shows it.
  Picture picture{std::clamp(window->w() - x, 0, widget.w()), std::clamp(window->h() - y, 0, widget.h()), {}};
  const auto* pixels = reinterpret_cast<const unsigned char*>(whole->data()[0]);
  const std::size_t whole_row = static_cast<std::size_t>(whole->w()) * 3;
  const std::size_t row = static_cast<std::size_t>(picture.w) * 3;
  picture.rgb.reserve(row * static_cast<std::size_t>(picture.h));
  for (int line = 0; line < picture.h; ++line) {
    const unsigned char* start = pixels + static_cast<std::size_t>(y + line) * whole_row + static_cast<std::size_t>(x) * 3;
    picture.rgb.insert(picture.rgb.end(), start, start + row);
  }
  return picture;
}

Still_picture::Still_picture(int x, int y, int w, int h, Picture picture)
    : Fl_Widget(x, y, w, h), picture_(std::move(picture)) {}

// The pixels go to the screen as they are at every drawing: an image kept on the X server
// would be made while drawing, which into an image surface leaves the clip out of step.
void Still_picture::draw() {
  const Scoped_clip clip(x(), y(), w(), h());
  fl_color(window()->color());
  fl_rectf(x(), y(), w(), h());
  if (!picture_.rgb.empty()) fl_draw_image(picture_.rgb.data(), x(), y(), picture_.w, picture_.h, 3);
}

}  // namespace valnor
