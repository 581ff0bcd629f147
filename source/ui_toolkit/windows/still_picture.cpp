#include "ui_toolkit/windows/still_picture.h"

#include "core/checks.h"
#include "ui_toolkit/widgets/drawing_scopes.h"

#include <FL/Fl_Device.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <cstddef>
#include <utility>

namespace valnor {

namespace {

// Drawing goes to the image while it lives, and to the screen again afterwards.
class Drawing_into {
public:
  explicit Drawing_into(Fl_Image_Surface& surface) { surface.set_current(); }
  ~Drawing_into() { Fl_Display_Device::display_device()->set_current(); }
  Drawing_into(const Drawing_into&) = delete;
  Drawing_into& operator=(const Drawing_into&) = delete;
};

}  // namespace

// The whole window is drawn into an image, as it draws itself on screen, so that no other
// window on the screen can cover what is read; then the widget's part is read back.
Picture picture_of(Fl_Widget& widget) {
  Fl_Window* window = widget.top_window();
  check_precondition(window != nullptr && window->shown(), "picture_of", "the widget is in a shown window");
  int x = 0;
  int y = 0;
  widget.top_window_offset(x, y);
  Picture picture{widget.w(), widget.h(), {}};
  picture.rgb.resize(static_cast<std::size_t>(picture.w) * picture.h * 3);
  Fl_Image_Surface surface(window->w(), window->h());
  const Drawing_into drawing(surface);
  surface.draw(window);
  fl_read_image(picture.rgb.data(), x, y, picture.w, picture.h);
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
