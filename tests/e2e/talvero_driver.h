#pragma once
// The real talvero program driven as a user drives it: started on an X server of the test's
// own with a home folder of the test's own, its windows found by their titles, keys, typed
// text and clicks sent by xdotool, files dropped on it as a file manager drops them, and the
// files it leaves read back from the disk. A step that cannot be taken ends the journey at
// once with what went wrong and how the program stands: a window that never came, or a
// program that has ended, with its exit code or signal and the last lines of its log.

#include "e2e/x_file_drop.h"
#include "gui_support/private_display.h"
#include "support/started_program.h"
#include "ui_toolkit/style/ui_style.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace valnor::testing {

// Polls the condition until it holds, at most the bound, and gives true. When it never does,
// or the program a driver runs ends first, it throws std::runtime_error with the description
// and how the program stands: the test ends there, whichever helper waited.
bool wait_until(const std::function<bool()>& condition, double bound_seconds, const std::string& description);

// A user's home folder that outlives one run of the program: its data folder is the default
// one below HOME, made by the program on its first start.
class User_home {
public:
  // Nothing but a temporary folder: no data folder yet.
  User_home();

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path data_folder() const { return folder_ / ".local/share/Talvero"; }
  // The folder of a book as the index names it; empty when the index has no such book.
  std::filesystem::path book_folder(const std::string& book_name) const;
  std::filesystem::path log_file() const { return folder_ / "talvero.log"; }

private:
  Temporary_folder folder_;
};

// A test drives one program at a time: the waits end when it ends. From the first driver on, a
// failed ASSERT ends the test as a failed step does, also inside a helper, from which it would
// otherwise only return.
class Talvero_driver {
public:
  // Starts talvero with its log at debug level; the log of earlier runs is kept.
  Talvero_driver(Private_display& display, const User_home& home);
  // A program still running is stopped.
  ~Talvero_driver();
  Talvero_driver(const Talvero_driver&) = delete;
  Talvero_driver& operator=(const Talvero_driver&) = delete;

  // The window with exactly this title, waiting for it.
  unsigned long window(const std::string& title, double bound_seconds = default_bound);
  // The window whose title starts so, waiting for it.
  unsigned long window_starting(const std::string& title_start, double bound_seconds = default_bound);
  // Waits until no window has this title.
  bool wait_until_gone(const std::string& title, double bound_seconds = default_bound);
  bool has_window(const std::string& title);

  // Gives the window the keyboard, then sends the keys, one xdotool key name or chord
  // ("ctrl+n", "F10", "Tab") each.
  void keys(unsigned long window, const std::vector<std::string>& keys);
  // Gives the window the keyboard, then goes through the menus: the first key opens a menu of
  // the menu bar, each one after it picks an item of the menu opened last. Each key waits for
  // the menu before it to open, as a program slow to open a submenu would hand the next key to
  // the menu above it.
  void menu(unsigned long window, const std::vector<std::string>& keys);
  // Gives the window the keyboard, then types the text character by character.
  void type(unsigned long window, const std::string& text);
  // Clicks at a point of the window, counted from its top left corner.
  void click(unsigned long window, int x, int y);
  // Drops the files at a point of the window, as a file manager does (XDND, text/uri-list).
  void drop_files(unsigned long window, int x, int y, const std::vector<std::filesystem::path>& files);
  // Puts the text on the clipboard as another program does, sends ctrl+v to the window and
  // returns once the program has taken the text: keys sent after reach it after the paste.
  void paste(unsigned long window, const std::string& text);
  // Sends the keys with which the program copies (ctrl+k: a table whole) and gives the text
  // it put on the clipboard, as another program pasting it gets it.
  std::string copied(unsigned long window, const std::vector<std::string>& keys);
  // Selects the whole text of the field that has the keyboard (ctrl+a), once the field has
  // text, and gives it: a field the program fills after its window is on screen is waited for.
  std::string selected_all(unsigned long window);
  // The dialogue with this title, waiting for it: a modal window of the program, never the
  // main window, which can bear a box's title.
  unsigned long dialogue(const std::string& title);
  // Waits for the dialogue, sends the keys to it and waits until it has gone.
  void answer(const std::string& title, const std::vector<std::string>& keys);

  // The message the program showed in its last box with this title, as its log tells it.
  std::string last_message(const std::string& title) const;
  // How many boxes with this title the program has shown in this run.
  std::size_t message_count(const std::string& title) const;
  std::string log() const;

  // Asks the window to close as a window manager does, and waits for the program's end.
  std::optional<int> close_and_wait(unsigned long window, double bound_seconds = default_bound);
  std::optional<int> wait_for_exit(double bound_seconds = default_bound) { return program_->wait(bound_seconds); }
  std::string errors() const { return program_->errors(); }
  std::filesystem::path screenshot(unsigned long window, const std::string& name);
  // Sends the program the signal, as kill does, and returns at once.
  void send_signal(int signal_number) { program_->send_signal(signal_number); }
  bool running() { return program_->running(); }
  // How the program stands, for a failed step's message: the windows on screen, or how it
  // ended; and the last lines of its log and of its standard error.
  std::string status_report();

  // The program's sizes and colours at the text size it starts with, computed as its start-up
  // computes them, on this display: the places of what it shows follow from them.
  const Ui_style& style();

  // Under the sanitizers the program runs several times slower.
  static constexpr double default_bound = 90.0;

private:
  void xdotool(const std::vector<std::string>& arguments);
  // The text in the selection (an X atom: CLIPBOARD, PRIMARY), asked for by the test's window
  // requestor; nothing when its owner refuses it.
  std::optional<std::string> selection_text(unsigned long selection, unsigned long requestor);
  void focus(unsigned long window);
  // Throws std::runtime_error with the words and the status report.
  [[noreturn]] void fail(const std::string& what);

  Private_display& display_;
  const User_home& home_;
  std::size_t log_start_ = 0;
  std::unique_ptr<Started_program> program_;
  struct X_connection;
  std::unique_ptr<X_connection> x_;
  // Each drag's window lives as long as the connection it was made on.
  std::vector<std::unique_ptr<File_drag>> drags_;
  std::optional<Ui_style> style_;
};

}  // namespace valnor::testing
