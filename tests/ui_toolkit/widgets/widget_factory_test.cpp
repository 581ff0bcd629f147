/*
 * Tests the widget factory: create sets each widget at a Place and moves it along the row, and
 * gives it the style's font and colours; OK, Cancel and Print answer their keys wherever the focus
 * is; active labels, some of them without a size, run only on their key; a button group keeps its
 * buttons' size when the window grows; and captions draw "@" and "&" as they are, except in a
 * button's Alt mark.
 */
#include "ui_toolkit/widgets/widget_factory.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <string>

namespace valnor {
namespace {

using Widget_factory_test = testing::Gui_test;

TEST_F(Widget_factory_test, create_steps_along_the_row_by_width_and_gap) {
  const Ui_style& style = ui_style();
  Fl_Window window(600, 200);
  Fl_Group group(20, 30, 500, 150);
  // The Place is made inside the group, so it starts at the group's corner plus the margins.
  Place place;
  EXPECT_EQ(place.x0, 20 + style.margin_x);
  EXPECT_EQ(place.y0, 30 + style.margin_y);
  Button* first = create<Button>(&place, 100, style.widget_height, "Første", nullptr);
  Button* second = create<Button>(&place, 100, style.widget_height, "Anden", nullptr);
  EXPECT_EQ(first->x(), place.x0);
  EXPECT_EQ(second->x(), first->x() + 100 + style.gap);
  EXPECT_EQ(second->y(), first->y());
  // Each widget moves place.x on by its width plus the gap: after two buttons of 100, it stands at
  // x0 + 2 × (100 + gap).
  EXPECT_EQ(place.x, second->x() + 100 + style.gap);
  // A new row.
  place.x = place.x0;
  place.y += style.row_height;
  Fl_Input* input = create<Fl_Input>(&place, 200, style.widget_height);
  EXPECT_EQ(input->x(), place.x0);
  EXPECT_EQ(input->y(), first->y() + style.row_height);
  group.end();
  window.end();

  EXPECT_EQ(second->parent(), &group);
  EXPECT_EQ(second->labelsize(), style.font_size);
  EXPECT_EQ(second->labelcolor(), rgb_to_fl_color(style.foreground));
  EXPECT_EQ(input->textsize(), style.font_size);
  EXPECT_EQ(input->textfont(), style.font);
  EXPECT_STREQ(first->label(), "Første");
}

// Enter and Escape are the window's shortcuts: they reach OK and Cancel wherever the focus is.
TEST_F(Widget_factory_test, ok_cancel_and_print_answer_their_keys_wherever_the_focus_is) {
  const Ui_style& style = ui_style();
  int ok = 0, cancel = 0, print = 0, plain = 0;
  Callback on_ok = [&] { ++ok; };
  Callback on_cancel = [&] { ++cancel; };
  Callback on_print = [&] { ++print; };
  Callback on_plain = [&] { ++plain; };
  Fl_Window window(700, 100);
  Place place;
  Fl_Input* input = create<Fl_Input>(&place, 100, style.widget_height);
  OK_button* ok_button = create<OK_button>(&place, style.width_15, style.widget_height, &on_ok);
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &on_cancel);
  create<Print_button>(&place, style.width_15, style.widget_height, &on_print);
  Button* plain_button = create<Button>(&place, 80, style.widget_height, "Intet", &on_plain);
  Button* silent = create<Button>(&place, 80, style.widget_height, "Stum", nullptr);
  window.end();
  testing::show_and_wait(window);

  // The focus is in the input, so the three keys reach their buttons only as window shortcuts.
  input->take_focus();
  testing::press_key(window, FL_Enter);
  testing::press_key(window, FL_Escape);
  testing::press_key(window, 'p', FL_CTRL);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(print, 1);
  // A plain Button has no key of its own, so none of the three keys ran its callback.
  EXPECT_EQ(plain, 0);
  EXPECT_STREQ(ok_button->label(), "OK (Enter)");

  testing::click(*plain_button);
  EXPECT_EQ(plain, 1);
  // FLTK's default callback: nothing happens.
  testing::click(*silent);
  // Still 4 calls, and the window is still shown: the click on the button without a callback did
  // nothing.
  EXPECT_EQ(ok + cancel + print + plain, 4);
  EXPECT_TRUE(window.shown());
}

TEST_F(Widget_factory_test, an_active_label_runs_its_callback_on_its_key_only) {
  const Ui_style& style = ui_style();
  int runs = 0;
  Callback on_key = [&] { ++runs; };
  Fl_Window window(700, 100);
  Place place;
  Fl_Input* input = create<Fl_Input>(&place, 100, style.widget_height);
  create<Active_label>(&place, style.width_50, style.widget_height, "Opret fil (F12)", &on_key, FL_F + 12);
  create<Active_label>(&place, style.width_50, style.widget_height, "Uden tast", &on_key, 0);
  window.end();
  testing::show_and_wait(window);

  input->take_focus();
  // F11 is not the label's key, and the label made with key 0 has none, so runs stays 0.
  testing::press_key(window, FL_F + 11);
  EXPECT_EQ(runs, 0);
  testing::press_key(window, FL_F + 12);
  EXPECT_EQ(runs, 1);
}

TEST_F(Widget_factory_test, a_key_catcher_has_no_size_and_runs_its_action_on_its_key) {
  int runs = 0;
  Callback on_enter = [&] { ++runs; };
  Fl_Window window(300, 100);
  Place place;
  const int x = place.x;
  Fl_Input* input = create<Fl_Input>(&place, 100, ui_style().widget_height);
  const int after_input = place.x;
  // Made with no size or caption, the catcher is 0 by 0 and still moves place.x on by the gap.
  Active_label* catcher = create<Active_label>(&place, &on_enter, FL_Enter);
  window.end();
  EXPECT_EQ(catcher->w(), 0);
  EXPECT_EQ(catcher->h(), 0);
  EXPECT_STREQ(catcher->label(), "");
  EXPECT_EQ(place.x, after_input + ui_style().gap);
  EXPECT_GT(after_input, x);
  testing::show_and_wait(window);
  input->take_focus();
  testing::press_key(window, FL_Enter);
  EXPECT_EQ(runs, 1);
}

TEST_F(Widget_factory_test, a_button_group_keeps_its_buttons_when_the_window_grows) {
  const Ui_style& style = ui_style();
  Fl_Window window(400, 200);
  // The group is made resizable, so the window's growth goes to it and not to the button inside.
  Button_group* row = add_widget<Button_group>(0, 100, 400, 100);
  Button* button = add_widget<Button>(10, 110, 100, style.widget_height, "Knap", nullptr);
  row->end();
  window.resizable(row);
  window.end();
  testing::show_and_wait(window);
  // The window doubles from 400 × 200 to 800 × 400, yet the button keeps its place and size.
  window.size(800, 400);
  EXPECT_EQ(button->w(), 100);
  EXPECT_EQ(button->h(), style.widget_height);
  EXPECT_EQ(button->x(), 10);
}

// Captions hold file names, paths, e-mail addresses and the user's own texts: an "@" is drawn
// as the character it is wherever it stands, at every text size, whatever kind of widget shows
// it and whether the text came with the widget or later. An "&" in such a text is drawn too:
// only the buttons, whose captions are the program's own, take it for their Alt key.
TEST_F(Widget_factory_test, every_caption_is_drawn_whole_at_signs_included) {
  const char* const texts[] = {
      "kvit@firma.pdf",                  // FLTK dropped the rest after an "@"
      "@kvittering juni.pdf",            // and took a leading one for a symbol
      "post@kaffekompagniet.dk, tlf.",   // an e-mail address
      "a@@b c@",                         // doubled, and last
  };
  const Ui_style normal = ui_style();
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    rescale_ui_style(ui_style(), zoom);
    const Ui_style& style = ui_style();
    const int width = digit_width(style, 40);
    // Four widgets for each of the four texts and two labels with "&" make (4 × 4 + 2) rows.
    Fl_Window window(width + 2 * style.margin_x, (4 * static_cast<int>(std::size(texts)) + 2) * style.row_height);
    Place place;
    for (const char* text : texts) {
      create<Label>(&place, width, style.widget_height, text, one_line_alignment);
      place.next_row(style.row_height);
      // copy_label gives the text after the widget is made, as the test's own comment asks.
      create<White_label>(&place, width, style.widget_height, "")->copy_label(text);
      place.next_row(style.row_height);
      create<Button>(&place, width, style.widget_height, text, nullptr);
      place.next_row(style.row_height);
      create<FLButton<Fl_Check_Button>>(&place, width, style.widget_height, text, nullptr, 0);
      place.next_row(style.row_height);
    }
    create<Label>(&place, width, style.widget_height, "Hansen & Søn ApS", one_line_alignment);
    place.next_row(style.row_height);
    // Written doubled here, the "&" is expected to be drawn as a single one, like the "&" in the
    // Label above.
    create<White_label>(&place, width, style.widget_height, "Hansen && Søn ApS");
    window.end();
    testing::show_and_wait(window);
    testing::expect_captions_drawn_whole(window);
    testing::save_screenshot(window, "snabel_a_" + std::to_string(static_cast<int>(zoom * 10)));
    window.hide();
    set_ui_style(normal);
  }
}

// The program's own captions keep their Alt letters: the "&" is not drawn, and Alt with the
// letter after it presses the button.
TEST_F(Widget_factory_test, a_buttons_ampersand_still_marks_its_alt_key) {
  const Ui_style& style = ui_style();
  int removals = 0;
  Callback remove = [&] { ++removals; };
  Fl_Window window(400, 100);
  Place place;
  Fl_Input* input = create<Fl_Input>(&place, 100, style.widget_height);
  create<Button>(&place, style.width_25, style.widget_height, "Sle&t valgte", &remove);
  window.end();
  testing::show_and_wait(window);
  testing::expect_captions_drawn_whole(window);
  input->take_focus();
  // Alt+T presses the button even while the focus is in the input.
  testing::press_key(window, 't', FL_ALT);
  EXPECT_EQ(removals, 1);
}

}  // namespace
}  // namespace valnor
