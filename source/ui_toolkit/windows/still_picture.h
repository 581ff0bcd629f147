#pragma once
// A picture of what a widget shows, standing in its place once the widget is gone: a window
// that must let go of its content for a while (a view the main window leaves while a dialogue
// may change what it shows) keeps its look, and nothing is drawn from what changes meanwhile.

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <memory>

namespace valnor {

// The widget as its window draws it now, its own size; the widget must be in a shown window.
std::unique_ptr<Fl_RGB_Image> picture_of(Fl_Widget& widget);

// Draws the picture at its top left corner, over the window's colour where it is larger than
// the picture; it takes no events.
class Still_picture : public Fl_Widget {
public:
  Still_picture(int x, int y, int w, int h, std::unique_ptr<Fl_RGB_Image> picture);
  ~Still_picture() override;

protected:
  void draw() override;

private:
  std::unique_ptr<Fl_RGB_Image> picture_;
};

}  // namespace valnor
