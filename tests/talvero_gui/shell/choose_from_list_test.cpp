#include "talvero_gui/shell/choose_from_list.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"

#include <FL/Fl.H>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

using Choose_from_list_test = testing::Gui_test;

const std::vector<std::string> charts = {"Servicevirksomhed, enkeltmand.csv", "Handelsvirksomhed ApS.csv",
                                         "Åbningsbalance.csv"};

// The window's answer for the user's keys: OK at once gives the start row's text, cancelling
// gives "", and typing finds a text only when the options ask for it.
TEST_F(Choose_from_list_test, gives_the_text_the_user_chooses_or_nothing) {
  struct Case {
    const char* what;
    Simple_selection_options options;
    std::vector<int> keys;
    std::string chosen;
  };
  const Case cases[] = {
      {"OK at once", {&charts, 0, false}, {FL_Enter}, charts[0]},
      {"from another start row", {&charts, 2, false}, {FL_Enter}, charts[2]},
      {"a start row past the end is the first", {&charts, 7, false}, {FL_Enter}, charts[0]},
      {"one down", {&charts, 0, false}, {FL_Down, FL_Enter}, charts[1]},
      {"cancelled", {&charts, 1, false}, {FL_Escape}, ""},
      {"typed with type-ahead", {&charts, 0, true}, {'h', FL_Enter}, charts[1]},
      {"typed without", {&charts, 0, false}, {'h', FL_Enter}, charts[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string title;
    const testing::Modal_answers answer([&](Fl_Window& window) {
      title = window.label();
      for (const int key : c.keys) testing::press_key(window, key);
    });
    EXPECT_EQ(choose_from_list_with_options("Hvilken kontoplan?", c.options), c.chosen);
    EXPECT_EQ(title, "Hvilken kontoplan?");
  }
  // The plain choice starts on the first text and has no type-ahead.
  const testing::Modal_answers answer([](Fl_Window& window) {
    testing::press_key(window, 'h');
    testing::press_key(window, FL_Enter);
  });
  EXPECT_EQ(choose_from_list("Hvilken kontoplan?", charts), charts[0]);
}

// None of the callers passes an empty list, but the window must neither fail nor give a text.
TEST_F(Choose_from_list_test, an_empty_list_gives_nothing) {
  const std::vector<std::string> none;
  const testing::Modal_answers answer([](Fl_Window& window) {
    testing::press_key(window, FL_Enter);
    if (window.shown()) testing::press_key(window, FL_Escape);
  });
  EXPECT_EQ(choose_from_list("Hvilken kontoplan?", none), "");
}

}  // namespace
}  // namespace valnor
