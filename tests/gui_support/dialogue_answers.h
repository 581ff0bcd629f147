#pragma once
// Answers to the dialogues that go through a replaceable function: the message boxes and the
// file choosers, and the folder where the next PDF printout starts. Each puts back what it
// replaced when it ends.

#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dialogues/print_dialogue.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace valnor::testing {

// Keeps the message boxes instead of showing them. A box is answered with the next of the
// answers in order while there are any, else with the button the test names for its title,
// else as if it was closed with button 1 (a question's Enter).
class Shown_boxes {
public:
  Shown_boxes()
      : previous_(replace_message_box([this](const Message_box& box) {
          boxes.push_back(box);
          if (!answers_in_order.empty()) {
            const int next = answers_in_order.front();
            answers_in_order.pop_front();
            return next;
          }
          const auto answer = answers.find(box.title);
          return answer == answers.end() ? 1 : answer->second;
        })) {}
  ~Shown_boxes() { replace_message_box(previous_); }
  Shown_boxes(const Shown_boxes&) = delete;
  Shown_boxes& operator=(const Shown_boxes&) = delete;

  std::vector<std::string> titles() const {
    std::vector<std::string> titles;
    for (const Message_box& box : boxes) titles.push_back(box.title);
    return titles;
  }

  // The numbers of the buttons that answer the next boxes, whatever their titles (questions
  // are all titled "Talvero").
  std::deque<int> answers_in_order;
  // By title: the number of the button that answers the box.
  std::map<std::string, int> answers;
  std::vector<Message_box> boxes;

private:
  Message_box_function previous_;
};

// Answers the file choosers with one path, or as cancelled when the path is empty, and keeps
// the folders they were started in. What the test gives to happen while a chooser is open
// happens before it answers.
class Chosen_file {
public:
  explicit Chosen_file(std::string path, std::function<void()> while_open = {})
      : previous_(replace_file_chooser([this, path, while_open](const File_chooser_request& request) {
          start_folders.push_back(request.start_folder);
          if (while_open) while_open();
          if (path.empty()) return File_chooser_answer{File_chooser_answer::Outcome::cancelled, {}, {}};
          return File_chooser_answer{File_chooser_answer::Outcome::chosen, {path}, {}};
        })) {}
  ~Chosen_file() { replace_file_chooser(previous_); }
  Chosen_file(const Chosen_file&) = delete;
  Chosen_file& operator=(const Chosen_file&) = delete;

  std::vector<std::filesystem::path> start_folders;

private:
  File_chooser_function previous_;
};

// The folder of the last PDF printout, put back after the test.
class Pdf_folder_scope {
public:
  explicit Pdf_folder_scope(std::filesystem::path folder)
      : previous_(std::exchange(pdf_print_folder, std::move(folder))) {}
  ~Pdf_folder_scope() { pdf_print_folder = previous_; }
  Pdf_folder_scope(const Pdf_folder_scope&) = delete;
  Pdf_folder_scope& operator=(const Pdf_folder_scope&) = delete;

private:
  std::filesystem::path previous_;
};

}  // namespace valnor::testing
