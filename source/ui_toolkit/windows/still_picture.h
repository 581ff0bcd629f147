#pragma once
// A picture of what a widget shows, standing in its place once the widget is gone: a window
// that must let go of its content for a while (a view the main window leaves while a dialogue
// may change what it shows) keeps its look, and nothing is drawn from what changes meanwhile.

#include <FL/Fl_Widget.H>

#include <vector>

namespace valnor {

// The pixels of a rectangle: three bytes each, rows from the top.
struct Picture {
  int w = 0;
  int h = 0;
  std::vector<unsigned char> rgb;
};

// The widget as its window draws it now, as far as the window shows it; the widget must be in
// a shown window. Drawing then goes on where it went before.
Picture picture_of(Fl_Widget& widget);

// Draws the picture at its top left corner, over the window's colour where it is larger than
// the picture; it takes no events.
class Still_picture : public Fl_Widget {
public:
  Still_picture(int x, int y, int w, int h, Picture picture);

protected:
  void draw() override;

private:
  Picture picture_;
};

}  // namespace valnor
