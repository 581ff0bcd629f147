/*
 * Wraps Tab focus inside the group: when Fl_Group's own handling moves no focus, the first child
 * that takes focus gets it, or the last one with Shift.
 */
#include "ui_toolkit/windows/tab_corrected_group.h"

#include <FL/Fl.H>

namespace valnor {

int Tab_corrected_group::handle(int event) {
  if (event != FL_KEYDOWN || Fl::event_key() != FL_Tab) return Fl_Group::handle(event);
  if (const int handled = Fl_Group::handle(event)) return handled;
  const bool backwards = Fl::event_state(FL_SHIFT) != 0;
  const int count = children();
  for (int i = 0; i < count; ++i) {
    Fl_Widget* candidate = child(backwards ? count - 1 - i : i);
    if (candidate->take_focus()) return 1;
  }
  return 0;
}

}  // namespace valnor
