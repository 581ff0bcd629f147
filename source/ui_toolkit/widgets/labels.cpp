#include "ui_toolkit/widgets/labels.h"

#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>

namespace valnor {

namespace {
constexpr Fl_Align one_line_alignment = FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP;
}

Label::Label(int x, int y, int w, int h, const std::string& text, Fl_Align alignment) : Fl_Box(x, y, w, h) {
  copy_label(text.c_str());
  align(alignment);
}

Active_label::Active_label(int x, int y, int w, int h, const std::string& text, Callback* callback, int shortcut)
    : Label(x, y, w, h, text, one_line_alignment), callback_(callback), shortcut_(shortcut) {}

int Active_label::handle(int event) {
  if (event == FL_SHORTCUT && shortcut_ != 0 && callback_ && *callback_ && Fl::test_shortcut(shortcut_)) {
    (*callback_)();
    return 1;
  }
  return Label::handle(event);
}

White_label::White_label(int x, int y, int w, int h, const std::string& text)
    : Label(x, y, w, h, text, one_line_alignment) {
  box(FL_BORDER_BOX);
  color(rgb_to_fl_color(ui_style().background2));
}

Button_group::Button_group(int x, int y, int w, int h) : Fl_Group(x, y, w, h) { add_resizable_box(); }

}  // namespace valnor
