#include "ui_toolkit/windows/still_picture.h"

#include "core/checks.h"
#include "ui_toolkit/widgets/drawing_scopes.h"

#include <FL/Fl_Device.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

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

std::unique_ptr<Fl_RGB_Image> picture_of(Fl_Widget& widget) {
  Fl_Window* window = widget.top_window();
  check_precondition(window != nullptr && window->shown(), "picture_of", "the widget is in a shown window");
  Fl_Image_Surface surface(widget.w(), widget.h());
  const Drawing_into drawing(surface);
  // A group without a box of its own shows the window's colour between its children.
  fl_color(window->color());
  fl_rectf(0, 0, widget.w(), widget.h());
  surface.draw(&widget);
  return std::unique_ptr<Fl_RGB_Image>(surface.image());
}

Still_picture::Still_picture(int x, int y, int w, int h, std::unique_ptr<Fl_RGB_Image> picture)
    : Fl_Widget(x, y, w, h), picture_(std::move(picture)) {
  check_precondition(picture_ != nullptr, "Still_picture", "picture != nullptr");
}

Still_picture::~Still_picture() = default;

void Still_picture::draw() {
  const Scoped_clip clip(x(), y(), w(), h());
  fl_color(window()->color());
  fl_rectf(x(), y(), w(), h());
  picture_->draw(x(), y());
}

}  // namespace valnor
