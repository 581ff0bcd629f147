#pragma once
// Long work — a book backup, a system backup, the automatic backup at shut-down — on a worker
// thread of its own, while the user-interface thread keeps a wait indicator on screen and the
// user may ask the work to stop.
//
// The operation gets a stop flag and a completion function. It tests the flag at its check
// points and then ends with user_cancel; it touches no widget. The completion function sets
// the task's done flag and wakes the user-interface thread (Fl::awake), which therefore must
// have taken FLTK's lock once at start-up. The operation's exception travels through the
// task's future to the command that started it.

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace valnor {

using Task_operation =
    std::function<void(const std::atomic<bool>* stop_flag, const std::function<void()>& completion)>;

class Background_task {
public:
  // Starts the operation on a worker thread. The completion runs once when the operation
  // ends, however it ends: a task whose operation throws before calling it, or never calls
  // it, is still seen to end. A thread that cannot be started throws std::system_error.
  explicit Background_task(Task_operation operation);
  // A task still running is asked to stop and waited for, so the worker never outlives what
  // the caller bound into the operation.
  ~Background_task();
  Background_task(const Background_task&) = delete;
  Background_task& operator=(const Background_task&) = delete;

  const std::atomic<bool>& done_flag() const { return done_; }
  bool done() const { return done_; }
  bool stop_asked() const { return stop_; }
  // User-interface thread only.
  void ask_stop() { stop_.exchange(true); }

  // Waits for the worker's end and hands on the operation's result: returns, or rethrows its
  // exception. Called once.
  void finish();

private:
  void complete() noexcept;

  std::atomic<bool> done_{false};
  std::atomic<bool> stop_{false};
  std::future<void> result_;
  std::thread worker_;
};

// What the user sees while a task runs, and what closing the wait indicator does.
struct Task_wait {
  // The title of the cancellable indicator.
  std::string title;
  // When not empty, closing the indicator asks this question, and the task is stopped only
  // when the answer is "&Ja"; otherwise closing it stops the task at once.
  std::string stop_question;
  // When not empty, the indicator without a button that is shown after a stop until the task
  // has ended; otherwise the end is awaited with nothing on screen.
  std::string stopping_title;
};

inline const Task_wait book_backup_wait{"Sikkerhedskopiering udføres", "Afbryd sikkerhedskopiering?", ""};
inline const Task_wait system_backup_wait{"Systemsikkerhedskopiering udføres", "", "Operationen afbrydes"};
inline const Task_wait automatic_backup_wait{"Sikkerhedskopiering af ændrede regnskaber", "",
                                             "Sikkerhedskopiering afbrydes\n(kan tage lidt tid)"};

// The whole protocol on the user-interface thread: starts the task, waits behind the
// indicator as the wait says, then joins the worker. Returns when the operation returned and
// rethrows its exception otherwise: user_cancel after a stop, or any error of the work.
void run_background_task(Task_operation operation, const Task_wait& wait);

}  // namespace valnor
