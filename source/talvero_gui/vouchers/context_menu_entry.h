#pragma once
// An entry of its own in a table's context menu, looking like the table's standard entries.

#include "ui_toolkit/windows/callbacks.h"

#include <FL/Fl_Menu_Item.H>

namespace valnor {

// The standard entry's font, size and colour, with the text and the action (which must
// outlive the menu); no shortcut.
inline Fl_Menu_Item context_menu_entry(Fl_Menu_Item standard, const char* text, Callback* action) {
  standard.text = text;
  standard.shortcut_ = 0;
  standard.flags = 0;
  standard.user_data_ = action;
  return standard;
}

}  // namespace valnor
