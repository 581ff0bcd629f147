/*
 * Tests that the short-text dialogue edits the caller's string in place. Enter stores the typed
 * text with its outer spaces trimmed, Escape leaves the old text, and either key closes the
 * window.
 */
#include "ui_toolkit/dialogues/short_text_dialogue.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>

#include <string>

namespace valnor {
namespace {

using Short_text_dialogue_test = testing::Gui_test;

TEST_F(Short_text_dialogue_test, ok_stores_the_cleaned_text_and_cancel_keeps_the_old) {
  struct Case {
    const char* typed;
    int key;
    const char* result;
  };
  // The Escape case types a different name, so an unchanged result proves that the typed text was
  // thrown away.
  const Case cases[] = {
      {"  Nyt navn  ", FL_Enter, "Nyt navn"},  // OK (Enter): the cleaned text
      {"Nyt navn", FL_Escape, "Gammelt navn"},  // Fortryd (Esc): unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string text = "Gammelt navn";
    Modal_scope scope;
    Short_text_dialogue dialogue(text, "Omdøb bilag");
    testing::show_and_wait(dialogue);
    // Typing goes to whatever has focus, so the test first checks that focus is in the dialogue's
    // window.
    ASSERT_NE(Fl::focus(), nullptr);
    EXPECT_STREQ(Fl::focus()->window()->label(), "Omdøb bilag");
    testing::save_screenshot(dialogue, "short_text_dialogue");
    testing::type_into(*Fl::focus(), c.typed);
    testing::press_key(dialogue, c.key);
    EXPECT_FALSE(dialogue.shown());
    EXPECT_EQ(text, c.result);
  }
}

}  // namespace
}  // namespace valnor
