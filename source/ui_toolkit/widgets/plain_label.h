#pragma once
// The label type every widget of the program draws its caption with: the text as it is.
//
// FLTK's own type reads an "@" as the start of a symbol ("@->" draws an arrow) and drops what
// follows it on the line, and the captions hold file names, paths, e-mail addresses and the
// user's own texts. An "&" is left to FLTK, which underlines the next letter in the widgets that
// take it for their Alt key (buttons) and draws it as it is elsewhere (labels, boxes).

#include <FL/Enumerations.H>

namespace valnor {

// Made known to FLTK the first time it is asked for.
Fl_Labeltype plain_label_type();

}  // namespace valnor
