#pragma once
// The information, error and question boxes. All three go through one replaceable function,
// so tests can answer them without a window; the default shows a Choice_dialogue modally.

#include "ui_toolkit/dialogues/choice_dialogue.h"

#include <exception>
#include <functional>
#include <string>

namespace valnor {

// Answers 1, 2 or 3 for the button chosen, 0 when the box was closed otherwise (Escape, the
// close box, the time-out).
using Message_box_function = std::function<int(const Message_box& box)>;

// The real box: a Choice_dialogue run modally on the user-interface thread.
int run_choice_dialogue(const Message_box& box);

// Installs the function the boxes below go through and returns the one it replaces, so a
// test can put it back. An empty function installs run_choice_dialogue again.
Message_box_function replace_message_box(Message_box_function function);

// Icon "i", one button "OK". A time-out of 0 or less means none.
void show_information(const std::string& title, const std::string& message, double timeout_seconds = -1.0);

// Icon "!" in red, one button "Luk". A handler's error box names the failed operation in the
// title and puts a lead-in before the exception's message.
void show_error(const std::string& title, const std::string& message, double timeout_seconds = -1.0);

// The error box for a caught exception: under the title the lead-in, if any ("Fejl ved …:\n"),
// then its message, no time-out. A failure of the standard library's file system or of a
// system call is told in Danish, with its file and reason, never in the system's English.
void show_exception_error(const std::string& title, const std::exception& error, const std::string& lead_in = {});

// The program's own short boxes, titled "Talvero": an error without a time-out, and
// information with one (-1.0 for none).
void show_program_error(const std::string& message);
void show_program_information(const std::string& message, double timeout_seconds = -1.0);

// Titled "Talvero", icon "?". Button 1 answers Enter; an empty caption means no such button.
// Returns the button's number, 0 when the box was closed otherwise.
int ask_question(const std::string& message, const std::string& button1, const std::string& button2 = {},
                 const std::string& button3 = {}, double timeout_seconds = -1.0);

}  // namespace valnor
