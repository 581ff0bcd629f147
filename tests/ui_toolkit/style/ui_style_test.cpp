/*
 * Tests the program's style: the sizes that follow from a resolution factor and a zoom, the font
 * measures behind them, the handling of a zoom that is no usable number, rescaling, and the fixed
 * colours. It also tests the helpers for digit widths, FLTK colours, Helvetica font names and the
 * Xft.dpi resource. program_style calls make_program_ui_style with just the two factors. Most
 * expected sizes are fixed numbers, and the rest are derived in the test from FLTK's own measures
 * of the font.
 */
#include "ui_toolkit/style/ui_style.h"

#include "gui_support/gui_session.h"
#include "platform/font_family.h"
#include "ui_toolkit/style/screen_resolution.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <gsl/narrow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace valnor {
namespace {

using Ui_style_test = testing::Gui_test;

Ui_style program_style(double dpi_factor, double zoom) { return make_program_ui_style(dpi_factor, zoom); }

TEST_F(Ui_style_test, sizes_follow_the_font_size_the_resolution_and_the_zoom_give) {
  struct Case {
    double dpi_factor;
    double zoom;
    int font_size;
    int margin_x;
    int gap;
    int widget_height;
    int icon_width;
    int icon_font_size;
  };
  // In this table the two factors act only through their product: 1.25 × 1.2 = 1.5 gives the same
  // row as 1.5 × 1.0, with a font of 12 × 1.5 = 18. At zoom 0.8 the font is 9, and the other sizes
  // follow that font rather than the factor, such as widget height 20 × 9/12 = 15 and icon width
  // 60 × 9/12 = 45.
  const Case cases[] = {
      {1.0, 1.0, 12, 3, 9, 20, 60, 48},   // 96 DPI, the size the style is designed for
      {1.0, 0.8, 9, 2, 7, 15, 45, 36},    // floor(9.6): a smaller text size
      {1.5, 1.0, 18, 5, 14, 30, 90, 72},  // 144 DPI
      {1.25, 1.2, 18, 5, 14, 30, 90, 72}, // 120 DPI and a larger text size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.dpi_factor) + " x " + ::testing::PrintToString(c.zoom));
    const Ui_style s = program_style(c.dpi_factor, c.zoom);
    EXPECT_EQ(s.font_size, c.font_size);
    EXPECT_EQ(s.margin_x, c.margin_x);
    EXPECT_EQ(s.margin_y, 0);
    EXPECT_EQ(s.gap, c.gap);
    EXPECT_EQ(s.widget_height, c.widget_height);
    EXPECT_EQ(s.icon_width, c.icon_width);
    EXPECT_EQ(s.icon_font_size, c.icon_font_size);
    // The text height is the font's own; the rows are 1.6 of it.
    EXPECT_EQ(s.text_height, fl_height(FL_HELVETICA, c.font_size));
    // At 96 DPI the text height is 15, so rows are floor(15 × 1.6) = 24 and button rows are
    // floor(24 × 3.5) = 84, the numbers the next test fixes.
    EXPECT_EQ(s.row_height, static_cast<int>(std::floor(s.text_height * 1.6)));
    EXPECT_EQ(s.line_height, s.row_height);
    EXPECT_EQ(s.tall_widget_height, static_cast<int>(std::floor(s.text_height * 1.8)));
    EXPECT_EQ(s.width_40, digit_width(FL_HELVETICA, c.font_size, 40));
    // Three columns of 40 digits, but never wider than the screen.
    EXPECT_EQ(s.panel_width, std::min((s.width_40 + s.row_height) * 3 + 2 * s.margin_x, work_area_width()));
    EXPECT_EQ(s.button_row_height, static_cast<int>(std::floor(s.row_height * 3.5)));
    EXPECT_EQ(s.dialogue_height, s.button_row_height + 2 * 5 * s.line_height);
  }
}

// DejaVu Sans, which fontconfig gives for sans-serif on every machine the program is built
// for, fixes the font's own measures too.
TEST_F(Ui_style_test, measures_of_the_program_font_at_96_dpi) {
  const Ui_style s = program_style(1.0, 1.0);
  EXPECT_EQ(s.text_height, 15);
  EXPECT_EQ(s.row_height, 24);
  EXPECT_EQ(s.button_row_height, 84);
  EXPECT_EQ(s.dialogue_height, 84 + 2 * 5 * 24);
  EXPECT_EQ(s.width_15, 135);
  EXPECT_EQ(s.dialogue_width, 821);
  EXPECT_EQ(s.panel_height, static_cast<int>(std::floor(work_area_height() * 0.6666666666666666)));
}

TEST_F(Ui_style_test, a_zoom_that_is_no_number_above_a_half_counts_as_one) {
  const Ui_style normal = program_style(1.0, 1.0);
  // Both infinities, NaN, zero, a negative zoom and 0.5 itself all fall back to 1.0, so the bound
  // at a half is strict.
  for (const double zoom : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(), 0.5, 0.0, -2.0}) {
    SCOPED_TRACE(zoom);
    const Ui_style s = program_style(1.0, zoom);
    EXPECT_EQ(s.zoom, 1.0);
    EXPECT_EQ(s.font_size, normal.font_size);
    EXPECT_EQ(s.dialogue_width, normal.dialogue_width);
  }
}

TEST_F(Ui_style_test, a_size_that_does_not_fit_an_int_makes_no_style) {
  // A zoom of 1e12 scales the sizes beyond the range of int, and gsl::narrow throws instead of
  // letting the value wrap.
  EXPECT_THROW(program_style(1.0, 1e12), gsl::narrowing_error);
}

TEST_F(Ui_style_test, rescaling_keeps_the_resolution_and_the_colours) {
  Ui_style s = make_ui_style(FL_HELVETICA, 12, 1.0, 1.5, {1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  // The scale becomes 1.5 × 0.8 = 1.2, so the font is 12 × 1.2 = 14.4, taken as 14. The foreground
  // is the first colour, and the normal and heading pairs pair it with the third and the second
  // colour.
  rescale_ui_style(s, 0.8);
  EXPECT_EQ(s.dpi_factor, 1.5);
  EXPECT_EQ(s.zoom, 0.8);
  EXPECT_DOUBLE_EQ(s.scale, 1.2);
  EXPECT_EQ(s.font_size, 14);
  EXPECT_EQ(s.foreground, (Rgb{1, 2, 3}));
  EXPECT_EQ(s.normal_colours, (Colour_pair{{1, 2, 3}, {7, 8, 9}}));
  EXPECT_EQ(s.heading_colours, (Colour_pair{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(Ui_style_test, colours_and_boxes_of_the_program_style) {
  const Ui_style s = program_style(1.0, 1.0);
  EXPECT_EQ(s.background, (Rgb{212, 227, 247}));
  EXPECT_EQ(s.invalid_colours.background, (Rgb{255, 192, 192}));
  EXPECT_EQ(s.inverted_colours, (Colour_pair{{255, 255, 255}, {0, 0, 0}}));
  EXPECT_EQ(s.information_icon_colours, (Colour_pair{{98, 115, 154}, {255, 255, 255}}));
  EXPECT_EQ(s.print_line_chars, 132);
  EXPECT_EQ(s.cursor_cell_box, FL_BORDER_BOX);
}

TEST_F(Ui_style_test, digit_width_measures_n_plus_two_zeros) {
  fl_font(FL_HELVETICA, 12);
  int dx = 0, dy = 0, w = 0, h = 0;
  fl_text_extents("00", dx, dy, w, h);
  EXPECT_EQ(digit_width(FL_HELVETICA, 12, 0), w);
  EXPECT_GT(digit_width(FL_HELVETICA, 12, 10), digit_width(FL_HELVETICA, 12, 0));
}

// fontconfig's sans-serif family stands behind FLTK's four Helvetica faces, so widths are
// those of one known font on every machine.
TEST_F(Ui_style_test, helvetica_is_drawn_in_the_systems_sans_serif_family) {
  const std::optional<std::string> family = platform::matching_font_family("sans-serif");
  ASSERT_TRUE(family.has_value());
  EXPECT_EQ(std::string(Fl::get_font(FL_HELVETICA)), " " + *family);
  EXPECT_EQ(std::string(Fl::get_font(FL_HELVETICA_BOLD)), "B" + *family);
  EXPECT_EQ(std::string(Fl::get_font(FL_HELVETICA_ITALIC)), "I" + *family);
  EXPECT_EQ(std::string(Fl::get_font(FL_HELVETICA_BOLD_ITALIC)), "P" + *family);
}

TEST(rgb_to_fl_color_test, black_is_fltks_black_and_other_colours_are_rgb) {
  // In FLTK an Fl_Color of zero is a colour index, not RGB black, so black must map to FL_BLACK.
  // Other colours pack as 0xRRGGBB00, so a blue of 1 becomes 1 << 8.
  EXPECT_EQ(rgb_to_fl_color({0, 0, 0}), FL_BLACK);
  EXPECT_EQ(rgb_to_fl_color({255, 192, 192}), (255u << 24) | (192u << 16) | (192u << 8));
  EXPECT_EQ(rgb_to_fl_color({0, 0, 1}), 1u << 8);
  EXPECT_THROW(rgb_to_fl_color({256, 0, 0}), gsl::narrowing_error);
  EXPECT_THROW(rgb_to_fl_color({0, -1, 0}), gsl::narrowing_error);
}

TEST(screen_resolution_test, xft_dpi_is_read_from_the_resource_database) {
  struct Case {
    const char* resources;
    std::optional<double> dpi;
  };
  // Only a positive number after Xft.dpi counts. A missing key, a word, zero, a negative value and
  // an empty database all give no value.
  const Case cases[] = {
      {"Xft.dpi:\t144\n", 144.0},                              // as xrdb stores it
      {"Xcursor.size:\t24\nXft.dpi:\t120\nXft.hinting:\t1\n", 120.0},  // among others
      {"Xft.dpi: 96.5\n", 96.5},                               // a fraction
      {"Xcursor.size:\t24\n", std::nullopt},                   // not set
      {"Xft.dpi:\tmange\n", std::nullopt},                     // not a number
      {"Xft.dpi:\t0\n", std::nullopt},                         // not positive
      {"Xft.dpi:\t-96\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources);
    EXPECT_EQ(xft_dpi_in_resources(c.resources), c.dpi);
  }
}

}  // namespace
}  // namespace valnor
