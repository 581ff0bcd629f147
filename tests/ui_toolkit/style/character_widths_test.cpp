#include "ui_toolkit/style/character_widths.h"

#include "gui_support/gui_session.h"
#include "ui_toolkit/style/ui_style.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <utility>

namespace valnor {
namespace {

using Character_widths_test = testing::Gui_test;

// What the font says of the text's widest line.
double font_width(int font, int size, const std::string& text) {
  fl_font(font, size);
  double widest = 0.0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, fl_width(text.c_str() + start, static_cast<int>(end - start)));
    start = end + 1;
  }
  return widest;
}

// The widths add up to what the font measures of the whole text, at the program's font and
// its largest size, and in a font of another shape; characters measured before count again.
TEST_F(Character_widths_test, a_text_is_as_wide_as_its_characters_together) {
  const std::string texts[] = {
      "Aalborg 12345 ApS",         "Ørsted & Søn, Åbyhøj",      "-92.233.720.368.547.758,08", "F9999999",
      "WWW iii",                   "Kontor\nØresundsvej 117",   "2024-12-31",                 "",
      "kontor@jensens-toemrer.dk", "æøå ÆØÅ é ü € «»",          "\xC3 stray \x80 bytes",      "\n",
      // A lead byte with a continuation too many, one cut short, and an overlong form.
      "\xC3\x80\x80 \xE2\x82 \xC0\xAF",
  };
  for (const auto& [font, size] : {std::pair{ui_style().font, ui_style().font_size},
                                   std::pair{ui_style().font, 2 * ui_style().font_size},
                                   std::pair{static_cast<int>(FL_TIMES_ITALIC), 17}}) {
    SCOPED_TRACE(size);
    Character_widths characters(font, size);
    for (int pass = 0; pass < 2; ++pass)
      for (const std::string& text : texts) EXPECT_EQ(characters.width(text), font_width(font, size, text)) << text;
  }
}

}  // namespace
}  // namespace valnor
