/*
 * Measures a text one line at a time with fl_measure in the style's font. It keeps the widest line
 * and adds up a height for each line, then widens the result by two digit widths of room.
 */
#include "ui_toolkit/dialogues/measure_text.h"

#include "ui_toolkit/style/ui_style.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

namespace valnor {

Text_size measure_text(std::string_view text) {
  const Ui_style& style = ui_style();
  const int room = digit_width(style, 2);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (text.empty()) return {room, 0};

  fl_font(style.font, style.font_size);
  Text_size size{0, 0};
  bool first = true;
  for (std::size_t start = 0;;) {
    // On the last line find returns npos, and min turns that into the text's end. For example,
    // "ab\ncd" gives the lines [0,2) and [3,5), and the loop stops after the second.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line(text.substr(start, end - start));
    int w = 0, h = 0;
    fl_measure(line.c_str(), w, h, 0);
    size.w = std::max(size.w, w);
    // An empty line measures no height, yet the lines after it are drawn below it.
    size.h += first && h > 0 ? h : style.text_height;
    first = false;
    if (end == text.size()) break;
    start = end + 1;
  }
  size.w += room;
  return size;
}

}  // namespace valnor
