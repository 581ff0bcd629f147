// The end of the program's run: the shut-down behind every way of closing the main window —
// its close box, "&Luk", and a signal of the system or the user (logout, kill, ^C) — with the
// automatic backup of the changed books and the end of the remote backup.

#include "talvero_gui/shell/talvero_main_window.h"

#include "core/function_trace.h"
#include "core/logging.h"
#include "talvero_engine/backup/shut_down_backup.h"
#include "talvero_gui/shell/background_task.h"
#include "talvero_gui/shell/command_report_box.h"
#include "talvero_gui/shell/main_window_commands.h"
#include "talvero_gui/shell/wait_with_indicator.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dialogues/print_dialogue.h"
#include "ui_toolkit/dialogues/wait_indicator_dialogue.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>

#include <exception>
#include <vector>

namespace valnor {

namespace {

// How often a shut-down asked for by a signal looks whether the windows in its way are gone.
constexpr double request_retry_seconds = 0.1;

// Closes what stands between a signal and the orderly shut-down, as the user would: a menu
// pulled down goes with Escape, every other window but the main window as its close box
// closes it, which cancels a dialogue and answers a question "no". A wait indicator stays:
// the task it waits for ends by itself, and its work is not thrown away. Answers whether
// anything was still in the way: a window, or the loop of one closed but not yet left, whose
// caller goes on with the view and the book once it has been.
bool close_windows_in_the_way(const Fl_Window& main_window) {
  bool in_the_way = open_file_chooser_count() > 0 || running_modal_loops() > 0;
  if (Fl_Window* menu = Fl::grab()) {
    Fl::e_keysym = FL_Escape;
    Fl::e_text = const_cast<char*>("\033");
    Fl::e_length = 1;
    Fl::handle(FL_KEYBOARD, menu);
    return true;
  }
  std::vector<Fl_Window*> others;
  for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
    if (window != &main_window) others.push_back(window);
  for (Fl_Window* window : others) {
    in_the_way = true;
    if (!dynamic_cast<Wait_indicator_dialogue*>(window)) window->do_callback();
  }
  return in_the_way;
}

}  // namespace

void Talvero_main_window::shut_down_on_request() {
  Function_trace trace("valnor::Talvero_main_window::shut_down_on_request");
  // A shut-down under way ends the run anyway.
  if (shutting_down_) return;
  // The typed lines go to the book at once, whatever is on screen: the windows in the way may
  // take a while to go, and a second request ends the program at once. Lines the book
  // refuses are the shut-down's to tell of, which then stays with them.
  save_shown_view(Failure::only_logged);
  shut_down_when_nothing_in_the_way();
}

void Talvero_main_window::shut_down_when_nothing_in_the_way() {
  if (shutting_down_) return;
  if (close_windows_in_the_way(*this)) {
    // The dialogues just closed return to the code that opened them first; the shut-down
    // follows once that is done and nothing is in the way any more.
    Fl::add_timeout(request_retry_seconds, timeout_trampoline, &shut_down_retry_call_);
    return;
  }
  file_close_handler();
}

void Talvero_main_window::hide() {
  Function_trace trace("valnor::Talvero_main_window::hide");
  if (shutting_down_) return;
  shutting_down_ = true;
  // Stored before anything else: so that the print dialogue starts where the user last
  // saved a PDF, also in the next run.
  user_files_.set_pdf_print_folder(pdf_print_folder);
  const bool daybook_shown = showing_ == Now_showing_type::daybook;
  // Lines the book will not take stay on screen, and the program with them, until the user
  // has made room for them or thrown them away.
  if (!leave_current_view()) {
    shutting_down_ = false;
    return;
  }
  logging::log_debug() << (daybook_shown ? "main window: daybook saved" : "main window: no daybook table");
  drop_current_book();
  // The remote backup sends its queue while the automatic backup runs.
  if (uploader_.started()) uploader_.conclude();
  back_up_changed_books();
  end_remote_backup();
  Fl::remove_timeout(timeout_trampoline, &shut_down_retry_call_);
  Window::hide();
}

void Talvero_main_window::back_up_changed_books() {
  Shut_down_backup backup(user_files_, backup_settings_, changed_books_);
  if (!backup.wanted()) return;
  try {
    run_background_task([&backup](const std::atomic<bool>* stop, const std::function<void()>& done) { backup.run(stop, done); },
                        automatic_backup_wait);
  } catch (const std::exception& error) {
    show_command_report(Shut_down_backup::failure(error));
    return;
  }
  show_command_report(backup.summary());
}

void Talvero_main_window::end_remote_backup() {
  try {
    if (uploader_.started()) {
      uploader_.conclude();
      wait_with_indicator(false, [this] { return uploader_.worker_finished(); }, "Fjernsikkerhedskopiering afsluttes",
                          "Vent et øjeblik");
      uploader_.stop();
    }
  } catch (const std::exception& error) {
    logging::log_error() << "Fjernsikkerhedskopiering:" << error.what();
    show_exception_error("Fejl ved fjernsikkerhedskopiering", error);
  }
  Fl::remove_timeout(timeout_trampoline, &command_in(commands_, Command::remote_backup_poll));
  Fl::remove_timeout(timeout_trampoline, &authority_retry_call_);
  // What the remote backup had to say while it ended.
  poll_uploader_problems();
}

}  // namespace valnor
