#pragma once
// The program's command line: the options it knows and what each asks for.

#include "core/logging.h"

#include <optional>
#include <string>
#include <vector>

namespace valnor {

class Talvero_user_files;

struct Program_options {
  enum class Stop { none, help, version };

  // The file named after each "--log", in order: each closes the log open before it.
  std::vector<std::string> log_files;
  // "--trace" or "--debug", the last one given.
  std::optional<logging::severity_level> level;
  // "--help" or "--version": print and end; nothing after it is read.
  Stop stop = Stop::none;
  // The last text-size option; it takes precedence over the stored text size.
  std::optional<double> zoom;
  bool throw_requested = false;
  bool trap_requested = false;
  bool purge_upload_data = false;
};

// Reads the arguments from argv[1] on, from left to right, each compared whole and exactly.
// "--log" takes the next argument as the log file, whatever it is, and is ignored as the
// last argument. An argument that is no option is ignored.
Program_options parse_program_options(int argc, const char* const* argv);

// The text size of the run: the option's when one was given, else the one the user's
// settings keep.
double text_size_of_run(const Program_options& options, const Talvero_user_files& user_files);

inline constexpr const char* usage_text = "\nusage: talvero {--large} {--log <logfile>} {--debug|--trace}\n";

// What "--help" and "--version" print first: the version line and a line about who makes
// the program.
std::string program_version_text();

}  // namespace valnor
