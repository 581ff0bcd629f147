#include "talvero_gui/shell/background_task.h"

#include "core/checks.h"
#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "support/expect_error.h"
#include "talvero_engine/data_folder/user_cancel.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/shell/wait_with_indicator.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace valnor {
namespace {

using testing::find_button;
using testing::press_key;

class Background_task_test : public testing::Gui_test {
protected:
  void SetUp() override {
    Gui_test::SetUp();
    // As start-up does: the completion wakes the event loop through FLTK's lock.
    static const bool locked = Fl::lock() == 0;
    ASSERT_TRUE(locked);
  }
};

// The worker's side of a test: it waits for what the user-interface thread lets happen. The
// bound only ends a test that would otherwise hang.
void wait_for(const std::atomic<bool>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition && std::chrono::steady_clock::now() < end) std::this_thread::yield();
}

using testing::clicking;

bool shows(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// However the operation ends, the wait ends: the completion runs when the operation has
// ended, also for one that throws before it calls the completion or never calls it.
TEST_F(Background_task_test, every_end_of_the_work_ends_the_wait_and_its_error_reaches_the_caller) {
  struct Case {
    const char* description;
    Task_operation operation;
    const char* error;  // null: it returns
  };
  const Case cases[] = {
      {"completion, then an error",
       [](const std::atomic<bool>*, const std::function<void()>& completion) {
         completion();
         throw std::runtime_error("Fejl ved skrivning af sikkerhedskopi: disken er fuld");
       },
       "Fejl ved skrivning af sikkerhedskopi: disken er fuld"},
      {"an error before the completion",
       [](const std::atomic<bool>*, const std::function<void()>&) { throw std::runtime_error("ugyldigt arkiv"); },
       "ugyldigt arkiv"},
      {"the completion twice", [](const std::atomic<bool>*, const std::function<void()>& completion) {
         completion();
         completion();
       },
       nullptr},
      {"no completion at all", [](const std::atomic<bool>*, const std::function<void()>&) {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    if (c.error)
      testing::expect_runtime_error([&] { run_background_task(c.operation, system_backup_wait); }, c.error);
    else
      EXPECT_NO_THROW(run_background_task(c.operation, system_backup_wait));
    EXPECT_EQ(Fl::modal(), nullptr);
  }
}

// The backup's indicator has no message of its own: its moving line is all that tells the user
// the work goes on, so it must be drawn whole at every text size. It closes once the work is done.
TEST_F(Background_task_test, the_indicator_shows_its_moving_line_at_every_text_size_until_the_work_is_done) {
  for (const double zoom : {0.8, 0.9, 1.0, 1.2, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    std::atomic<bool> release{false};
    testing::Modal_answers user({{"Sikkerhedskopiering udføres", [&](Fl_Window& window) {
                                    testing::expect_readable_layout(window);
                                    Fl_Box* line = nullptr;
                                    for (int i = 0; i < window.children(); ++i)
                                      if (auto* box = dynamic_cast<Fl_Box*>(window.child(i));
                                          box && box->label() && std::string(box->label()).ends_with("Vent"))
                                        line = box;
                                    ASSERT_NE(line, nullptr);
                                    const testing::Pixels drawn = testing::read_pixels(*line);
                                    bool dark = false;
                                    for (int y = 0; y < drawn.h; ++y)
                                      for (int x = 0; x < drawn.w; ++x) {
                                        const Rgb pixel = drawn.at(x, y);
                                        dark = dark || pixel.r + pixel.g + pixel.b < 200;
                                      }
                                    EXPECT_TRUE(dark) << "the line is not drawn";
                                    testing::save_screenshot(window, "sikkerhedskopiering_vent_" +
                                                                         std::to_string(static_cast<int>(zoom * 10)));
                                    release = true;
                                  }}});
    run_background_task(
        [&](const std::atomic<bool>*, const std::function<void()>& completion) {
          wait_for(release);
          completion();
        },
        book_backup_wait);
    EXPECT_EQ(user.windows_answered(), 1u);
    EXPECT_TRUE(shows(user.all_texts().front(), "Afbryd (Esc)"));
    EXPECT_EQ(Fl::modal(), nullptr);
  }
}

TEST_F(Background_task_test, a_task_done_before_the_wait_shows_no_indicator) {
  Background_task task([](const std::atomic<bool>*, const std::function<void()>& completion) { completion(); });
  ASSERT_TRUE(testing::run_until([&] { return task.done(); }));
  testing::Modal_answers never = testing::answer_modal_with("Afbryd (Esc)");
  wait_with_indicator(task.done_flag(), "Sikkerhedskopiering udføres", true);
  testing::run_until([] { return false; }, 0.1);
  EXPECT_FALSE(never.answered());
  task.finish();
}

// The book backup asks before it stops; "Nej (Esc)" lets it go on.
TEST_F(Background_task_test, the_book_backup_stops_only_when_the_user_confirms) {
  // After "Nej (Esc)" the indicator comes back; before the user closes it again, the work
  // looks at its stop flag.
  std::atomic<bool> shown_again{false};
  std::atomic<bool> looked{false};
  std::atomic<bool> stopped_after_no{false};
  testing::Modal_answers user({{"Sikkerhedskopiering udføres", clicking("Afbryd (Esc)")},
                     {"Talvero", clicking("Nej (Esc)")},
                     {"Sikkerhedskopiering udføres",
                      [&](Fl_Window& window) {
                        shown_again = true;
                        wait_for(looked);
                        clicking("Afbryd (Esc)")(window);
                      }},
                     {"Talvero", clicking("&Ja")}});
  testing::expect_error<user_cancel>(
      [&] {
        run_background_task(
            [&](const std::atomic<bool>* stop, const std::function<void()>&) {
              wait_for(shown_again);
              stopped_after_no = stop->load();
              looked = true;
              wait_for(*stop);
              throw_if_stopped(stop);
            },
            book_backup_wait);
      },
      "afbrudt af bruger");
  EXPECT_EQ(user.windows_answered(), 4u);
  EXPECT_FALSE(stopped_after_no);
  EXPECT_TRUE(shows(user.all_texts()[1], "Afbryd sikkerhedskopiering?"));
}

// The system backup and the automatic backup stop at once, and show a box without a button
// until the work has ended.
TEST_F(Background_task_test, a_stopped_backup_shows_that_it_is_stopping_until_it_has_ended) {
  for (const Task_wait* wait : {&system_backup_wait, &automatic_backup_wait}) {
    SCOPED_TRACE(wait->title);
    std::atomic<bool> release{false};
    bool escape_ignored = false;
    testing::Modal_answers user({{wait->title, clicking("Afbryd (Esc)")},
                       {wait->stopping_title, [&](Fl_Window& window) {
                          EXPECT_EQ(find_button(window, "Afbryd (Esc)"), nullptr);
                          press_key(window, FL_Escape);
                          escape_ignored = window.shown();
                          release = true;
                        }}});
    testing::expect_error<user_cancel>(
        [&] {
          run_background_task(
              [&](const std::atomic<bool>* stop, const std::function<void()>&) {
                wait_for(*stop);
                wait_for(release);
                throw_if_stopped(stop);
              },
              *wait);
        },
        "afbrudt af bruger");
    EXPECT_EQ(user.windows_answered(), 2u);
    EXPECT_TRUE(escape_ignored);
  }
}

// A task that ended while the user closed the indicator has ended: no question, no stop.
TEST_F(Background_task_test, closing_the_indicator_as_the_work_ends_asks_nothing) {
  std::atomic<bool> release{false};
  std::atomic<bool> completed{false};
  testing::Modal_answers user({{"Sikkerhedskopiering udføres",
                      [&](Fl_Window& window) {
                        release = true;
                        wait_for(completed);
                        clicking("Afbryd (Esc)")(window);
                      }},
                     {"Talvero", clicking("&Ja")}});
  EXPECT_NO_THROW(run_background_task(
      [&](const std::atomic<bool>* stop, const std::function<void()>& completion) {
        wait_for(release);
        completion();
        completed = true;
        throw_if_stopped(stop);
      },
      book_backup_wait));
  EXPECT_EQ(user.windows_answered(), 1u);
}

// A broken contract on the worker thread must not open a box off the user-interface thread:
// the program logs it, writes it to stderr and ends.
TEST_F(Background_task_test, an_internal_error_on_the_worker_ends_the_program_without_a_box) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_background_task(
                  [](const std::atomic<bool>*, const std::function<void()>&) {
                    check_precondition(false, "backup_book", "owner.holds_lock()");
                  },
                  book_backup_wait),
              ::testing::ExitedWithCode(1), "Intern fejl: Fejl detekteret i backup_book: indgangsbetingelse ikke opfyldt");
}

}  // namespace
}  // namespace valnor
