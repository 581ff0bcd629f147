#pragma once
// The one record of fonts, sizes, widths, colours and box types that every widget takes its
// looks from, computed from a base font size, the screen's resolution and the user's zoom.

#include <FL/Enumerations.H>

namespace valnor {

// A colour as three components, each 0 to 255.
struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Colour_pair {
  Rgb text;
  Rgb background;
  friend bool operator==(const Colour_pair&, const Colour_pair&) = default;
};

// Every size is in pixels unless its name says otherwise. Widgets copy what they need when
// they are built, so a rescale changes only widgets built afterwards.
struct Ui_style {
  double dpi_factor = 1.0;
  double zoom = 1.0;
  double scale = 1.0;
  int font = FL_HELVETICA;
  int base_size = 12;
  int font_size = 0;
  int text_height = 0;
  int line_height = 0;
  Rgb foreground;
  Rgb background;
  Rgb background2;
  Colour_pair normal_colours;
  Colour_pair invalid_colours;
  Colour_pair inverted_colours;
  Colour_pair sum_row_colours;
  Colour_pair cursor_colours;
  Colour_pair sum_row_cursor_colours;
  Colour_pair selected_colours;
  Colour_pair sum_row_selected_colours;
  Colour_pair heading_colours;
  Colour_pair marked_colours;
  Colour_pair information_icon_colours;
  Colour_pair error_icon_colours;
  int print_line_chars = 0;
  int column_heading_box = 0;
  int row_heading_box = 0;
  int cell_box = 0;
  int cursor_cell_box = 0;
  int selection_cursor_box = 0;
  int sum_row_cursor_box = 0;
  int margin_x = 0;
  int margin_y = 0;
  int gap = 0;
  int row_height = 0;
  int width_10 = 0;
  int width_15 = 0;
  int width_25 = 0;
  int width_40 = 0;
  int width_50 = 0;
  int width_70 = 0;
  int width_10b = 0;
  int widget_height = 0;
  int panel_width = 0;
  int panel_height = 0;
  int tall_widget_height = 0;
  int small_dialogue_width = 0;
  int dialogue_width = 0;
  int wide_dialogue_width = 0;
  int button_row_height = 0;
  int button_row_height_large = 0;
  int dialogue_height = 0;
  int icon_width = 0;
  int icon_height = 0;
  int icon_font = FL_TIMES_BOLD;
  int icon_font_size = 0;
};

// The colours of the program's own look: black text on light blue, white input areas.
inline constexpr Rgb program_foreground{0, 0, 0};
inline constexpr Rgb program_background{212, 227, 247};
inline constexpr Rgb program_background2{255, 255, 255};

// Measures text with FLTK, so the display must be open. A zoom that is not a finite number
// above 0.5 counts as 1.0: a damaged text-size setting must not stop the program from
// starting. A size that does not fit an int throws gsl::narrowing_error.
Ui_style make_ui_style(int font, int base_size, double zoom, double dpi_factor, Rgb foreground, Rgb background,
                       Rgb background2);

// The style start-up builds: FLTK's Helvetica at base size 12 in the program's colours.
Ui_style make_program_ui_style(double dpi_factor, double zoom);

// Rebuilds the record with a new zoom and everything else of its own, the DPI factor
// included; a change of resolution after start-up is therefore not picked up.
void rescale_ui_style(Ui_style& style, double zoom);

// The one record of the run. Reading it before set_ui_style is a broken contract: no widget
// may be built before start-up has made the style.
Ui_style& ui_style();
void set_ui_style(const Ui_style& style);

// Hands the global record's three colours to FLTK, with a shade of the background dark
// enough to draw dividers and frames with.
void apply_ui_colours();

// The width of n + 2 zeros in the font: every width of the user interface is counted in these.
int digit_width(int font, int size, int n);
int digit_width(const Ui_style& style, int n);

// Black is FLTK's own black; any other colour is an RGB colour. A component outside 0 to 255
// throws gsl::narrowing_error.
Fl_Color rgb_to_fl_color(Rgb colour);

}  // namespace valnor
