/*
 * Tests the program's message boxes in a live FLTK session: questions answered by key or by
 * button, the placement and focus of up to three buttons, information and error boxes, boxes that
 * close on a time-out, long messages that scroll, layout at several text sizes, and the
 * replaceable box function. Most tests answer the modal window from a Modal_answers callback that
 * runs while the box is shown, then check what it recorded. Others swap in a function with
 * replace_message_box and put the previous one back before asserting, so an early ASSERT return
 * cannot leave the swap in place.
 */
#include "ui_toolkit/dialogues/message_boxes.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "printing/cups_connection.h"
#include "ui_toolkit/dialogues/measure_text.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>
#include <FL/Fl_Text_Display.H>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace valnor {
namespace {

using Message_boxes_test = testing::Gui_test;

TEST_F(Message_boxes_test, ask_question_answers_zero_on_escape_and_one_on_enter) {
  struct Case {
    int key;
    int answer;
  };
  // Enter picks button 1, the focused one, while Escape answers 0, the same as no button at all.
  const Case cases[] = {{FL_Escape, 0}, {FL_Enter, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const testing::Modal_answers answer = testing::answer_modal_with_key(c.key);
    EXPECT_EQ(ask_question("Skal filen slettes?", "Nej, fortryd", "Sle&t"), c.answer);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Talvero");
  }
}

TEST_F(Message_boxes_test, a_button_answers_its_number) {
  for (const char* label : {"Ja", "Nej", "Måske"}) {
    SCOPED_TRACE(label);
    const testing::Modal_answers answer = testing::answer_modal_with(label);
    // Buttons answer their 1-based place in the argument list, so "Måske", passed third, answers
    // 3.
    const int expected = std::string(label) == "Ja" ? 1 : std::string(label) == "Nej" ? 2 : 3;
    EXPECT_EQ(ask_question("Vil du fortsætte?", "Ja", "Nej", "Måske"), expected);
  }
}

// Button 1 stands rightmost and has the focus; the row reads button 3, 2, 1.
TEST_F(Message_boxes_test, the_buttons_are_laid_out_three_two_one_from_the_left) {
  // The final -1.0 is timeout_seconds; ask_question passes the same value when it is given no
  // time-out.
  const Message_box box{"Talvero",
                        "Filen \"/tmp/rapport.csv\" findes allerede\nSkal den eksisterende fil slettes?",
                        {"Nej, fortryd", "Sle&t", "Vis filen"},
                        "?",
                        ui_style().information_icon_colours,
                        -1.0};
  Modal_scope scope;
  int result = -1;
  // The dialogue writes its answer through the pointer and sets it to 0 on construction, so a box
  // closed without a click reads as 0.
  Choice_dialogue dialogue(box, &result);
  EXPECT_EQ(result, 0);
  Fl_Button* one = testing::find_button(dialogue, "Nej, fortryd");
  Fl_Button* two = testing::find_button(dialogue, "Sle&t");
  Fl_Button* three = testing::find_button(dialogue, "Vis filen");
  ASSERT_TRUE(one && two && three);
  // The buttons run in reverse order: three ends left of two, two ends left of one, and one stays
  // inside the right margin.
  EXPECT_LT(three->x() + three->w(), two->x());
  EXPECT_LT(two->x() + two->w(), one->x());
  EXPECT_LE(one->x() + one->w(), dialogue.w() - ui_style().margin_x);
  testing::show_and_wait(dialogue);
  EXPECT_EQ(Fl::focus(), one);
  testing::save_screenshot(dialogue, "ask_question");
  // Clicking the second button stores 2 and hides the dialogue.
  testing::click(*two);
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(dialogue.shown());
}

TEST_F(Message_boxes_test, information_and_error_boxes_show_their_icon_text_and_button) {
  struct Case {
    std::function<void()> show;
    const char* title;
    const char* icon;
    const char* button;
    const char* screenshot;
  };
  const Case cases[] = {
      {[] { show_information("Sikkerhedskopi", "Sikkerhedskopiering er udført"); }, "Sikkerhedskopi", "i", "OK",
       "show_information"},
      {[] { show_error("Bogføring", "Fejl ved bogføring af kassekladde:\nKontoen 1010 findes ikke"); }, "Bogføring",
       "!", "Luk", "show_error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The callback gets the shown window, so the screenshot is taken before the click closes it.
    const testing::Modal_answers answer([&](Fl_Window& window) {
      testing::save_screenshot(window, c.screenshot);
      testing::click(*testing::find_button(window, c.button));
    });
    c.show();
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), c.title);
    // The first text is the icon glyph and the last is the button caption; the message lies
    // between them.
    ASSERT_GE(answer.texts().size(), 3u);
    EXPECT_EQ(answer.texts()[0], c.icon);
    EXPECT_EQ(answer.texts().back(), c.button);
  }
}

TEST_F(Message_boxes_test, a_box_with_a_time_out_closes_itself) {
  // With 0.2 seconds and no Modal_answers, each box must close itself for the test to go on;
  // ask_question then answers 0, as if Escape were pressed.
  show_information("Besked", "Lukker om lidt", 0.2);
  EXPECT_EQ(ask_question("Lukker om lidt", "OK", "", "", 0.2), 0);
}

// Twenty lines do not fit a label; they scroll in a text display of the reference size.
TEST_F(Message_boxes_test, a_long_message_scrolls_in_a_text_display) {
  std::string message;
  // Each of the 20 lines ends in a line break, so the shown text must keep the final one too.
  for (int line = 1; line <= 20; ++line) message += "Linje " + std::to_string(line) + "\n";
  int display_w = 0, display_h = 0;
  std::string shown;
  const testing::Modal_answers answer([&](Fl_Window& window) {
    for (int i = 0; i < window.children(); ++i)
      if (auto* display = dynamic_cast<Fl_Text_Display*>(window.child(i))) {
        display_w = display->w();
        display_h = display->h();
        // buffer()->text() returns a copy on the heap, which the caller frees after copying it
        // into a string.
        char* text = display->buffer()->text();
        shown = text;
        free(text);
      }
    testing::save_screenshot(window, "long_message");
    testing::press_key(window, FL_Enter);
  });
  show_information("Mange linjer", message);
  // The display is sized from a fixed text of 57 'm' characters and 14 line breaks, not from the
  // message, so the 20 lines overflow it and scroll.
  const Text_size reference = measure_text(std::string(57, 'm') + std::string(14, '\n'));
  EXPECT_EQ(display_w, reference.w);
  EXPECT_EQ(display_h, reference.h);
  EXPECT_EQ(shown, message);
}

// The longest error texts a bookkeeper meets at the daybook and the printer, at each text
// size: the box stays on the screen with its text and button whole.
TEST_F(Message_boxes_test, long_error_texts_are_readable_at_every_text_size) {
  const std::string messages[] = {
      "Fejl ved postering af kassekladde:\nKassekladde linje 1: \"99999999999999\" er ikke et gyldigt beløb - et "
      "beløb kan højst være 10.000.000.000.000,00 kr. og mindst -10.000.000.000.000,00 kr.",
      no_print_service_error().what(),
      printout_waiting_error("Printeren på kontoret", "Printeren er slukket").what(),
  };
  // The normal style is saved so that each zoom rescales from it; without set_ui_style(normal)
  // after each pass, the zooms would compound.
  const Ui_style normal = ui_style();
  for (const double zoom : {0.8, 1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    rescale_ui_style(ui_style(), zoom);
    int shown = 0;
    for (const std::string& message : messages) {
      SCOPED_TRACE(message);
      const testing::Modal_answers answer([&](Fl_Window& window) {
        testing::expect_readable_layout(window);
        // Names carry the zoom times ten and a running count, e.g. "error_box_10_2" for the second
        // message at zoom 1.0.
        testing::save_screenshot(window, "error_box_" + std::to_string(static_cast<int>(zoom * 10)) + "_" +
                                             std::to_string(++shown));
        testing::press_key(window, FL_Enter);
      });
      show_error("Fejl", message);
      EXPECT_TRUE(answer.answered());
    }
    set_ui_style(normal);
  }
}

TEST_F(Message_boxes_test, a_replaced_box_is_answered_without_a_window) {
  Message_box asked;
  // The replacement records the box and answers 2 without opening a window.
  const Message_box_function previous = replace_message_box([&](const Message_box& box) {
    asked = box;
    return 2;
  });
  EXPECT_EQ(ask_question("Slet?", "Nej", "Ja"), 2);
  replace_message_box(previous);
  EXPECT_EQ(asked.title, "Talvero");
  EXPECT_EQ(asked.icon, "?");
  EXPECT_EQ(asked.buttons[1], "Ja");
  EXPECT_EQ(asked.timeout_seconds, -1.0);
}

TEST_F(Message_boxes_test, the_programs_own_boxes_are_titled_talvero) {
  std::vector<Message_box> shown;
  const Message_box_function previous = replace_message_box([&](const Message_box& box) {
    shown.push_back(box);
    return 1;
  });
  show_program_error("Noget gik galt");
  show_program_information("Gemt", 3.0);
  // runtime_error("") has an empty what(), and the box must still keep the caller's title.
  show_exception_error("Fejl ved import", std::runtime_error(""));
  replace_message_box(previous);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, "Talvero");
  EXPECT_EQ(shown[0].icon, "!");
  EXPECT_EQ(shown[0].buttons[0], "Luk");
  EXPECT_EQ(shown[0].timeout_seconds, -1.0);
  EXPECT_EQ(shown[1].title, "Talvero");
  EXPECT_EQ(shown[1].icon, "i");
  EXPECT_EQ(shown[1].message, "Gemt");
  EXPECT_EQ(shown[1].timeout_seconds, 3.0);
  // An exception without a message shows an empty text under the title.
  EXPECT_EQ(shown[2].title, "Fejl ved import");
  EXPECT_EQ(shown[2].message, "");
  EXPECT_EQ(shown[2].icon, "!");
}

// A caught failure of the standard library is told in Danish, naming its file, after the
// handler's lead-in; the program's own failures keep their words.
TEST_F(Message_boxes_test, an_exceptions_box_tells_a_file_system_failure_in_danish_after_the_lead_in) {
  std::vector<Message_box> shown;
  const Message_box_function previous = replace_message_box([&](const Message_box& box) {
    shown.push_back(box);
    return 1;
  });
  // A permission failure while listing a folder; the lead-in passed as the third argument comes
  // before the Danish text that names the path.
  const std::filesystem::filesystem_error listing("directory iterator cannot open directory", "/data/1/bilag",
                                                  std::make_error_code(std::errc::permission_denied));
  show_exception_error("Fejl ved udskrift", listing, "Fejl ved udskrift af bilag:\n");
  // Without a lead-in, an exception of the program's own is shown with its what() text unchanged.
  show_exception_error("Fejl ved udskrift", std::runtime_error("Printeren svarer ikke"));
  replace_message_box(previous);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Fejl ved udskrift");
  EXPECT_EQ(shown[0].message, "Fejl ved udskrift af bilag:\nFejl ved filen eller mappen \"/data/1/bilag\"\n"
                              "Der er ikke adgang til at se, hvad mappen indeholder.");
  EXPECT_EQ(shown[0].buttons[0], "Luk");
  EXPECT_EQ(shown[1].message, "Printeren svarer ikke");
}

TEST_F(Message_boxes_test, measure_text_counts_lines_and_adds_room) {
  const Ui_style& style = ui_style();
  // measure_text adds room, two digit widths, to every width, so even "" measures room wide and 0
  // high.
  const int room = digit_width(style, 2);
  EXPECT_EQ(measure_text(""), (Text_size{room, 0}));
  // A trailing line break adds no line, while each further line adds text_height: three lines
  // measure one line plus 2 * text_height.
  EXPECT_EQ(measure_text("abc\n"), measure_text("abc"));
  EXPECT_EQ(measure_text("abc\ndef\nghi").h, measure_text("abc").h + 2 * style.text_height);
  // A text that starts with a line break still has its second line below the first.
  EXPECT_EQ(measure_text("\nabc").h, measure_text("abc\ndef").h);
  // The width is that of the widest line, not of the first line.
  EXPECT_EQ(measure_text("abc\nlang linje").w, measure_text("lang linje").w);
  EXPECT_GT(measure_text("abc").w, room);
}

}  // namespace
}  // namespace valnor
