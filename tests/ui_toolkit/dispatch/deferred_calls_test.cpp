/*
 * Tests dispatch_later from inside a button handler. The queued calls wait until the handler has
 * returned, then run in the order queued, and a call queued by a queued call runs after those
 * already waiting.
 */
#include "ui_toolkit/dispatch/deferred_calls.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl_Window.H>

#include <string>
#include <vector>

namespace valnor {
namespace {

using Deferred_calls_test = testing::Gui_test;

TEST_F(Deferred_calls_test, queued_calls_run_in_order_after_the_handler_has_returned) {
  std::vector<std::string> order;
  Callback handler = [&] {
    dispatch_later([&] {
      order.push_back("A");
      // Queued from a queued call: after those already waiting.
      dispatch_later([&] { order.push_back("C"); });
    });
    dispatch_later([&] { order.push_back("B"); });
    order.push_back("handler");
  };
  Fl_Window window(300, 100);
  Place place;
  Button* button = create<Button>(&place, 100, ui_style().widget_height, "Kør", &handler);
  window.end();
  testing::show_and_wait(window);

  testing::click(*button);
  // Right after the click only the handler has run; none of the queued calls has.
  EXPECT_EQ(order, (std::vector<std::string>{"handler"}));
  // The event loop is run until all four entries are there.
  ASSERT_TRUE(testing::run_until([&] { return order.size() == 4; }));
  EXPECT_EQ(order, (std::vector<std::string>{"handler", "A", "B", "C"}));
}

}  // namespace
}  // namespace valnor
