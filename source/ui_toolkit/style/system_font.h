#pragma once
// FLTK's Helvetica faces drawn in the desktop's own sans-serif font.

namespace valnor {

// Gives FLTK fonts 0 to 3 (Helvetica regular, bold, italic, bold italic) the family that
// fontconfig matches for "sans-serif"; when nothing matches, FLTK's own stays. Called once
// at start-up, before the style is made, since the style measures text in font 0.
void use_system_font_for_helvetica();

}  // namespace valnor
