/*
 * Reads the screen's resolution from the X resource database and finds the work area the program's
 * windows should open in. screen_dpi_factor opens the display, takes the resource manager's text
 * and parses "Xft.dpi" from it through a database that lives only for the call. work_area takes
 * every screen's work area from FLTK, looks for the first shown top-level window that is neither
 * modal nor override-redirect, and picks the work area sharing the most pixels with it.
 */
#include "ui_toolkit/style/screen_resolution.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace valnor {

namespace {

constexpr double design_dpi = 96.0;

// Lets the unique_ptr destroy the parsed database on every return, the early ones included.
struct Database_destroyer {
  void operator()(_XrmHashBucketRec* database) const noexcept { XrmDestroyDatabase(database); }
};

// The whole text must be one finite number above zero, spaces and tabs around it aside: " 144 "
// gives 144, while "144x", "0" or "" give nothing.
std::optional<double> positive_number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0.0) return std::nullopt;
  return value;
}

// The area the two rectangles share, 0 when they do not meet.
long shared_area(const Screen_area& a, const Screen_area& b) {
  // Left edges 0 and 80 with widths 100 and 100 overlap by min(100, 180) - max(0, 80) = 20 pixels.
  const long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<double> xft_dpi_in_resources(std::string_view resources) {
  XrmInitialize();
  // XrmGetStringDatabase needs a null-terminated string, which a string_view need not be.
  const std::string text(resources);
  const std::unique_ptr<_XrmHashBucketRec, Database_destroyer> database(XrmGetStringDatabase(text.c_str()));
  if (!database) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) || !value.addr) return std::nullopt;
  // strnlen keeps the read inside the value's size even if no terminator comes before it.
  return positive_number(std::string_view(value.addr, strnlen(value.addr, value.size)));
}

double screen_dpi_factor() {
  fl_open_display();
  const char* resources = XResourceManagerString(fl_display);
  // No resource text means no "Xft.dpi", so the design resolution stands; "Xft.dpi: 144" would
  // give 1.5.
  if (!resources) return 1.0;
  return xft_dpi_in_resources(resources).value_or(design_dpi) / design_dpi;
}

std::vector<Screen_area> work_areas() {
  // At least one entry even when FLTK counts no screen, so max_element and front() below always
  // have one.
  std::vector<Screen_area> areas(static_cast<std::size_t>(std::max(Fl::screen_count(), 1)));
  for (std::size_t n = 0; n < areas.size(); ++n)
    Fl::screen_work_area(areas[n].x, areas[n].y, areas[n].w, areas[n].h, static_cast<int>(n));
  return areas;
}

const Screen_area& work_area_holding(const Screen_area& rectangle, const std::vector<Screen_area>& work_areas) {
  // max_element keeps the first of equal largest overlaps, so a tie, or no overlap at all, gives
  // the earlier screen.
  return *std::max_element(work_areas.begin(), work_areas.end(), [&](const Screen_area& a, const Screen_area& b) {
    return shared_area(rectangle, a) < shared_area(rectangle, b);
  });
}

std::optional<Screen_area> main_window_area() {
  for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
    if (!window->parent() && !window->modal() && !window->override())
      return Screen_area{window->x(), window->y(), window->w(), window->h()};
  return std::nullopt;
}

Screen_area work_area() {
  const std::vector<Screen_area> areas = work_areas();
  const std::optional<Screen_area> main_window = main_window_area();
  return main_window ? work_area_holding(*main_window, areas) : areas.front();
}

// Each call asks FLTK for the areas and the main window again.
int work_area_height() { return work_area().h; }

int work_area_width() { return work_area().w; }

}  // namespace valnor
