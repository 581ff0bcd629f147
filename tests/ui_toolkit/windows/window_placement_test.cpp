#include "ui_toolkit/windows/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace valnor {

void PrintTo(const Screen_area& area, std::ostream* out) {
  *out << area.x << "," << area.y << " " << area.w << "x" << area.h;
}

namespace {

// Two monitors of 1280x1024 side by side; the first has a panel of 27 pixels at the top.
const std::vector<Screen_area> side_by_side = {{0, 27, 1280, 997}, {1280, 0, 1280, 1024}};

TEST(window_placement_test, a_window_grows_within_the_screen_it_stands_on) {
  struct Case {
    const char* what;
    Screen_area window;
    int w;
    int h;
    std::vector<Screen_area> screens;
    Screen_area expected;
  };
  const Case cases[] = {
      // Wholly on the second screen, grown for the largest text: it stays there, moved left.
      {"on the second, growing", {1401, 100, 800, 600}, 1219, 900, side_by_side, {1341, 100, 1219, 900}},
      // Grown past the second screen's size: as large as that screen, on it.
      {"on the second, larger than it", {1401, 100, 800, 600}, 1500, 1100, side_by_side, {1280, 0, 1280, 1024}},
      // A size that fits where the window stands moves it not at all.
      {"on the second, fitting", {1401, 100, 800, 600}, 900, 700, side_by_side, {1401, 100, 900, 700}},
      // Over both, with its larger part on the second: onto the second.
      {"over both, mostly on the second", {1000, 100, 800, 600}, 800, 600, side_by_side, {1280, 100, 800, 600}},
      // Over both, with its larger part on the first: onto the first, below its panel.
      {"over both, mostly on the first", {700, 10, 800, 600}, 1000, 600, side_by_side, {280, 27, 1000, 600}},
      // On no screen at all: onto the first.
      {"on no screen", {3000, 2000, 800, 600}, 800, 600, side_by_side, {480, 424, 800, 600}},
      // One screen, as most have it.
      {"one screen, growing", {100, 50, 800, 600}, 1219, 1100, {{0, 0, 1280, 1024}}, {61, 0, 1219, 1024}},
      {"one screen, shrinking", {100, 50, 800, 600}, 400, 300, {{0, 0, 1280, 1024}}, {100, 50, 400, 300}},
      // Screens of different sizes, one above the other: the lower and larger one's own size holds.
      {"on the lower, larger screen",
       {100, 1500, 800, 600},
       1600,
       1000,
       {{0, 0, 1280, 1024}, {0, 1024, 1920, 1080}},
       {100, 1104, 1600, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placed_on_screen(c.window, c.w, c.h, c.screens), c.expected);
  }
}

// A dialogue opens over the main window, sized and kept within the screen that window stands on,
// not the first screen.
TEST(window_placement_test, a_dialogue_opens_over_its_owner_on_the_owners_screen) {
  // A screen of 1280 beside a smaller one of 1083x768 on its right.
  const std::vector<Screen_area> unlike = {{0, 0, 1280, 1024}, {1280, 0, 1083, 768}};
  struct Case {
    const char* what;
    Screen_area owner;
    int w;
    int h;
    std::vector<Screen_area> screens;
    Screen_area expected;
  };
  const Case cases[] = {
      // Centred on the owner.
      {"smaller than the owner", {100, 50, 1083, 682}, 600, 300, side_by_side, {341, 241, 600, 300}},
      // On the smaller screen, wider than it: as wide as that screen, on it.
      {"wider than the owner's screen", {1280, 0, 1083, 682}, 1280, 400, unlike, {1280, 141, 1083, 400}},
      // Centred on an owner near the screen's edge, it would reach past it: moved back in.
      {"owner near the right edge", {2200, 300, 300, 200}, 800, 600, side_by_side, {1760, 100, 800, 600}},
      // The owner mostly on the second screen: the dialogue goes onto the second.
      {"owner over both", {1000, 100, 800, 600}, 800, 600, side_by_side, {1280, 100, 800, 600}},
      // Under the first screen's panel, never behind it.
      {"owner at the top", {0, 27, 1083, 200}, 600, 400, side_by_side, {241, 27, 600, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placed_over(c.owner, c.w, c.h, c.screens), c.expected);
  }
}

}  // namespace
}  // namespace valnor
