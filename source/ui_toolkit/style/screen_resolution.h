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

// Every screen's work area, the screen less the desktop's panels, in the screens' order.
std::vector<Screen_area> work_areas();
// Of the work areas, the one that holds the largest part of the rectangle; the first of them
// on a tie, and the first screen's when none holds any part. The work areas are never empty.
const Screen_area& work_area_holding(const Screen_area& rectangle, const std::vector<Screen_area>& work_areas);
// The program's main window: its one shown top-level window that is not modal, which the
// dialogues stand over; none before it is shown.
std::optional<Screen_area> main_window_area();
// The work area of the screen the main window stands on, where the program's windows and
// dialogues open; before the main window is shown, the first screen's.
Screen_area work_area();
int work_area_height();
int work_area_width();

}  // namespace valnor
