#pragma once
// What a window shows, read back as pixels: colours for assertions, PNG screenshots for a
// person to look at.
//
// The window is drawn into an image of its own, so windows of other test programs on the
// same X server cannot cover what is read.

#include "ui_toolkit/style/ui_style.h"

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <string>
#include <vector>

namespace valnor::testing {

struct Pixels {
  int w = 0;
  int h = 0;
  // Three bytes per pixel, rows from the top.
  std::vector<unsigned char> rgb;

  Rgb at(int x, int y) const;
  // The colour most pixels have: a widget's background under its text.
  Rgb most_common() const;
  // How wide what is drawn on the background is in the rectangle: from its first column to its
  // last that holds a pixel of another colour than most_common(); 0 when none does.
  int drawn_width(int x, int y, int w, int h) const;
};

// The widget's rectangle as its window draws it now (read with fl_read_image).
Pixels read_pixels(Fl_Widget& widget);

// Saves the whole window as "<name>.png" in the build's screenshot folder and returns the
// path; the test's output names it.
std::filesystem::path save_screenshot(Fl_Window& window, const std::string& name);

}  // namespace valnor::testing
