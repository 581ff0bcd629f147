#pragma once
// Whether the program still owns the clipboard and the primary selection, asked of the X
// display itself. FLTK learns that another program took one only from an event; an event loop
// that is not FLTK's, such as the desktop's file chooser runs, can keep that event from it, and
// FLTK would then go on pasting its own old text instead of what the other program copied.

namespace valnor {

// Each selection that FLTK holds as its own but the display names another owner of (or none)
// is let go of as the display's own notice lets go of it, so the next paste asks its owner.
void forget_selections_owned_elsewhere();

}  // namespace valnor
