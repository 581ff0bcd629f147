#include "ui_toolkit/widgets/plain_label.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

namespace valnor {

namespace {

// What FLTK's normal label does, without symbols.
void draw_plain(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(label->color);
  fl_draw(label->value, x, y, w, h, align, label->image, 0);
}

// The program's captions carry no images: the text alone is measured.
void measure_plain(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  fl_measure(label->value, w, h, 0);
}

}  // namespace

Fl_Labeltype plain_label_type() {
  static const Fl_Labeltype type = [] {
    const auto made = static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE);
    Fl::set_labeltype(made, draw_plain, measure_plain);
    return made;
  }();
  return type;
}

}  // namespace valnor
