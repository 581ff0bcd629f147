/*
 * Turns argv into a Program_options record in one left-to-right pass and works out the run's text
 * size from it.
 */
#include "talvero/program_options.h"

#include "core/version_text.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <string_view>

namespace valnor {

namespace {

struct Text_size_option {
  std::string_view argument;
  double zoom;
};

// Only these five exact spellings set a zoom, and a later one overwrites an earlier: "--large
// --tiny" gives 0.8.
constexpr Text_size_option text_size_options[] = {
    {"--tiny", 0.8}, {"--small", 0.9}, {"--normal", 1.0}, {"--large", 1.2}, {"--very_large", 1.4},
};

}  // namespace

Program_options parse_program_options(int argc, const char* const* argv) {
  Program_options options;
  // The loop ends as soon as --help or --version is seen, so in "--help --debug" the level stays
  // unset.
  for (int index = 1; index < argc && options.stop == Program_options::Stop::none; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--log") {
      // The pre-increment uses up the file name, so it is never read again as an option; a
      // trailing --log has no name and is dropped.
      if (index + 1 < argc) options.log_files.emplace_back(argv[++index]);
    } else if (argument == "--trace") {
      options.level = logging::severity_level::trace;
    } else if (argument == "--debug") {
      options.level = logging::severity_level::debug;
    } else if (argument == "--help") {
      options.stop = Program_options::Stop::help;
    } else if (argument == "--version") {
      options.stop = Program_options::Stop::version;
    } else if (argument == "--throw") {
      options.throw_requested = true;
    } else if (argument == "--trap") {
      options.trap_requested = true;
    } else if (argument == "--purge-upload_data") {
      options.purge_upload_data = true;
    } else {
      for (const Text_size_option& option : text_size_options)
        if (argument == option.argument) options.zoom = option.zoom;
    }
  }
  return options;
}

double text_size_of_run(const Program_options& options, const Talvero_user_files& user_files) {
  // The test is on whether a zoom was given, not on its value.
  return options.zoom ? *options.zoom : user_files.get_zoom();
}

std::string program_version_text() { return version_text() + "Udgivet af Talvero-projektet\n"; }

}  // namespace valnor
