/*
 * Finds what a person would see wrong in a window by measuring it: captions too big for their
 * widgets or not drawn whole, widgets outside their window or over each other, texts that need
 * sideways scrolling, and table cells cut short. Each window or group check first flattens the
 * widget tree with collect, which keeps visible widgets that have area and stops at widgets that
 * draw themselves whole, so a table or text display is judged as one box. Size checks measure in
 * the label's or text's own font with fl_font, fl_measure and fl_width, while the drawn check
 * reads the window back through read_pixels. Every fault is a non-fatal GoogleTest expectation, so
 * one run reports all of them.
 */
#include "gui_support/layout_checks.h"

#include "gui_support/pixels.h"
#include "ui_toolkit/tables/expanding_input_table.h"
#include "ui_toolkit/widgets/plain_label.h"

// Before FLTK, whose X11 headers define names GoogleTest uses.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Table.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor::testing {

namespace {

// Names a widget in failure messages by its quoted caption, or, without a caption, by its type
// name as typeid gives it and its position.
std::string name_of(const Fl_Widget& widget) {
  if (widget.label() && *widget.label()) return std::string("\"") + widget.label() + "\"";
  return std::string("en ") + typeid(widget).name() + " ved " + std::to_string(widget.x()) + "," +
         std::to_string(widget.y());
}

// Widgets that draw themselves whole, whatever FLTK builds them of.
bool is_whole(Fl_Widget& widget) {
  // Any widget that is not a group counts as whole; among groups, only tables, text displays and
  // browsers do, so their own children are never looked at on their own.
  return !widget.as_group() || dynamic_cast<Fl_Table*>(&widget) || dynamic_cast<Fl_Text_Display*>(&widget) ||
         dynamic_cast<Fl_Browser_*>(&widget);
}

void collect(Fl_Group& group, std::vector<Fl_Widget*>& widgets) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget& child = *group.child(i);
    // Hidden widgets and widgets of zero or negative size are skipped with everything below them,
    // so a cell editor hidden between edits is never checked.
    if (!child.visible() || child.w() <= 0 || child.h() <= 0) continue;
    // Whole widgets are kept and other groups are descended into, so the list holds widgets depth
    // first, in child order.
    if (is_whole(child))
      widgets.push_back(&child);
    else
      collect(*child.as_group(), widgets);
  }
}

// The caption as drawn: on a button "&" marks the Alt letter and is not drawn, "&&" draws one;
// elsewhere it is drawn as it is.
std::string drawn_caption(const Fl_Widget& widget) {
  const char* label = widget.label();
  // Callers have already checked that the label is non-null and non-empty; only buttons strip the
  // Alt marker.
  if (!dynamic_cast<const Fl_Button*>(&widget)) return label;
  std::string text;
  for (const char* c = label; *c; ++c) {
    // A single "&" is dropped, and of a pair the first is kept while the second, whose next
    // character is no longer "&", is dropped: "Sle&t" gives "Slet", "A&&B" gives "A&B"; a trailing
    // "&" is dropped too.
    if (*c == '&' && c[1] != '&') continue;
    text += *c;
  }
  return text;
}

// The label types that draw the caption's text.
bool draws_text(const Fl_Widget& widget) {
  // Other label types draw no text whose width can be measured, so their captions are skipped.
  return widget.labeltype() == FL_NORMAL_LABEL || widget.labeltype() == plain_label_type();
}

// The room the widget leaves its caption inside it; none when the caption is drawn outside.
bool caption_room(Fl_Widget& widget, int& room_w, int& room_h) {
  const bool button = dynamic_cast<Fl_Button*>(&widget) != nullptr;
  // Buttons always draw their caption inside; other widgets only with FL_ALIGN_INSIDE, else the
  // caption sits outside and takes no room from the widget.
  if (!button && !(widget.align() & FL_ALIGN_INSIDE)) return false;
  room_w = widget.w() - Fl::box_dw(widget.box());
  room_h = widget.h() - Fl::box_dh(widget.box());
  // A light button loses its light's width, taken from the label size and the box's inner margin:
  // label size 14 and box_dx 2 leave 22 pixels less.
  if (dynamic_cast<Fl_Light_Button*>(&widget)) room_w -= widget.labelsize() + 2 * (Fl::box_dx(widget.box()) + 2);
  // A return button loses the room of its arrow, min(h, w/3): a 90 by 30 button loses 30.
  if (dynamic_cast<Fl_Return_Button*>(&widget)) room_w -= std::min(widget.h(), widget.w() / 3);
  return true;
}

void expect_caption_fits(Fl_Widget& widget) {
  if (!widget.label() || !*widget.label() || !draws_text(widget)) return;
  int room_w = 0, room_h = 0;
  if (!caption_room(widget, room_w, room_h)) return;
  fl_font(widget.labelfont(), widget.labelsize());
  const std::string caption = drawn_caption(widget);
  // With wrapping, the room is the width fl_measure wraps at; 0 asks for the unwrapped width of
  // the widest line.
  int w = (widget.align() & FL_ALIGN_WRAP) ? room_w : 0;
  int h = 0;
  // h comes back as lines times fl_height(); the next step trims the last line's spacing, so with
  // fl_height 17 and size 14 one line needs 14 pixels, not 17.
  fl_measure(caption.c_str(), w, h, 0);
  // The last line needs the height of its letters, not the line spacing below them.
  h -= fl_height() - fl_size();
  EXPECT_LE(w, room_w) << name_of(widget) << " er for smal til sin tekst";
  EXPECT_LE(h, room_h) << name_of(widget) << " er for lav til sin tekst";
}

// A text display whose lines must be scrolled sideways to be read.
void expect_no_sideways_scrolling(Fl_Widget& widget) {
  auto* display = dynamic_cast<Fl_Text_Display*>(&widget);
  // Only text displays are looked at; any other widget passes.
  if (!display) return;
  for (int i = 0; i < display->children(); ++i) {
    const auto* bar = dynamic_cast<const Fl_Scrollbar*>(display->child(i));
    // A horizontal scroll bar that is shown means some line is wider than the display.
    EXPECT_FALSE(bar && bar->type() == FL_HORIZONTAL && bar->visible())
        << name_of(widget) << " skal rulles til siden for at kunne læses";
  }
}

bool overlap(const Fl_Widget& a, const Fl_Widget& b) {
  // Comparisons are strict, so widgets that only share an edge do not overlap: one at x 0 of width
  // 10 and one at x 10 do not.
  return a.x() < b.x() + b.w() && b.x() < a.x() + a.w() && a.y() < b.y() + b.h() && b.y() < a.y() + a.h();
}

void expect_caption_drawn_whole(Fl_Widget& widget) {
  if (!widget.label() || !*widget.label() || !draws_text(widget)) return;
  const std::string caption = drawn_caption(widget);
  std::vector<std::string> lines;
  // Splits at newlines, "a\nb" giving "a" and "b"; the <= keeps an empty last part after a
  // trailing newline, so each caption gives at least one line.
  for (std::size_t start = 0; start <= caption.size();) {
    const std::size_t end = std::min(caption.find('\n', start), caption.size());
    lines.push_back(caption.substr(start, end - start));
    start = end + 1;
  }
  // Lines are placed in bands from the top of the inside, so captions of several lines are only
  // checked when aligned to the top; one line is searched for in the whole inside.
  if (lines.size() > 1 && !(widget.align() & FL_ALIGN_TOP)) return;
  // The pixels are read before fl_font is set, since drawing the window for the read can change
  // the current font.
  const Pixels pixels = read_pixels(widget);
  fl_font(widget.labelfont(), widget.labelsize());
  const int line_height = fl_height();
  // Inside the widget's frame.
  const Fl_Boxtype box = widget.box();
  const int inside_x = Fl::box_dx(box), inside_y = Fl::box_dy(box);
  const int inside_w = widget.w() - Fl::box_dw(box), inside_h = widget.h() - Fl::box_dh(box);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Trailing spaces draw nothing and are cut off; a line of only spaces becomes empty and is
    // skipped.
    const std::string line = lines[i].substr(0, lines[i].find_last_not_of(' ') + 1);
    if (line.empty()) continue;
    // The band of the line: all inside the frame for a caption of one line.
    const int band_y = lines.size() == 1 ? inside_y : inside_y + static_cast<int>(i) * line_height;
    const int band_h = lines.size() == 1 ? inside_h : line_height;
    // The letters' own margins may leave a pixel or two unpainted at either end, but never as
    // much as the last letter is wide.
    std::size_t last = line.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(line[last]) & 0xC0) == 0x80) --last;
    const int whole = static_cast<int>(fl_width(line.c_str()));
    EXPECT_GT(pixels.drawn_width(inside_x, band_y, inside_w, band_h),
              whole - static_cast<int>(fl_width(line.c_str() + last)))
        << "\"" << line << "\" i " << name_of(widget) << " er ikke tegnet helt";
  }
}

}  // namespace

void expect_readable_layout(Fl_Window& window) {
  int screen_x = 0, screen_y = 0, screen_w = 0, screen_h = 0;
  // The work area of screen 0 is the limit for the window's size.
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h, 0);
  const std::string title = window.label() ? window.label() : "";
  EXPECT_LE(window.w(), screen_w) << "\"" << title << "\" er bredere end skærmen";
  EXPECT_LE(window.h(), screen_h) << "\"" << title << "\" er højere end skærmen";

  std::vector<Fl_Widget*> widgets;
  collect(window, widgets);
  // Each pair is compared once, j after i, so the checks grow as the square of the widget count.
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    Fl_Widget& widget = *widgets[i];
    // Widget positions are checked as relative to the window, from 0,0 to its width and height.
    EXPECT_TRUE(widget.x() >= 0 && widget.y() >= 0 && widget.x() + widget.w() <= window.w() &&
                widget.y() + widget.h() <= window.h())
        << name_of(widget) << " når uden for \"" << title << "\"";
    expect_caption_fits(widget);
    expect_no_sideways_scrolling(widget);
    for (std::size_t j = i + 1; j < widgets.size(); ++j)
      EXPECT_FALSE(overlap(widget, *widgets[j])) << name_of(widget) << " og " << name_of(*widgets[j])
                                                << " ligger over hinanden i \"" << title << "\"";
  }
}

void expect_captions_drawn_whole(Fl_Group& group) {
  std::vector<Fl_Widget*> widgets;
  collect(group, widgets);
  for (Fl_Widget* widget : widgets) expect_caption_drawn_whole(*widget);
}

void expect_input_texts_whole(Fl_Group& group) {
  std::vector<Fl_Widget*> widgets;
  collect(group, widgets);
  for (Fl_Widget* widget : widgets) {
    const auto* input = dynamic_cast<const Fl_Input_*>(widget);
    // Only inputs with text count; an empty field cannot cut anything.
    if (!input || !*input->value()) continue;
    fl_font(input->textfont(), input->textsize());
    // FLTK keeps a few pixels free beside the text inside the frame.
    const int room = input->w() - Fl::box_dw(input->box()) - 6;
    EXPECT_LE(static_cast<int>(fl_width(input->value())), room)
        << "\"" << input->value() << "\" vises ikke helt i sit felt";
  }
}

void expect_cells_whole(Expanding_input_table& table) {
  for (int row = 0; row < table.number_rows(); ++row)
    for (int column = 0; column < table.number_columns(); ++column) {
      // Auto-fit columns share the room left and may cut their texts, so only fixed columns are
      // held to their cells.
      if (table.get_column_layout(column).auto_fit) continue;
      const std::string text = table.get_display_data(row, column, false).display_text();
      // cell_width_for gives the width a text needs in a cell, compared with the column's present
      // width.
      EXPECT_LE(table.cell_width_for(text), table.col_width(column))
          << "\"" << text << "\" i række " << row + 1 << ", kolonne " << column + 1 << " vises ikke helt";
    }
}

void expect_no_text_cut_beside_blank(Expanding_input_table& table) {
  // What the widths leave over when the fitting columns share them out.
  constexpr int rounding = 2;
  // cut_text keeps the last cut text found and blank_column the last column with room to spare;
  // each message names just one.
  std::string cut_text;
  std::string blank_column;
  std::vector<bool> cut(static_cast<std::size_t>(table.number_columns()), false);
  for (int column = 0; column < table.number_columns(); ++column) {
    const Column_layout& layout = table.get_column_layout(column);
    SCOPED_TRACE(layout.one_line_heading);
    // need starts at the heading's width and grows to the widest text in the column.
    int need = table.cell_width_for(layout.heading);
    for (int row = 0; row < table.number_rows(); ++row) {
      const std::string text = table.get_display_data(row, column, false).display_text();
      const int width = table.cell_width_for(text);
      need = std::max(need, width);
      // A text that fits ends here; a wider one marks its column as cut.
      if (width <= table.col_width(column)) continue;
      cut[static_cast<std::size_t>(column)] = true;
      cut_text = "\"" + text + "\" (" + layout.one_line_heading + ")";
      // An auto-fit column may cut only texts it is not told to keep whole, and a fixed column may
      // cut none.
      EXPECT_FALSE(layout.auto_fit && layout.whole_texts) << "\"" << text << "\" skåret af";
      EXPECT_TRUE(layout.auto_fit) << "\"" << text << "\" skåret af i en kolonne af fast bredde";
    }
    // Spare room counts only beyond the rounding: need 80 with width 83 is spare, with width 82 it
    // is not.
    if (table.col_width(column) > need + rounding) blank_column = layout.one_line_heading;
  }
  if (!cut_text.empty()) {
    // Spare room only matters when some text is cut.
    EXPECT_EQ(blank_column, "") << cut_text << " er skåret af, mens kolonnen har plads til overs";
  }
  // Fl_Table's scroll bars are the group's own children, beside the cells' widgets.
  bool scrolls = false;
  // The qualified calls reach the group's own child list rather than Fl_Table's versions of these
  // calls.
  for (int i = 0; i < table.Fl_Group::children(); ++i)
    if (const auto* bar = dynamic_cast<const Fl_Scrollbar*>(table.Fl_Group::child(i)); bar && bar->type() == FL_HORIZONTAL)
      scrolls = bar->visible() != 0;
  if (!scrolls) return;
  // The width of 25 zeros in a cell is the least a cut column may keep while the table scrolls.
  const int readable = table.cell_width_for(std::string(25, '0'));
  for (int column = 0; column < table.number_columns(); ++column)
    if (cut[static_cast<std::size_t>(column)]) {
      EXPECT_GE(table.col_width(column), readable)
          << table.get_column_layout(column).one_line_heading << " er skåret under 25 tegn, mens tabellen ruller";
    }
}

}  // namespace valnor::testing
