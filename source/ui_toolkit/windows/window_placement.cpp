/*
 * Computes window rectangles within a screen's work area: the size is capped by that area and the
 * position clamped into it, either keeping the window's place or centred on an owner.
 */
#include "ui_toolkit/windows/window_placement.h"

#include "core/checks.h"

#include <algorithm>

namespace valnor {

Screen_area placed_on_screen(const Screen_area& window, int w, int h, const std::vector<Screen_area>& work_areas) {
  check_precondition(!work_areas.empty(), "placed_on_screen", "!work_areas.empty()");
  const Screen_area& screen = work_area_holding(window, work_areas);
  // Capping the size first keeps each clamp's upper bound at or above its lower one.
  w = std::min(w, screen.w);
  h = std::min(h, screen.h);
  return {std::clamp(window.x, screen.x, screen.x + screen.w - w),
          std::clamp(window.y, screen.y, screen.y + screen.h - h), w, h};
}

Screen_area placed_over(const Screen_area& owner, int w, int h, const std::vector<Screen_area>& work_areas) {
  check_precondition(!work_areas.empty(), "placed_over", "!work_areas.empty()");
  const Screen_area& screen = work_area_holding(owner, work_areas);
  w = std::min(w, screen.w);
  h = std::min(h, screen.h);
  // Example: an owner at x 100 that is 800 wide and a dialogue 400 wide give x 300; on a work area
  // from 0 to 1000 that stays, because the clamp's upper bound is 600.
  return {std::clamp(owner.x + (owner.w - w) / 2, screen.x, screen.x + screen.w - w),
          std::clamp(owner.y + (owner.h - h) / 2, screen.y, screen.y + screen.h - h), w, h};
}

}  // namespace valnor
