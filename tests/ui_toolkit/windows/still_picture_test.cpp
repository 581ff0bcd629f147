#include "ui_toolkit/windows/still_picture.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <utility>

namespace valnor {
namespace {

using Still_picture_test = testing::Gui_test;

// A group of widgets, a text among them, pictured and then gone: the picture in its place
// shows what the group showed, and a window made larger shows its own colour beyond it.
TEST_F(Still_picture_test, the_picture_shows_what_the_widget_showed) {
  Fl_Window window(300, 200);
  auto* group = new Fl_Group(0, 20, 300, 180);
  auto* box = new Fl_Box(FL_FLAT_BOX, 10, 30, 100, 40, "");
  box->color(FL_RED);
  auto* input = new Fl_Input(120, 30, 150, 25);
  input->value("Kassekladde");
  group->end();
  window.end();
  testing::show_and_wait(window);
  const testing::Pixels before = testing::read_pixels(*group);

  Picture picture = picture_of(*group);
  EXPECT_EQ(picture.w, group->w());
  EXPECT_EQ(picture.h, group->h());
  EXPECT_EQ(picture.rgb, before.rgb);
  group->clear();
  group->begin();
  auto* still = new Still_picture(group->x(), group->y(), group->w(), group->h(), std::move(picture));
  group->end();
  window.redraw();
  const testing::Pixels after = testing::read_pixels(*group);
  EXPECT_EQ(group->children(), 1);
  EXPECT_EQ(after.rgb, before.rgb);
  testing::save_screenshot(window, "stillbillede");

  still->size(still->w() + 50, still->h());
  window.size(window.w() + 50, window.h());
  const testing::Pixels wider = testing::read_pixels(*still);
  unsigned char red = 0, green = 0, blue = 0;
  Fl::get_color(window.color(), red, green, blue);
  EXPECT_EQ(wider.at(320, 100), (Rgb{red, green, blue}));
  EXPECT_EQ(wider.at(20, 20), before.at(20, 20));
}

// Taking a picture while a window is being drawn, as a command may between two drawings, gives
// FLTK back the drawable and the clip it had: what is drawn next reaches the window, not the
// picture's pixmap that is gone.
TEST_F(Still_picture_test, drawing_goes_on_where_it_went_before_the_picture) {
  Fl_Window window(200, 100);
  auto* box = new Fl_Box(FL_FLAT_BOX, 10, 10, 80, 40, "");
  box->color(FL_RED);
  window.end();
  testing::show_and_wait(window);

  window.make_current();
  const ::Window drawable = fl_window;
  fl_push_clip(100, 0, 100, 100);
  const Picture picture = picture_of(*box);
  EXPECT_EQ(fl_window, drawable);
  EXPECT_EQ(fl_not_clipped(10, 10, 20, 20), 0) << "the clip set before the picture holds";
  fl_color(0, 0, 255);
  fl_rectf(100, 0, 100, 100);
  fl_pop_clip();
  Fl::flush();
  XSync(fl_display, False);

  unsigned char shown[3] = {};
  window.make_current();
  fl_read_image(shown, 150, 50, 1, 1);
  EXPECT_EQ((Rgb{shown[0], shown[1], shown[2]}), (Rgb{0, 0, 255})) << "the blue reached the window";
  EXPECT_EQ(picture.w, box->w());
}

}  // namespace
}  // namespace valnor
