#pragma once
// The factory every view and dialogue builds its widgets with: the widget goes into the
// current group and takes the style's font, size and colour.

#include "core/checks.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/place.h"
#include "ui_toolkit/widgets/plain_label.h"

#include <FL/Fl_Group.H>

#include <concepts>
#include <exception>
#include <string>
#include <utility>

namespace valnor {

// The style's text font and size for a widget with text of its own (an input, a text
// display).
template <class T>
void set_widget_textfont(T* widget) {
  check_precondition(widget != nullptr, "set_widget_textfont", "widget != nullptr");
  widget->textfont(ui_style().font);
  widget->textsize(ui_style().font_size);
}

// Creates T at (x, y, w, h) with the further arguments of T's constructor (a label, a
// Callback* …). FLTK adds it to the current group, which owns it from then on. Its caption,
// now and whatever it is given later, is drawn as the text it is (plain_label.h).
template <class T, class... Arguments>
T* add_widget(int x, int y, int w, int h, Arguments&&... arguments) {
  check_precondition(Fl_Group::current() != nullptr, "add_widget", "Fl_Group::current() != nullptr");
  T* widget = nullptr;
  try {
    widget = new T(x, y, w, h, std::forward<Arguments>(arguments)...);
  } catch (const std::exception& error) {
    internal_error_exit(error.what());
  }
  const Ui_style& style = ui_style();
  widget->labeltype(plain_label_type());
  widget->labelfont(style.font);
  widget->labelsize(style.font_size);
  widget->labelcolor(rgb_to_fl_color(style.foreground));
  if constexpr (requires { widget->textfont(0); widget->textsize(0); }) set_widget_textfont(widget);
  return widget;
}

// Creates T at the cursor, then moves the cursor right by the width and the style's gap.
template <class T, class... Arguments>
T* create(Place* p, int w, int h, Arguments&&... arguments) {
  check_precondition(p != nullptr, "create", "p != nullptr");
  T* widget = add_widget<T>(p->x, p->y, w, h, std::forward<Arguments>(arguments)...);
  p->x += w + ui_style().gap;
  return widget;
}

// An invisible catcher of a key: an Active_label of no size and no text that runs the action
// when the key is pressed anywhere in its window. The cursor moves by the gap only.
template <class T>
  requires std::same_as<T, Active_label>
T* create(Place* p, Callback* action, int key) {
  check_precondition(p != nullptr, "create", "p != nullptr");
  T* widget = add_widget<T>(p->x, p->y, 0, 0, std::string(), action, key);
  p->x += ui_style().gap;
  return widget;
}

}  // namespace valnor
