#include "talvero_gui/shell/handler_failure.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gui_session.h"
#include "talvero_engine/backup/command_report.h"
#include "talvero_engine/data_folder/user_cancel.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {
namespace {

using Handler_failure_test = testing::Gui_test;

// What the user sees of a handler's end: its failure in one red box with the handler's title
// and lead-in, or as the engine composed it, button "Luk"; a stop the user asked for and a
// handler that succeeds show none.
TEST_F(Handler_failure_test, a_failure_shows_in_the_handlers_box_and_a_cancel_passes_quietly) {
  struct Case {
    const char* what;
    std::function<void()> handler;
    bool ran_through;
    std::vector<std::string> titles;
    std::string message;
  };
  const Case cases[] = {
      {"succeeds", [] {}, true, {}, ""},
      {"refused by the book", [] { throw std::runtime_error("Regnskabet er skrivebeskyttet"); }, false,
       {"Talvero"}, "Fejl ved tilføjelse af vare:\nRegnskabet er skrivebeskyttet"},
      {"stopped by the user", [] { throw user_cancel(); }, false, {}, ""},
      // the engine composed the whole box
      {"a backup that failed", [] { throw Command_error("Fejl ved systemsikkerhedskopiering", "Mediet er fuldt"); },
       false, {"Fejl ved systemsikkerhedskopiering"}, "Mediet er fuldt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::Shown_boxes shown;
    EXPECT_EQ(run_guarded({"Talvero", "Fejl ved tilføjelse af vare:\n"}, c.handler), c.ran_through);
    EXPECT_EQ(shown.titles(), c.titles);
    if (shown.boxes.empty()) continue;
    EXPECT_EQ(shown.boxes[0].message, c.message);
    EXPECT_EQ(shown.boxes[0].buttons[0], "Luk");
  }
}

}  // namespace
}  // namespace valnor
