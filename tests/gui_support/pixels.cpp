/*
 * Reads what a window draws back as RGB pixels and measures them: read_rectangle renders the whole
 * top window into an off-screen image and copies out a rectangle, read_pixels picks a widget's
 * rectangle, and Pixels answers colours and drawn widths from the bytes. save_screenshot reads the
 * whole window the same way and writes it through write_png.
 */
#include "gui_support/pixels.h"

#include "gui_support/png_file.h"

// Before FLTK's image surface, which brings X11's macros (None, Bool) that gtest's names clash with.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <map>
#include <tuple>

namespace valnor::testing {

namespace {

// Draws the widget's top window into an image and reads the rectangle back.
Pixels read_rectangle(Fl_Window& window, int x, int y, int w, int h) {
  // Pending redraws are done first so the image shows the window as it is now.
  Fl::flush();
  Pixels pixels{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 3)};
  {
    Fl_Image_Surface surface(window.w(), window.h());
    // The surface becomes the drawing target, so draw and fl_read_image act on the image; the
    // display device is made current again before the surface goes at the block's end.
    surface.set_current();
    surface.draw(&window);
    fl_read_image(pixels.rgb.data(), x, y, w, h);
    Fl_Display_Device::display_device()->set_current();
  }
  return pixels;
}

}  // namespace

Rgb Pixels::at(int x, int y) const {
  // Rows follow each other at three bytes a pixel: with w 100, pixel (2,1) starts at byte 306.
  const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Rgb Pixels::most_common() const {
  std::map<std::tuple<int, int, int>, int> counts;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) ++counts[{rgb[i], rgb[i + 1], rgb[i + 2]}];
  std::tuple<int, int, int> best{};
  int best_count = -1;
  for (const auto& [colour, count] : counts)
    if (count > best_count) std::tie(best, best_count) = std::tie(colour, count);
  return {std::get<0>(best), std::get<1>(best), std::get<2>(best)};
}

int Pixels::drawn_width(int x, int y, int w, int h) const {
  const Rgb background = most_common();
  // first and last start crossed, so a rectangle with nothing drawn, or one clamped off the image,
  // answers 0; columns 3 to 10 answer 8.
  int first = this->w, last = -1;
  for (int row = std::max(y, 0); row < std::min(y + h, this->h); ++row)
    for (int column = std::max(x, 0); column < std::min(x + w, this->w); ++column)
      if (at(column, row) != background) {
        first = std::min(first, column);
        last = std::max(last, column);
      }
  return last < first ? 0 : last - first + 1;
}

Pixels read_pixels(Fl_Widget& widget) {
  Fl_Window& window = *widget.top_window();
  int x = 0, y = 0;
  // The image holds the whole top window, so the widget's rectangle is placed by its offset in
  // that window.
  widget.top_window_offset(x, y);
  return read_rectangle(window, x, y, widget.w(), widget.h());
}

std::filesystem::path save_screenshot(Fl_Window& window, const std::string& name) {
  const Pixels pixels = read_rectangle(window, 0, 0, window.w(), window.h());
  const std::filesystem::path folder = VALNOR_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / (name + ".png");
  write_png(path, pixels.w, pixels.h, pixels.rgb);
  std::cout << "skærmbillede: " << path.string() << std::endl;
  return path;
}

}  // namespace valnor::testing
