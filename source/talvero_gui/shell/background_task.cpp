#include "talvero_gui/shell/background_task.h"

#include "talvero_gui/shell/wait_with_indicator.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <FL/Fl.H>

namespace valnor {

namespace {

// The question's buttons: "Nej (Esc)" is button 1, with the focus.
constexpr int yes_answer = 2;

}  // namespace

Background_task::Background_task(Task_operation operation) {
  std::packaged_task<void()> task([this, operation = std::move(operation)] {
    // Runs when the operation has returned or thrown, before the future takes the result:
    // the user-interface thread then finds the task done and joins it.
    struct Completion_guard {
      Background_task* task;
      ~Completion_guard() { task->complete(); }
    } guard{this};
    operation(&stop_, [this] { complete(); });
  });
  result_ = task.get_future();
  worker_ = std::thread(std::move(task));
}

Background_task::~Background_task() {
  if (!worker_.joinable()) return;
  ask_stop();
  worker_.join();
}

void Background_task::complete() noexcept {
  if (done_.exchange(true)) return;
  Fl::awake(static_cast<void*>(nullptr));
}

void Background_task::finish() {
  worker_.join();
  result_.get();
}

void run_background_task(Task_operation operation, const Task_wait& wait) {
  Background_task task(std::move(operation));
  while (!task.done() && !task.stop_asked()) {
    wait_with_indicator(task.done_flag(), wait.title, true);
    // A task that ended while the user closed the indicator has ended: nothing to ask.
    if (task.done()) break;
    if (wait.stop_question.empty() || ask_question(wait.stop_question, "Nej (Esc)", "&Ja") == yes_answer)
      task.ask_stop();
  }
  if (!wait.stopping_title.empty())
    while (!task.done()) wait_with_indicator(task.done_flag(), wait.stopping_title, false);
  task.finish();
}

}  // namespace valnor
