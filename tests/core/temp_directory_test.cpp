/*
 * Checks Temp_directory and make_subdir against a private temporary folder that each fixture test
 * installs as TMPDIR. The fixture derives the expected per-user base folder from the effective
 * user id. The tests then inspect what a Temp_directory constructor and destructor leave there: a
 * numbered working folder held in the static Temp_directory::dir, numbered lock names, removal of
 * stale numbered entries, and refusal of a linked or foreign base. The make_subdir tests set and
 * clear Temp_directory::dir themselves, because that static is shared by every test in the
 * process.
 */
#include "core/temp_directory.h"

#include "core/logging.h"
#include "platform/durable_change.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace valnor {
namespace {

using testing::expect_runtime_error;
using testing::Temporary_folder;
using testing::write_file;

// Points the system's temporary folder at a fresh test folder for one test.
class Temp_directory_test : public ::testing::Test {
protected:
  // system_temp_ is a member, so its folder already exists when this body runs. The previous
  // TMPDIR is saved first so the destructor can restore it, or unset it if there was none; this
  // keeps the override from leaking into later tests.
  Temp_directory_test() {
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    ::setenv("TMPDIR", system_temp_.path().c_str(), 1);
  }
  // This body runs before system_temp_ is destroyed, so TMPDIR stops pointing at the folder before
  // that folder goes.
  ~Temp_directory_test() override {
    if (old_tmpdir_)
      ::setenv("TMPDIR", old_tmpdir_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

  // The base name ends in the effective user id, so euid 1000 gives a name ending in -1000
  // directly under the test's TMPDIR. Every numbered working folder is expected inside it.
  std::filesystem::path base() const { return system_temp_ / ("talvero-" + std::to_string(::geteuid())); }

  // Builds the exact refusal text from base() and the Danish reason, so the check passes only when
  // construction throws a runtime error naming this base.
  void expect_refused(const std::string& reason) {
    expect_runtime_error([] { Temp_directory refused("talvero-temp-"); },
                         "Den midlertidige mappe \"" + base().string() + "\" kan ikke bruges: " + reason);
  }

  Temporary_folder system_temp_;

private:
  std::optional<std::string> old_tmpdir_;
};

TEST_F(Temp_directory_test, each_running_copy_gets_its_own_locked_folder_and_leaves_nothing) {
  {
    Temp_directory first("talvero-temp-");
    EXPECT_EQ(Temp_directory::dir, base() / "talvero-temp-0");
    EXPECT_TRUE(std::filesystem::is_directory(Temp_directory::dir));
    // The base must be readable, writable and searchable by its owner alone. Masking with
    // perms::all leaves set-id and sticky bits out of the comparison.
    EXPECT_EQ(std::filesystem::status(base()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    write_file(Temp_directory::dir / "udpakket.csv", "data");
    {
      // While the first copy holds number 0, a second copy must skip it and take 1.
      Temp_directory second("talvero-temp-");
      EXPECT_EQ(Temp_directory::dir, base() / "talvero-temp-1");
    }
    // Ending the second copy removes only its own folder; the first copy's folder and file stay.
    EXPECT_TRUE(std::filesystem::exists(base() / "talvero-temp-0" / "udpakket.csv"));
    EXPECT_FALSE(std::filesystem::exists(base() / "talvero-temp-1"));
  }
  // After both destructors the base remains but is empty, so neither copy left a folder, its
  // contents or a lock behind.
  EXPECT_TRUE(std::filesystem::is_empty(base()));
}

TEST_F(Temp_directory_test, removes_unlocked_leftovers_and_touches_nothing_else) {
  // Sets up a stale folder 0 with nested content, a stray file 3, a folder 1 held by a live
  // Sentinel, a lock-named entry, an unrelated name, and a prefix-matching file outside the base.
  std::filesystem::create_directories(base() / "talvero-temp-0" / "indeni");
  write_file(base() / "talvero-temp-0" / "indeni" / "bog.csv", "fra et styrtet program");
  write_file(base() / "talvero-temp-3", "en løs fil");
  std::filesystem::create_directories(base() / "talvero-temp-1");  // a running copy's folder
  Sentinel running_copy(base() / "talvero-temp-1", 1);
  write_file(base() / "~talvero-temp-7.lock", "");
  write_file(base() / "andet-program", "");
  write_file(system_temp_ / "talvero-temp-9", "beside the base, not ours");

  const auto log_path = system_temp_ / "talvero.log";
  // Debug level is needed so the cleanup and creation lines reach the log file read below.
  logging::set_log_file(std::ios_base::out, log_path);
  logging::set_level(logging::severity_level::debug);
  {
    Temp_directory directory("talvero-temp-");
    { logging::logging_control closes_the_log; }
    // Drops back to info so the debug level does not carry into later tests.
    logging::set_level(logging::severity_level::info);
    const std::string log = testing::read_file(log_path);
    for (const char* leftover : {"talvero-temp-0", "talvero-temp-1", "talvero-temp-3"}) {
      SCOPED_TRACE(leftover);
      // The leading "] " and trailing [$] anchor the name, so talvero-temp-1 cannot match inside a
      // longer name such as talvero-temp-10.
      EXPECT_NE(log.find(std::string("] clean out old temporary directory ") + leftover + "[$]\n"), std::string::npos);
    }
    EXPECT_EQ(log.find("~talvero-temp-7.lock"), std::string::npos);
    EXPECT_NE(log.find("] creating temporary directory " + (base() / "talvero-temp-0").string() + "[$]\n"),
              std::string::npos);

    // Number 0 is free again once its stale folder is gone, so the new copy reuses it and starts
    // empty.
    EXPECT_EQ(Temp_directory::dir, base() / "talvero-temp-0");
    EXPECT_TRUE(std::filesystem::is_empty(Temp_directory::dir));
    EXPECT_FALSE(std::filesystem::exists(base() / "talvero-temp-3"));
    EXPECT_TRUE(std::filesystem::is_directory(base() / "talvero-temp-1"));
  }
  EXPECT_TRUE(std::filesystem::exists(base() / "~talvero-temp-7.lock"));
  EXPECT_TRUE(std::filesystem::exists(base() / "andet-program"));
  // Only entries inside the base are considered; a matching name next to it is left alone.
  EXPECT_TRUE(std::filesystem::exists(system_temp_ / "talvero-temp-9"));
  EXPECT_FALSE(std::filesystem::exists(base() / "~talvero-temp-0.lock"));
}

TEST_F(Temp_directory_test, refuses_a_base_that_is_a_link_or_another_users_folder) {
  std::filesystem::create_directory(system_temp_ / "planted");
  // The base itself is a symbolic link to another folder. The emptiness check on the target shows
  // the refusal came before anything was written through the link.
  std::filesystem::create_directory_symlink(system_temp_ / "planted", base());
  expect_refused("den er en symbolsk lænke");
  EXPECT_TRUE(std::filesystem::is_empty(system_temp_ / "planted"));

  // Giving a folder to another owner with chown needs root, so the second half runs only as root.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  // remove() deletes the link itself, not the planted folder, making room for a real base folder.
  std::filesystem::remove(base());
  std::filesystem::create_directory(base());
  ASSERT_EQ(::chown(base().c_str(), 4242, 4242), 0);
  expect_refused("den tilhører en anden bruger");
  EXPECT_TRUE(std::filesystem::is_empty(base()));
}

// Where no lock file can be made, every number is refused; that must end, not spin for ever.
TEST_F(Temp_directory_test, gives_up_with_an_error_when_no_folder_can_be_made) {
  std::filesystem::create_directory(base());
  // Occupying every lock name from 0 to 999 with a directory makes each of those numbers fail. The
  // expected error can only come if the search gives up within them, since number 1000 would
  // otherwise succeed.
  for (int number = 0; number < 1000; ++number)
    std::filesystem::create_directory(base() / ("~talvero-temp-" + std::to_string(number) + ".lock"));
  expect_runtime_error([] { Temp_directory directory("talvero-temp-"); },
                       "Der kunne ikke oprettes en midlertidig mappe i \"" + base().string() + "\"");
  EXPECT_FALSE(std::filesystem::exists(base() / "talvero-temp-0"));
}

TEST(make_subdir_test, a_subdir_is_a_new_folder_inside_the_temporary_folder) {
  Temporary_folder temporary;
  // Temp_directory::dir is a static shared by all tests, so it is set here and cleared right after
  // the calls, before the checks.
  Temp_directory::dir = temporary.path();
  const std::filesystem::path first = make_subdir();
  const std::filesystem::path second = make_subdir();
  Temp_directory::dir.clear();
  EXPECT_EQ(first.parent_path(), temporary.path());
  // Each generated name has 36 characters, two calls give different names, and both folders exist.
  EXPECT_EQ(first.filename().string().size(), 36u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::is_directory(first));
  EXPECT_TRUE(std::filesystem::is_directory(second));
}

TEST(make_subdir_test, a_folder_that_cannot_be_made_is_told_in_danish) {
  Temporary_folder temporary;
  // The parent folder does not exist, so creating the subfolder fails. Only the start and end of
  // the message are checked, because the generated name lies between them.
  Temp_directory::dir = temporary / "væk";
  const std::string message = testing::message_of<platform::File_system_error>([] { make_subdir(); });
  Temp_directory::dir.clear();
  EXPECT_TRUE(message.starts_with("Mappen \"" + (temporary / "væk").string() + "/")) << message;
  EXPECT_TRUE(message.ends_with("\" kunne ikke oprettes\nFilen eller mappen findes ikke.")) << message;
}

TEST(make_subdir_death_test, a_subdir_needs_the_temporary_folder) {
  Temp_directory::dir.clear();
  // An empty Temp_directory::dir breaks make_subdir's precondition, which ends the process with
  // exit code 1. The parentheses are escaped because the expected text is a regular expression.
  EXPECT_EXIT(make_subdir(), ::testing::ExitedWithCode(1),
              "Fejl detekteret i make_subdir: indgangsbetingelse ikke opfyldt:\n!dir.empty\\(\\)");
}

}  // namespace
}  // namespace valnor
