#include "ui_toolkit/style/ui_style.h"

#include "core/checks.h"
#include "ui_toolkit/style/screen_resolution.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <gsl/narrow>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace valnor {

namespace {

// Every derived size is the floor of a double; one that does not fit an int is a narrowing
// error, so no record with a wrapped size can be made.
int floor_to_int(double value) {
  const double whole = std::floor(value);
  if (!(whole >= INT_MIN && whole <= INT_MAX)) throw gsl::narrowing_error();
  return static_cast<int>(whole);
}

double usable_zoom(double zoom) { return std::isfinite(zoom) && zoom > 0.5 ? zoom : 1.0; }

struct Global_style {
  Ui_style style;
  bool set = false;
};

Global_style& global_style() {
  static Global_style global;
  return global;
}

}  // namespace

Ui_style make_ui_style(int font, int base_size, double zoom, double dpi_factor, Rgb foreground, Rgb background,
                       Rgb background2) {
  zoom = usable_zoom(zoom);
  Ui_style s;
  s.dpi_factor = dpi_factor;
  s.zoom = zoom;
  s.scale = dpi_factor * zoom;
  s.font = font;
  s.base_size = base_size;
  s.font_size = floor_to_int(base_size * dpi_factor * zoom);
  s.text_height = fl_height(font, s.font_size);
  s.line_height = floor_to_int(s.text_height * 1.6);

  s.foreground = foreground;
  s.background = background;
  s.background2 = background2;
  s.normal_colours = {foreground, background2};
  s.invalid_colours = {foreground, {255, 192, 192}};
  s.inverted_colours = {background2, foreground};
  s.sum_row_colours = {foreground, {243, 243, 243}};
  s.cursor_colours = {foreground, {250, 255, 100}};
  s.sum_row_cursor_colours = {foreground, {203, 218, 254}};
  s.selected_colours = {foreground, {170, 170, 170}};
  s.sum_row_selected_colours = {foreground, {170, 170, 170}};
  s.heading_colours = {foreground, background};
  s.marked_colours = {foreground, {181, 255, 185}};
  s.information_icon_colours = {{98, 115, 154}, {255, 255, 255}};
  s.error_icon_colours = {{255, 0, 0}, {255, 255, 255}};
  s.print_line_chars = 132;
  s.column_heading_box = FL_ENGRAVED_BOX;
  s.row_heading_box = FL_ENGRAVED_BOX;
  s.cell_box = FL_FLAT_BOX;
  s.cursor_cell_box = FL_BORDER_BOX;
  s.selection_cursor_box = FL_FLAT_BOX;
  s.sum_row_cursor_box = FL_FLAT_BOX;

  // In this order: each value uses only those computed before it.
  s.margin_x = floor_to_int(s.font_size * 0.3);
  s.margin_y = floor_to_int(s.font_size * 0.0);
  s.gap = floor_to_int(s.font_size * 0.8);
  s.row_height = floor_to_int(s.text_height * 1.6);
  s.width_10 = digit_width(s, 10);
  s.width_15 = digit_width(s, 15);
  s.width_25 = digit_width(s, 25);
  s.width_40 = digit_width(s, 40);
  s.width_50 = digit_width(s, 50);
  s.width_70 = digit_width(s, 70);
  s.width_10b = digit_width(s, 10);
  s.widget_height = floor_to_int(s.font_size * 1.7);
  // At the largest text sizes the views' width would pass a small screen: they lay out in the
  // screen's width instead. A larger text makes them taller as it makes them wider, so that
  // they show as many rows, up to the screen's height; a smaller one leaves them two thirds
  // of the screen high.
  s.panel_width = std::min((s.width_40 + s.row_height) * 3 + 2 * s.margin_x, work_area_width());
  s.panel_height =
      std::min(floor_to_int(work_area_height() * 0.6666666666666666 * std::max(zoom, 1.0)), work_area_height());
  s.tall_widget_height = floor_to_int(s.text_height * 1.8);
  s.small_dialogue_width = digit_width(s, 60) + 2 * s.margin_x;
  s.dialogue_width = digit_width(s, 100) + 2 * s.margin_x;
  s.wide_dialogue_width = digit_width(s, 160) + 2 * s.margin_x;
  s.button_row_height = floor_to_int(s.row_height * 3.5);
  s.button_row_height_large = floor_to_int(s.row_height * 4.5);
  s.dialogue_height = s.button_row_height + 2 * (5 * s.line_height + s.margin_y);
  s.icon_width = s.font_size * 5;
  s.icon_height = s.font_size * 5;
  s.icon_font = FL_TIMES_BOLD;
  s.icon_font_size = s.font_size * 4;
  return s;
}

Ui_style make_program_ui_style(double dpi_factor, double zoom) {
  return make_ui_style(FL_HELVETICA, 12, zoom, dpi_factor, program_foreground, program_background,
                       program_background2);
}

void rescale_ui_style(Ui_style& style, double zoom) {
  style = make_ui_style(style.font, style.base_size, zoom, style.dpi_factor, style.foreground, style.background,
                        style.background2);
}

Ui_style& ui_style() {
  Global_style& global = global_style();
  check_precondition(global.set, "ui_style", "set_ui_style has been called");
  return global.style;
}

void set_ui_style(const Ui_style& style) {
  Global_style& global = global_style();
  global.style = style;
  global.set = true;
}

void apply_ui_colours() {
  const Ui_style& s = ui_style();
  const auto component = [](int value) { return gsl::narrow<unsigned char>(value); };
  Fl::background(component(s.background.r), component(s.background.g), component(s.background.b));
  Fl::background2(component(s.background2.r), component(s.background2.g), component(s.background2.b));
  Fl::foreground(component(s.foreground.r), component(s.foreground.g), component(s.foreground.b));
  // FLTK shades its dividers (between menu entries) and engraved frames (table headings) with
  // this one; from a light background its own shade is too pale to be seen.
  const auto shaded = [&](int value) { return component(value * 55 / 100); };
  Fl::set_color(FL_DARK3, shaded(s.background.r), shaded(s.background.g), shaded(s.background.b));
}

int digit_width(int font, int size, int n) {
  check_precondition(n >= 0, "digit_width", "n >= 0");
  fl_font(font, size);
  const std::string zeros(static_cast<std::size_t>(n) + 2, '0');
  int dx = 0, dy = 0, w = 0, h = 0;
  fl_text_extents(zeros.c_str(), dx, dy, w, h);
  return w;
}

int digit_width(const Ui_style& style, int n) { return digit_width(style.font, style.font_size, n); }

Fl_Color rgb_to_fl_color(Rgb colour) {
  return fl_rgb_color(gsl::narrow<uchar>(colour.r), gsl::narrow<uchar>(colour.g), gsl::narrow<uchar>(colour.b));
}

}  // namespace valnor
