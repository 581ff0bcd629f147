/*
 * Copies the like entry so its font and colour fields carry over, then sets the label, shortcut,
 * flags and a trampoline that runs the action.
 */
#include "talvero_gui/selection/action_menu_entry.h"

namespace valnor {

Fl_Menu_Item action_menu_entry(const Fl_Menu_Item& like, const char* label, int shortcut, Callback* action,
                               int flags) {
  Fl_Menu_Item entry = like;
  entry.text = label;
  entry.shortcut_ = shortcut;
  entry.callback_ = callback_trampoline;
  entry.user_data_ = action;
  entry.flags = flags;
  return entry;
}

}  // namespace valnor
