/*
 * Builds a message box sized to its content. The title, message and captions are measured, and a
 * message beyond the reference size goes into a scrolling, wrapping text display. The window is
 * resized before any widget is placed. Buttons sit right-aligned in one row, placed from caption 3
 * to caption 1 so that button 1 ends rightmost; each one stores its number in the result and hides
 * the window.
 */
#include "ui_toolkit/dialogues/choice_dialogue.h"

#include "core/checks.h"
#include "core/utf_convert.h"
#include "ui_toolkit/dialogues/measure_text.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <algorithm>

namespace valnor {

namespace {

// 57 letters by 14 lines: the largest message a label shows.
std::string reference_text() { return std::string(57, 'm') + std::string(14, '\n'); }

}  // namespace

Choice_dialogue::Choice_dialogue(const Message_box& box, int* result)
    : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height, false, box.title, box.timeout_seconds),
      message_buffer_(hold_text_buffer()),
      result_(result) {
  // The icon must be empty or a single character, counted in code points rather than bytes.
  check_precondition(box.icon.empty() || ucs_length(box.icon) == 1, "Choice_dialogue",
                     "iconchar_.empty() || utf_convert::ucs_length(iconchar_) == 1");
  // Set before anything else, so that Escape, the close box or the time-out leave 0.
  if (result_) *result_ = 0;
  const Ui_style& style = ui_style();
  const int rh = style.row_height;
  const bool with_icon = !box.icon.empty();

  const Text_size reference = measure_text(reference_text());
  const Text_size title = measure_text(box.title);
  const Text_size message = measure_text(box.message);
  std::array<Text_size, 3> button_sizes;
  for (int i = 0; i < 3; ++i) button_sizes[i] = measure_text(box.buttons[i]);

  // Either dimension is enough: twenty short lines scroll even though they are narrow.
  const bool scrolls = message.w > reference.w || message.h > reference.h;
  const Text_size message_area = scrolls ? reference : message;
  // All three captions and three gaps are counted, whether or not a caption is empty.
  const int buttons_w = button_sizes[0].w + button_sizes[1].w + button_sizes[2].w + 3 * style.gap;
  const int button_h = std::max({button_sizes[0].h, button_sizes[1].h, button_sizes[2].h, style.widget_height});
  const int content_w = message_area.w + (with_icon ? style.icon_width + style.gap : 0);

  // The widest of the content, title and button row, plus both side margins, and never narrower
  // than small_dialogue_width.
  const int window_w =
      std::max(std::max({content_w, title.w, buttons_w}) + 2 * style.margin_x, style.small_dialogue_width);
  // The message has one row above and two below it before the buttons, or the icon has two rows if
  // it is taller; for example, rh 20, message 40, button 25 and margin 10 with no icon give 100 +
  // 25 + 20 + 20 = 165.
  const int window_h = std::max(message_area.h + 3 * rh, with_icon ? style.icon_height + 2 * rh : 0) + button_h +
                       rh + 2 * style.margin_y;
  resize(x(), y(), window_w, window_h);
  // The inner area is reset so that the Place below is based on the new size.
  reset_inner_area();

  const Place place;
  int message_x = place.x0;
  int icon_bottom = 0;
  if (with_icon) {
    // The icon is square, icon_width on both sides, one row below the top.
    icon_label_ = add_widget<Label>(place.x0, place.y + rh, style.icon_width, style.icon_width, box.icon,
                                    FL_ALIGN_CENTER);
    icon_label_->box(FL_THIN_UP_BOX);
    icon_label_->color(rgb_to_fl_color(box.icon_colours.background));
    icon_label_->labelcolor(rgb_to_fl_color(box.icon_colours.text));
    icon_label_->labelfont(style.icon_font);
    icon_label_->labelsize(style.icon_font_size);
    message_x += style.icon_width + style.gap;
    icon_bottom = icon_label_->y() + icon_label_->h();
  }
  const int message_y = place.y + rh;
  if (scrolls) {
    message_display_ = add_widget<Fl_Text_Display>(message_x, message_y, message_area.w, message_area.h);
    message_buffer_.text(box.message.c_str());
    message_display_->buffer(message_buffer_);
    // A message too long for the box scrolls down only: its long lines wrap.
    message_display_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  } else {
    message_label_ = add_widget<Label>(message_x, message_y, message_area.w, message_area.h, box.message);
  }

  // The button row lies two rows below the message, or at the icon's bottom if that is lower.
  const int row_y = std::max(message_y + message_area.h + 2 * rh, icon_bottom);
  int button_x = window_w - style.margin_x;
  for (int i = 0; i < 3; ++i)
    if (!box.buttons[i].empty()) button_x -= button_sizes[i].w + style.gap;
  for (int i = 2; i >= 0; --i) {
    if (box.buttons[i].empty()) continue;
    const int w = button_sizes[i].w;
    // The index is captured by value, and i + 1 makes the reported number 1-based.
    Callback& choose_call = hold_callback([this, i] { choose(i + 1); });
    // Only button 1 is a Return_button, so Enter chooses it.
    if (i == 0)
      buttons_[i] = add_widget<Return_button>(button_x, row_y, w, button_h, box.buttons[i], &choose_call);
    else
      buttons_[i] = add_widget<Button>(button_x, row_y, w, button_h, box.buttons[i], &choose_call);
    button_x += w + style.gap;
  }
  end();
}

// Given when the window is on screen: taking the focus in a window that is not yet shown
// makes FLTK show it half-built when no window manager answers for the focus.
void Choice_dialogue::show() {
  Dialogue_window::show();
  if (buttons_[0]) buttons_[0]->take_focus();
}

void Choice_dialogue::choose(int n) {
  // The result pointer is optional, as in the constructor.
  if (result_) *result_ = n;
  hide();
}

}  // namespace valnor
