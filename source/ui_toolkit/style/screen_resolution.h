#pragma once
// The screen's resolution and work area, as the style needs them.

#include <optional>
#include <string_view>
#include <vector>

namespace valnor {

// The X resource "Xft.dpi" divided by 96, the resolution the style's sizes are designed
// for; 1.0 when the resource is missing or is not a positive number. Opens the display.
double screen_dpi_factor();

// "Xft.dpi" read from the text of an X resource database (the form of XResourceManagerString);
// nothing when it is missing or is not a positive finite number.
std::optional<double> xft_dpi_in_resources(std::string_view resources);

// A rectangle in the coordinates of the whole desktop, which spans every screen.
struct Screen_area {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Screen_area&, const Screen_area&) = default;
};

// A screen's work area: the screen less the desktop's panels. The first screen's, and every
// screen's in the screens' order.
Screen_area work_area();
std::vector<Screen_area> work_areas();
int work_area_height();
int work_area_width();

}  // namespace valnor
