/*
 * Checks how the program's command line becomes Program_options and how the text size of a run is
 * chosen. A helper supplies the program name as argv[0], so each case lists only the arguments
 * after it. Parsing goes from left to right: a later level or size overrides an earlier one, each
 * --log adds a file, and --help or --version stops the reading but keeps what came before. A
 * stored text size is written and reread through the user files of a temporary folder before it is
 * weighed against the options. The version and usage texts are compared whole.
 */
#include "talvero/program_options.h"

#include "support/temporary_folder.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <gtest/gtest.h>

#include <vector>

namespace valnor {
namespace {

using Level = logging::severity_level;
using Stop = Program_options::Stop;

// The vector is taken by value, so the program name is inserted into a copy, and its pointers stay
// valid while parse_program_options runs.
Program_options parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "talvero");
  return parse_program_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(program_options_test, reads_the_options_from_left_to_right) {
  struct Case {
    const char* description;
    std::vector<const char*> arguments;
    std::vector<std::string> log_files;
    // An empty level or zoom means that no argument set one.
    std::optional<Level> level;
    Stop stop;
    std::optional<double> zoom;
  };
  const Case cases[] = {
      {"nothing", {}, {}, {}, Stop::none, {}},
      {"a log file", {"--log", "t.log"}, {"t.log"}, {}, Stop::none, {}},
      {"--log takes the next argument whatever it is", {"--log", "--trace"}, {"--trace"}, {}, Stop::none, {}},
      {"--log as the last argument is ignored", {"--debug", "--log"}, {}, Level::debug, Stop::none, {}},
      {"two logs, each in turn", {"--log", "a", "--log", "b"}, {"a", "b"}, {}, Stop::none, {}},
      {"trace", {"--trace"}, {}, Level::trace, Stop::none, {}},
      {"the last level wins", {"--debug", "--trace"}, {}, Level::trace, Stop::none, {}},
      {"help", {"--help"}, {}, {}, Stop::help, {}},
      {"nothing after --version is read", {"--version", "--log", "v.log"}, {}, {}, Stop::version, {}},
      {"a log before --version is opened", {"--log", "v.log", "--version"}, {"v.log"}, {}, Stop::version, {}},
      {"nothing after --help is read", {"--help", "--version", "--large"}, {}, {}, Stop::help, {}},
      {"tiny", {"--tiny"}, {}, {}, Stop::none, 0.8},
      {"small", {"--small"}, {}, {}, Stop::none, 0.9},
      {"normal", {"--normal"}, {}, {}, Stop::none, 1.0},
      {"large", {"--large"}, {}, {}, Stop::none, 1.2},
      {"very large", {"--very_large"}, {}, {}, Stop::none, 1.4},
      {"the last text size wins", {"--large", "--tiny"}, {}, {}, Stop::none, 0.8},
      {"options are exact and whole", {"--Large", "--larg", "-large", "--large=1", "--HELP"}, {}, {}, Stop::none, {}},
      {"FLTK's own switches are ignored", {"-geometry", "800x600", "-scheme", "gtk+"}, {}, {}, Stop::none, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const Program_options options = parse(c.arguments);
    EXPECT_EQ(options.log_files, c.log_files);
    EXPECT_EQ(options.level, c.level);
    EXPECT_EQ(options.stop, c.stop);
    EXPECT_EQ(options.zoom, c.zoom);
    // None of these arguments names a failure switch or the purge, so all three flags stay off in
    // every case.
    EXPECT_FALSE(options.throw_requested || options.trap_requested || options.purge_upload_data);
  }
}

TEST(program_options_test, failure_switches_and_the_purge_are_flags) {
  const Program_options options = parse({"--throw", "--purge-upload_data", "--trap"});
  EXPECT_TRUE(options.throw_requested);
  EXPECT_TRUE(options.trap_requested);
  EXPECT_TRUE(options.purge_upload_data);
  // Only the spelling with underscores after "purge-" sets the flag.
  EXPECT_FALSE(parse({"--purge-upload-data"}).purge_upload_data);
}

TEST(program_options_test, a_text_size_option_beats_the_stored_text_size) {
  struct Case {
    const char* description;
    std::optional<double> stored;
    std::vector<const char*> arguments;
    double zoom;
  };
  const Case cases[] = {
      {"nothing stored, no option", {}, {}, 1.0},
      {"stored, no option", 1.2, {}, 1.2},
      {"a damaged stored size counts as normal", 0.3, {}, 1.0},
      {"an option and nothing stored", {}, {"--small"}, 0.9},
      {"an option beats what is stored", 1.4, {"--tiny"}, 0.8},
      {"--normal beats what is stored too", 1.4, {"--normal"}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const testing::Temporary_folder data;
    // The stored size goes through the files on disk: one instance writes it, and a fresh one on
    // the same folder reads it.
    Talvero_user_files user_files(data.path());
    if (c.stored) user_files.set_zoom(*c.stored);
    const Talvero_user_files reopened(data.path());
    // The result is a double, so it is compared within floating-point tolerance.
    EXPECT_DOUBLE_EQ(text_size_of_run(parse(c.arguments), reopened), c.zoom);
  }
}

TEST(program_options_test, the_version_text_names_program_platform_and_maker) {
  // Both texts must match exactly, trailing newlines included.
  EXPECT_EQ(program_version_text(), "Talvero version 1.0.0.0 t1, Linux 64bit\nUdgivet af Talvero-projektet\n");
  EXPECT_STREQ(usage_text, "\nusage: talvero {--large} {--log <logfile>} {--debug|--trace}\n");
}

}  // namespace
}  // namespace valnor
