#include "ui_toolkit/windows/window_placement.h"

#include "core/checks.h"

#include <algorithm>

namespace valnor {

namespace {

// The area the two rectangles share, 0 when they do not meet.
long shared_area(const Screen_area& a, const Screen_area& b) {
  const long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

Screen_area placed_on_screen(const Screen_area& window, int w, int h, const std::vector<Screen_area>& work_areas) {
  check_precondition(!work_areas.empty(), "placed_on_screen", "!work_areas.empty()");
  const Screen_area& screen = *std::max_element(
      work_areas.begin(), work_areas.end(),
      [&](const Screen_area& a, const Screen_area& b) { return shared_area(window, a) < shared_area(window, b); });
  w = std::min(w, screen.w);
  h = std::min(h, screen.h);
  return {std::clamp(window.x, screen.x, screen.x + screen.w - w),
          std::clamp(window.y, screen.y, screen.y + screen.h - h), w, h};
}

}  // namespace valnor
