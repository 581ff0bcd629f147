/*
 * Sets up a dialogue window. The constructor cuts the size to the work area, then, while the
 * window is the current group, records the inner area and optionally adds a resizable box. show
 * places the window over the main window when it is not on screen, and the destructor silences the
 * held callbacks.
 */
#include "ui_toolkit/windows/dialogue_window.h"

#include "ui_toolkit/style/screen_resolution.h"
#include "ui_toolkit/windows/window_placement.h"

#include <algorithm>
#include <optional>

namespace valnor {

Dialogue_window::Dialogue_window(int w, int h, bool with_background_box, const std::string& title,
                                 double timeout_seconds)
    : Timed_modal_window(std::min(w, work_area_width()), std::min(h, work_area_height()), title, timeout_seconds) {
  // The result is dropped: the call only checks that the window is the current group, which
  // add_resizable_box relies on.
  current_group_area("Dialogue_window");
  reset_inner_area();
  if (with_background_box) add_resizable_box();
}

Dialogue_window::~Dialogue_window() { silence_callbacks(); }

void Dialogue_window::show() {
  // shown() is true while the window is on screen, so a raised dialogue keeps its place; when
  // main_window_area gives nothing, size and place are left as they are.
  if (!shown())
    if (const std::optional<Screen_area> main_window = main_window_area()) {
      const Screen_area at = placed_over(*main_window, w(), h(), work_areas());
      resize(at.x, at.y, at.w, at.h);
    }
  Timed_modal_window::show();
}

void Dialogue_window::reset_inner_area() { inner_area_ = inner_area_of(*this); }

}  // namespace valnor
