#include "core/os_open_file.h"

#include "core/logging.h"
#include "support/temporary_folder.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace valnor {
namespace {

using testing::Temporary_folder;

// Sets an environment variable for one test and puts the old value back.
class Scoped_environment {
public:
  Scoped_environment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Scoped_environment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  Scoped_environment(const Scoped_environment&) = delete;
  Scoped_environment& operator=(const Scoped_environment&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

// Logs into a file of the test's own for as long as it lives.
class Log_capture {
public:
  Log_capture() {
    logging::set_log_file(std::ios_base::out | std::ios_base::app, folder_ / "talvero.log");
    logging::set_level(logging::severity_level::debug);
  }
  ~Log_capture() {
    { logging::logging_control closes_the_log; }
    logging::set_level(logging::severity_level::info);
  }
  Log_capture(const Log_capture&) = delete;
  Log_capture& operator=(const Log_capture&) = delete;

  // How many log lines have exactly this text.
  int count(const std::string& text) const {
    const std::string content = testing::read_file(folder_ / "talvero.log");
    const std::string line = "] " + text + "[$]\n";
    int found = 0;
    for (std::size_t at = content.find(line); at != std::string::npos; at = content.find(line, at + 1)) ++found;
    return found;
  }

private:
  Temporary_folder folder_;
};

// Waits up to half a minute for a file or a log line that another process or thread makes.
template <class Condition>
bool eventually(Condition condition) {
  for (int waited = 0; waited < 300; ++waited) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

TEST(os_open_file_test, reports_and_logs_that_no_program_could_be_started) {
  Log_capture log;
  Temporary_folder folder;
  testing::write_file(folder / "bilag.pdf", "%PDF-");
  Scoped_environment path("PATH", (folder / "tom").string());  // no xdg-open anywhere on it
  EXPECT_FALSE(os_open_file(folder / "bilag.pdf"));
  EXPECT_EQ(log.count("os_open_file, xdg-open failed: Windows error code 2H: No such file or directory"), 1);
}

// xdg-open ends with status 3 when no program is associated with the file type.
TEST(os_open_file_test, logs_when_no_program_is_associated_with_the_file) {
  Log_capture log;
  Temporary_folder folder;
  testing::write_file(folder / "xdg-open", "#!/bin/sh\nexit 3\n");
  std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
  testing::write_file(folder / "bilag.xyz", "");
  Scoped_environment path("PATH", folder.path().string());

  std::atomic<bool> told{false};
  EXPECT_TRUE(os_open_file(folder / "bilag.xyz", [&told] { told = true; }));
  const std::string line =
      "os_open_file, xdg-open ended with exit status 3 for " + (folder / "bilag.xyz").string();
  EXPECT_TRUE(eventually([&] { return log.count(line) == 1; }));
  EXPECT_TRUE(eventually([&] { return told.load(); })) << "the caller hears that nothing was shown";
}

// A stand-in for xdg-open writes down where it ran and what it was given. The file name is
// full of what a shell would act on; it must arrive as one untouched argument.
TEST(os_open_file_test, gives_xdg_open_the_absolute_path_as_one_argument_in_the_files_folder) {
  Temporary_folder folder;
  const auto programs = folder / "programmer";
  const auto documents = folder / "bilag $(touch hacket); rm -rf x";
  std::filesystem::create_directories(programs);
  std::filesystem::create_directories(documents);
  const std::string name = "-kvittering 'nr. 1' \"æøå\" `id` > x.pdf";
  testing::write_file(documents / name, "%PDF-");
  testing::write_file(programs / "xdg-open",
                      "#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$PWD\" \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
  std::filesystem::permissions(programs / "xdg-open", std::filesystem::perms::owner_all);

  Scoped_environment path("PATH", programs.string() + ":/usr/bin:/bin");
  const std::filesystem::path current = std::filesystem::current_path();
  std::filesystem::current_path(documents);
  const bool started = os_open_file(name);  // relative to the current folder
  std::filesystem::current_path(current);
  ASSERT_TRUE(started);

  const auto report = programs / "xdg-open.out";
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(report); })) << "the stand-in never ran";
  EXPECT_EQ(testing::read_file(report), documents.string() + "\n1\n" + (documents / name).string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(documents / "hacket"));
}

TEST(os_open_file_test, a_replacement_answers_until_the_previous_opener_is_put_back) {
  std::vector<std::filesystem::path> opened;
  Os_open_file_function previous = replace_os_open_file([&](const std::filesystem::path& path, const Not_shown&) {
    opened.push_back(path);
    return false;
  });
  EXPECT_FALSE(os_open_file("hjælp.html"));
  EXPECT_EQ(opened, std::vector<std::filesystem::path>{"hjælp.html"});

  replace_os_open_file(previous);
  Temporary_folder folder;
  Scoped_environment path("PATH", folder.path().string());
  EXPECT_FALSE(os_open_file("hjælp.html"));  // the real opener, which finds no xdg-open
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace valnor
