#include "ui_toolkit/dispatch/internal_error_box.h"

#include "core/logging.h"
#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "support/environment_scope.h"
#include "support/log_capture.h"
#include "support/temporary_folder.h"
#include "ui_toolkit/dispatch/deferred_calls.h"
#include "ui_toolkit/dispatch/event_dispatcher.h"
#include "ui_toolkit/fields/typed_text.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace valnor {
namespace {

namespace fs = std::filesystem;

// A box that fails on every key, as a handler with a fault would.
class Failing_box : public Fl_Box {
public:
  using Fl_Box::Fl_Box;
  int handle(int event) override {
    if (event == FL_KEYDOWN) throw std::runtime_error("x");
    return Fl_Box::handle(event);
  }
};

// Writes the box's title and last text to stderr, where the parent test reads them, and
// closes it with its button.
testing::Modal_answers report_and_close_the_box() {
  return testing::Modal_answers([](Fl_Window& box) {
    std::cerr << "boks: " << box.label() << "|" << testing::shown_texts(box).front() << std::endl;
    testing::click(*testing::find_button(box, "OK (Enter)"));
  });
}

// Runs in the death test's child: the program's dispatcher and error box, then the fault.
void fail_in_a_key_handler(const fs::path& log) {
  testing::prepare_user_interface();
  logging::set_log_file(std::ios_base::out | std::ios_base::trunc, log);
  install_internal_error_box();
  Fl::event_dispatch(my_dispatcher);
  Fl_Window window(200, 100);
  Failing_box* box = new Failing_box(0, 0, 200, 100);
  window.end();
  testing::show_and_wait(window);
  Fl::focus(box);
  const testing::Modal_answers answer = report_and_close_the_box();
  testing::press_key(window, 'a');
}

void fail_in_a_deferred_call(const fs::path& log) {
  testing::prepare_user_interface();
  logging::set_log_file(std::ios_base::out | std::ios_base::trunc, log);
  install_internal_error_box();
  const testing::Modal_answers answer = report_and_close_the_box();
  dispatch_later([] { throw std::runtime_error("y"); });
  testing::run_until([] { return false; });
}

// The child of a death test runs the test anew in a fresh process (no X connection shared
// with the parent), so the parent's folder for the log reaches it through the environment.
class Death_test_folder {
public:
  Death_test_folder() {
    if (const char* inherited = std::getenv(variable)) {
      path_ = inherited;
    } else {
      folder_.emplace();
      path_ = folder_->path();
      scope_.emplace(variable, path_.string());
    }
  }
  fs::path operator/(const char* name) const { return path_ / name; }

private:
  static constexpr const char* variable = "VALNOR_DEATH_TEST_FOLDER";
  std::optional<testing::Temporary_folder> folder_;
  std::optional<testing::Environment_scope> scope_;
  fs::path path_;
};

// The fatal path: the log line names the event, the box is shown and answered, and the
// program ends with exit code 1. The child of the death test runs the test anew in a fresh
// process, so nothing may stand between the test's start and the death.
void expect_fatal_end(void (*fail)(const fs::path&), const std::string& dispatcher_line,
                      const std::string& description) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Death_test_folder folder;
  const fs::path log = folder / "talvero.log";
  EXPECT_EXIT(fail(log), ::testing::ExitedWithCode(1),
              "boks: Ups\\.\\.\\. Intern fejl! - Talvero lukkes\\|Vi beklager!.*Fejlbeskrivelse:\n" + description);
  const std::string logged = testing::read_file(log);
  EXPECT_NE(logged.find("[fatal--]"), std::string::npos) << logged;
  EXPECT_NE(logged.find(dispatcher_line), std::string::npos) << logged;
  EXPECT_NE(logged.find("Internal error: " + description), std::string::npos) << logged;
}

TEST(internal_error_box_death_test, an_exception_in_an_event_handler_ends_the_program_after_the_box) {
  expect_fatal_end(fail_in_a_key_handler, "dispatcher: x, event was FL_KEYDOWN(8)",
                   "Fejl detekteret i my_dispatcher: x");
}

TEST(internal_error_box_death_test, an_exception_in_a_deferred_call_ends_the_program_after_the_box) {
  expect_fatal_end(fail_in_a_deferred_call, "dispatcher, timeout_handler: y",
                   "Fejl detekteret i dispatcher timeout_handler: y");
}

using Internal_error_box_test = testing::Gui_test;

TEST_F(Internal_error_box_test, a_continued_internal_error_is_shown_once_per_run) {
  const testing::Log_capture log;
  const testing::Modal_answers answer = testing::answer_modal_with("OK (Enter)");
  report_internal_error_and_continue("kladdebilag mangler");
  ASSERT_TRUE(answer.answered());
  EXPECT_EQ(answer.title(), "Ups... Intern fejl!");
  EXPECT_EQ(answer.texts().front(),
            "Vi beklager!\n\nDu er blevet offer for en håndkodet, intern fejl i Talvero\n\nKontakt meget gerne - på "
            "forhånd tak!\nTalvero vil prøve at rette op på problemet og fortsætte - men der kan være problemer "
            "forbundet hermed.\n\nFejlbeskrivelse:\nkladdebilag mangler");

  // The second shows nothing and logs nothing; nothing would answer a box now.
  report_internal_error_and_continue("igen");
  const std::string logged = log.text();
  EXPECT_NE(logged.find("Internal error: kladdebilag mangler"), std::string::npos);
  EXPECT_EQ(logged.find("igen"), std::string::npos);
}

TEST_F(Internal_error_box_test, the_text_takes_the_room_when_the_box_grows) {
  Modal_scope scope;
  Error_dialogue box(fatal_error_title, "Vi beklager!\n\nFejlbeskrivelse:\nFejl detekteret i my_dispatcher: x");
  testing::show_and_wait(box);
  testing::save_screenshot(box, "internal_error_box");
  Fl_Widget* text = box.child(1);
  Fl_Button* ok = testing::find_button(box, "OK (Enter)");
  ASSERT_NE(ok, nullptr);
  const int text_h = text->h(), ok_w = ok->w();
  box.size(box.w() + 100, box.h() + 100);
  EXPECT_EQ(text->h(), text_h + 100);
  EXPECT_EQ(ok->w(), ok_w);
  testing::press_key(box, FL_Enter);
  EXPECT_FALSE(box.shown());
}

TEST(event_name_test, names_fltks_events_and_any_other_number) {
  EXPECT_STREQ(event_name(FL_KEYDOWN), "FL_KEYDOWN");
  EXPECT_STREQ(event_name(0), "FL_NO_EVENT");
  EXPECT_STREQ(event_name(30), "FL_EVENT_30");
  EXPECT_STREQ(event_name(31), "FL_EVENT_OUT_OF_RANGE");
  EXPECT_STREQ(event_name(-1), "FL_EVENT_OUT_OF_RANGE");
}

TEST(typed_text_test, private_use_characters_are_recognised) {
  EXPECT_TRUE(contains_private_use_character("\xEF\x9C\x80"));  // U+F700
  EXPECT_TRUE(contains_private_use_character("a\xEE\x80\x80"));  // U+E000
  EXPECT_FALSE(contains_private_use_character("æøå"));
  EXPECT_TRUE(contains_private_use_character("\xEF\xA3\xBF"));  // U+F8FF, the last
  EXPECT_FALSE(contains_private_use_character("\xEF\xA4\x80"));  // U+F900, just after
}

}  // namespace
}  // namespace valnor
