#pragma once
// The file choosers: save, open one, open several, choose a folder. Each runs the desktop's
// own chooser (GTK's where it can be loaded, else FLTK's) through one replaceable function,
// so tests can answer them; the save chooser asks before it lets the user replace a file.
//
// A path the user chose is used as the bytes it is: file names on Linux need not be UTF-8,
// and a repaired name would name another file.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace valnor {

enum class File_chooser_kind { save_file, open_file, open_files, folder };

struct File_chooser_request {
  File_chooser_kind kind = File_chooser_kind::open_file;
  std::string title;
  // In FLTK's form, "csv-fil\t*.csv"; empty for none.
  std::string filter;
  // The name the save chooser proposes.
  std::string preset_file;
  // Used only when it is an existing folder; without one, the real chooser starts in the
  // user's home folder.
  std::filesystem::path start_folder;
};

struct File_chooser_answer {
  enum class Outcome { chosen, cancelled, failed };
  Outcome outcome = Outcome::cancelled;
  // The chosen paths in the chooser's order.
  std::vector<std::string> paths;
  // The chooser's own text when it failed.
  std::string error;
};

using File_chooser_function = std::function<File_chooser_answer(const File_chooser_request& request)>;

// The real chooser: Fl_Native_File_Chooser.
File_chooser_answer run_native_file_chooser(const File_chooser_request& request);

// Installs the function the choosers below go through and returns the one it replaces, so a
// test can put it back. An empty function installs run_native_file_chooser again.
File_chooser_function replace_file_chooser(File_chooser_function function);

// The number of choosers on screen. A native chooser does not block FLTK's events, so the
// main window's menu does nothing while this is not 0.
int open_file_chooser_count();

// A name without an extension gets the default extension (with its dot, ".csv"). When a
// file of that name exists, the user is asked whether to replace it; unless the answer is
// "Sle&t", the result is empty. The file itself is left to the caller. A failing chooser
// throws std::runtime_error "Fejl ved valg af fil: <the chooser's text>".
std::filesystem::path choose_file_to_save(const std::string& title, const std::string& filter,
                                          const std::string& preset_file, const std::string& default_extension,
                                          const std::filesystem::path& start_folder);

// Each gives an empty result when the user cancels or the chooser fails.
std::filesystem::path choose_file_to_open(const std::string& title, const std::string& filter,
                                          const std::filesystem::path& start_folder);
std::vector<std::filesystem::path> choose_files_to_open(const std::string& title, const std::string& filter,
                                                        const std::filesystem::path& start_folder);
// Files of any type, as the daybook's voucher files are chosen.
std::vector<std::filesystem::path> choose_files(const std::string& title, const std::filesystem::path& start_folder);
std::filesystem::path choose_folder(const std::string& title, const std::filesystem::path& start_folder);

}  // namespace valnor
