#include "ui_toolkit/dialogues/file_choosers.h"

#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/identity.h"
#include "platform/shut_down_signals.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dialogues/window_close_request.h"
#include "ui_toolkit/dispatch/clipboard_ownership.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/x.H>

#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace valnor {

namespace fs = std::filesystem;

namespace {

File_chooser_function& current_chooser() {
  static File_chooser_function function = run_native_file_chooser;
  return function;
}

int chooser_count = 0;

// Counts a chooser on screen for as long as it runs, an exception included.
class Open_chooser {
public:
  Open_chooser() { ++chooser_count; }
  ~Open_chooser() { --chooser_count; }
  Open_chooser(const Open_chooser&) = delete;
  Open_chooser& operator=(const Open_chooser&) = delete;
};

File_chooser_answer ask_chooser(File_chooser_request request) {
  std::error_code error;
  if (!request.start_folder.empty() && !fs::is_directory(request.start_folder, error)) request.start_folder.clear();
  File_chooser_answer answer;
  {
    const Open_chooser open;
    answer = current_chooser()(request);
  }
  // While the chooser was open, another program may have taken the clipboard without FLTK
  // hearing of it.
  forget_selections_owned_elsewhere();
  return answer;
}

fs::path first_path(const File_chooser_answer& answer) {
  if (answer.outcome != File_chooser_answer::Outcome::chosen || answer.paths.empty()) return {};
  return fs::path(answer.paths.front());
}

int native_type(File_chooser_kind kind) {
  switch (kind) {
    case File_chooser_kind::save_file:
      return Fl_Native_File_Chooser::BROWSE_SAVE_FILE;
    case File_chooser_kind::open_file:
      return Fl_Native_File_Chooser::BROWSE_FILE;
    case File_chooser_kind::open_files:
      return Fl_Native_File_Chooser::BROWSE_MULTI_FILE;
    case File_chooser_kind::folder:
      return Fl_Native_File_Chooser::BROWSE_DIRECTORY;
  }
  return Fl_Native_File_Chooser::BROWSE_FILE;
}

bool offers_new_folder(File_chooser_kind kind) {
  return kind == File_chooser_kind::save_file || kind == File_chooser_kind::folder;
}

// The desktop's chooser (GTK's) runs an event loop of its own, which never hears a request to
// shut down: once one comes, the chooser is asked to close as its close box asks, again until
// it has gone (a chooser just opened may not listen yet), and the program's loop takes the
// request when the chooser has returned.
std::optional<platform::Shut_down_watch> watch_for_shut_down(const std::string& title) {
  fl_open_display();
  try {
    return std::optional<platform::Shut_down_watch>(
        std::in_place, [display = std::string(DisplayString(fl_display)), title, asked = false]() mutable {
          if (!ask_own_window_to_close(display, title)) return asked;
          asked = true;
          return false;
        });
  } catch (const std::exception& error) {
    // The chooser itself still works; only a shut-down while it is open waits for the user.
    logging::log_error() << "file chooser \"" << title << "\" not watched for shut-down: " << error.what();
    return std::nullopt;
  }
}

}  // namespace

File_chooser_answer run_native_file_chooser(const File_chooser_request& request) {
  Fl_Native_File_Chooser chooser(native_type(request.kind));
  chooser.title(request.title.c_str());
  chooser.options(offers_new_folder(request.kind) ? Fl_Native_File_Chooser::NEW_FOLDER
                                                  : Fl_Native_File_Chooser::NO_OPTIONS);
  if (!request.filter.empty()) chooser.filter(request.filter.c_str());
  if (!request.preset_file.empty()) chooser.preset_file(request.preset_file.c_str());
  // Left to itself, the desktop's chooser opens on its list of recently used files, where no
  // file can be saved: with no folder of its own, the user's home folder.
  const std::string start_folder =
      (request.start_folder.empty() ? platform::home_folder() : request.start_folder).string();
  if (!start_folder.empty()) chooser.directory(start_folder.c_str());

  const std::optional<platform::Shut_down_watch> watch = watch_for_shut_down(request.title);
  File_chooser_answer answer;
  switch (chooser.show()) {
    case 0:
      answer.outcome = File_chooser_answer::Outcome::chosen;
      for (int i = 0; i < chooser.count(); ++i)
        if (const char* name = chooser.filename(i); name && *name) answer.paths.emplace_back(name);
      break;
    case -1:
      answer.outcome = File_chooser_answer::Outcome::failed;
      answer.error = chooser.errmsg() ? chooser.errmsg() : "";
      break;
    default:
      answer.outcome = File_chooser_answer::Outcome::cancelled;
  }
  return answer;
}

File_chooser_function replace_file_chooser(File_chooser_function function) {
  if (!function) function = run_native_file_chooser;
  return std::exchange(current_chooser(), std::move(function));
}

int open_file_chooser_count() { return chooser_count; }

fs::path choose_file_to_save(const std::string& title, const std::string& filter, const std::string& preset_file,
                             const std::string& default_extension, const fs::path& start_folder) {
  const File_chooser_answer answer =
      ask_chooser({File_chooser_kind::save_file, title, filter, preset_file, start_folder});
  if (answer.outcome == File_chooser_answer::Outcome::failed)
    throw std::runtime_error(Message_builder() << "Fejl ved valg af fil: " << answer.error);
  fs::path path = first_path(answer);
  if (path.empty()) return {};
  if (!path.has_extension()) path += default_extension;
  std::error_code error;
  if (fs::exists(fs::symlink_status(path, error))) {
    const int replace = ask_question(Message_builder() << "Filen \"" << path.string()
                                                       << "\" findes allerede\nSkal den eksisterende fil slettes?",
                                     "Nej, fortryd", "Sle&t");
    if (replace != 2) return {};
  }
  return path;
}

fs::path choose_file_to_open(const std::string& title, const std::string& filter, const fs::path& start_folder) {
  return first_path(ask_chooser({File_chooser_kind::open_file, title, filter, {}, start_folder}));
}

std::vector<fs::path> choose_files_to_open(const std::string& title, const std::string& filter,
                                           const fs::path& start_folder) {
  const File_chooser_answer answer = ask_chooser({File_chooser_kind::open_files, title, filter, {}, start_folder});
  if (answer.outcome != File_chooser_answer::Outcome::chosen) return {};
  return {answer.paths.begin(), answer.paths.end()};
}

std::vector<fs::path> choose_files(const std::string& title, const fs::path& start_folder) {
  return choose_files_to_open(title, "", start_folder);
}

fs::path choose_folder(const std::string& title, const fs::path& start_folder) {
  return first_path(ask_chooser({File_chooser_kind::folder, title, {}, {}, start_folder}));
}

}  // namespace valnor
