#pragma once
// Text on a dialogue or a view: plain labels, labels that also answer a key, white boxes,
// and the row container for buttons. Each copies its text.

#include "ui_toolkit/widgets/place.h"
#include "ui_toolkit/windows/callbacks.h"
#include "ui_toolkit/windows/group_area.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>

#include <string>

namespace valnor {

// Top left, inside, clipped.
inline constexpr Fl_Align label_alignment = FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP;
// Left, centred from top to bottom: a one-line text, such as the label before a field.
inline constexpr Fl_Align one_line_alignment = FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP;

class Label : public Fl_Box {
public:
  Label(int x, int y, int w, int h, const std::string& text = {}, Fl_Align alignment = label_alignment);
};

// A hint that names a key ("… (F12)") and is that key's command: the shortcut, pressed
// anywhere in its window, runs the callback. Without a shortcut or a callback it is a label.
class Active_label : public Label {
public:
  Active_label(int x, int y, int w, int h, const std::string& text, Callback* callback, int shortcut);
  int handle(int event) override;

private:
  Callback* callback_;
  int shortcut_;
};

// Text in a bordered white box.
class White_label : public Label {
public:
  White_label(int x, int y, int w, int h, const std::string& text);
};

// A row of buttons. It stays the current group after it is made, so the caller adds the
// buttons and then calls end(); its resizable corner box keeps the buttons' size and place
// when the window is resized.
class Button_group : public Fl_Group {
public:
  Button_group(int x, int y, int w, int h);
};

// A row of buttons along the bottom of the area (a dialogue's inner area), the style's
// button_row_height tall, under what fills the rest. The place is set where the row's first
// button goes; the row stays the current group until the caller ends it.
Button_group* create_bottom_button_row(const Area& area, Place& button_place);

}  // namespace valnor
