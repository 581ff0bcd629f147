#include "core/os_open_file.h"

#include "support/temporary_folder.h"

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

TEST(os_open_file_test, reports_that_no_program_could_be_started) {
  Temporary_folder folder;
  testing::write_file(folder / "bilag.pdf", "%PDF-");
  Scoped_environment path("PATH", (folder / "tom").string());  // no xdg-open anywhere on it
  EXPECT_FALSE(open_with_desktop(folder / "bilag.pdf"));
  EXPECT_FALSE(os_open_file(folder / "bilag.pdf"));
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
  for (int waited = 0; waited < 300 && !std::filesystem::exists(report); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(std::filesystem::exists(report)) << "the stand-in never ran";
  EXPECT_EQ(testing::read_file(report), documents.string() + "\n1\n" + (documents / name).string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(documents / "hacket"));
}

TEST(os_open_file_test, a_replacement_answers_until_the_previous_opener_is_put_back) {
  std::vector<std::filesystem::path> opened;
  Os_open_file_function previous = replace_os_open_file([&](const std::filesystem::path& path) {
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
