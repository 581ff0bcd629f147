/*
 * Sends every information, error and question box through one function held in a function-local
 * static. That function starts as run_choice_dialogue and is swapped by replace_message_box. Each
 * show_ and ask_ function builds a Message_box with captions, an icon letter, icon colours and a
 * time-out, then calls whatever function is installed. The real one logs the box and runs it
 * modally.
 */
#include "ui_toolkit/dialogues/message_boxes.h"

#include "core/logging.h"
#include "platform/file_error_reason.h"
#include "ui_toolkit/windows/modal_run.h"

#include <utility>

namespace valnor {

namespace {

// The static is set on first use, so the default is in place before any box is asked for, whatever
// order other files start up in.
Message_box_function& current_message_box() {
  static Message_box_function function = run_choice_dialogue;
  return function;
}

}  // namespace

int run_choice_dialogue(const Message_box& box) {
  // What the user was told, in the user's words, for whoever reads the log afterwards.
  logging::log_debug() << "message box \"" << box.title << "\": " << box.message;
  int answer = 0;
  Modal_scope scope;
  // answer stays 0 unless the dialogue stores a button number through the pointer it is given, so
  // closing it any other way returns 0.
  Choice_dialogue dialogue(box, &answer);
  run_modal(dialogue);
  return answer;
}

Message_box_function replace_message_box(Message_box_function function) {
  if (!function) function = run_choice_dialogue;
  return std::exchange(current_message_box(), std::move(function));
}

void show_information(const std::string& title, const std::string& message, double timeout_seconds) {
  const Ui_style& style = ui_style();
  // Only the first caption is filled. The two empty ones give no further buttons.
  current_message_box()({title, message, {"OK", "", ""}, "i", style.information_icon_colours, timeout_seconds});
}

void show_error(const std::string& title, const std::string& message, double timeout_seconds) {
  const Ui_style& style = ui_style();
  current_message_box()({title, message, {"Luk", "", ""}, "!", style.error_icon_colours, timeout_seconds});
}

void show_exception_error(const std::string& title, const std::exception& error, const std::string& lead_in) {
  show_error(title, lead_in + platform::failure_text(error));
}

void show_program_error(const std::string& message) { show_error("Talvero", message); }

void show_program_information(const std::string& message, double timeout_seconds) {
  show_information("Talvero", message, timeout_seconds);
}

int ask_question(const std::string& message, const std::string& button1, const std::string& button2,
                 const std::string& button3, double timeout_seconds) {
  const Ui_style& style = ui_style();
  return current_message_box()(
      {"Talvero", message, {button1, button2, button3}, "?", style.information_icon_colours, timeout_seconds});
}

}  // namespace valnor
