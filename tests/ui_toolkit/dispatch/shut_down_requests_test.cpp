#include "ui_toolkit/dispatch/shut_down_requests.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "platform/process.h"

#include <csignal>

namespace valnor {
namespace {

using Shut_down_requests_test = testing::Gui_test;

TEST_F(Shut_down_requests_test, a_signal_is_answered_once_from_the_event_loop) {
  int answers = 0;
  bool on_main_thread = false;
  answer_shut_down_requests([&] {
    ++answers;
    on_main_thread = platform::is_main_thread();
  });
  std::raise(SIGTERM);
  // The handler only records the request: nothing ran inside it.
  EXPECT_EQ(answers, 0);
  ASSERT_TRUE(testing::run_until([&] { return answers == 1; }));
  EXPECT_TRUE(on_main_thread);
  // The request was taken: the loop goes on without answering it again.
  int ticks = 0;
  testing::run_until([&] { return ++ticks > 20; });
  EXPECT_EQ(answers, 1);
  stop_answering_shut_down_requests();
}

}  // namespace
}  // namespace valnor
