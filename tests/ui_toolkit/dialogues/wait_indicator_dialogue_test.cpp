/*
 * Tests the wait indicator. The message is shown with an animation frame from
 * wait_animation_frames on a new line after it, and frame() advances as the event loop runs,
 * wrapping back to 0 after the last frame. The frame text is written into the text display when
 * the message is too long for a label. Only a cancellable indicator has an "Afbryd (Esc)" button
 * and closes on Escape, Enter or that button.
 */
#include "ui_toolkit/dialogues/wait_indicator_dialogue.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>

#include <string>

namespace valnor {
namespace {

using Wait_indicator_test = testing::Gui_test;

// The message, after the icon: the animation writes there.
std::string message_shown(Fl_Window& window) { return testing::shown_texts(window).at(1); }

TEST_F(Wait_indicator_test, the_animation_steps_through_its_frames_and_begins_again) {
  Modal_scope scope;
  Wait_indicator_dialogue indicator("Sikkerhedskopi", "Kopierer regnskabet", false);
  testing::show_and_wait(indicator);
  // At start frame 0 is shown.
  EXPECT_EQ(message_shown(indicator), "Kopierer regnskabet\n.....Vent");
  testing::save_screenshot(indicator, "wait_indicator");
  const std::size_t frames = wait_animation_frames.size();
  // Steps run from 1 to the frame count, and step % frames visits 1, 2, and so on, then 0; with
  // four frames that is 1, 2, 3, 0, so the last step checks the wrap to the start.
  for (std::size_t step = 1; step <= frames; ++step) {
    // run_until keeps the event loop running until the timer has moved the animation to the
    // expected frame.
    ASSERT_TRUE(testing::run_until([&] { return indicator.frame() == static_cast<int>(step % frames); }));
    EXPECT_EQ(message_shown(indicator),
              std::string("Kopierer regnskabet\n") + wait_animation_frames[step % frames]);
  }
  indicator.hide();
}

TEST_F(Wait_indicator_test, only_a_cancellable_indicator_ends_on_escape_enter_or_its_button) {
  struct Case {
    bool cancellable;
    int key;  // 0: the button
    bool hides;
  };
  // A non-cancellable indicator has no button, so it has no button case.
  const Case cases[] = {
      {true, FL_Escape, true},
      {true, FL_Enter, true},
      {true, 0, true},
      {false, FL_Escape, false},
      {false, FL_Enter, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cancellable) + " " + std::to_string(c.key));
    Modal_scope scope;
    Wait_indicator_dialogue indicator("Vent", "Arbejder", c.cancellable);
    testing::show_and_wait(indicator);
    // The button exists exactly when the indicator is cancellable.
    EXPECT_EQ(testing::find_button(indicator, "Afbryd (Esc)") != nullptr, c.cancellable);
    if (c.key != 0)
      testing::press_key(indicator, c.key);
    else
      testing::click(*testing::find_button(indicator, "Afbryd (Esc)"));
    EXPECT_EQ(indicator.shown(), !c.hides);
    if (!c.cancellable) testing::save_screenshot(indicator, "wait_indicator_not_cancellable");
    indicator.hide();
  }
}

// A message too large for a label lives in the text display; the animation must write there
// and never into a label that was not made.
TEST_F(Wait_indicator_test, a_long_message_is_animated_in_its_text_display) {
  std::string message;
  // Twenty lines of the form "Bog n\n" make a message too large for a label.
  for (int line = 1; line <= 20; ++line) message += "Bog " + std::to_string(line) + "\n";
  Modal_scope scope;
  Wait_indicator_dialogue indicator("Automatisk sikkerhedskopi", message, true);
  testing::show_and_wait(indicator);
  ASSERT_TRUE(testing::run_until([&] { return indicator.frame() == 2; }));
  // The message already ends in a newline, and one more is added before the frame, so a blank line
  // separates them.
  EXPECT_EQ(message_shown(indicator), message + "\n" + wait_animation_frames[2]);
  indicator.hide();
}

}  // namespace
}  // namespace valnor
