#include "core/sentinel.h"

#include "support/closed_path.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace valnor {
namespace {

using testing::Temporary_folder;

std::string lock_failed_text(const std::filesystem::path& guarded) {
  return "Låsning af \"" + guarded.string() + "\" mislykkedes";
}

// Asserts that taking the lock with one attempt fails with the user's text.
void expect_lock_refused(const std::filesystem::path& guarded) {
  try {
    Sentinel refused(guarded, 1);
    ADD_FAILURE() << "the lock on " << guarded << " was taken twice";
  } catch (const Sentinel::lock_failed& error) {
    EXPECT_EQ(std::string(error.what()), lock_failed_text(guarded));
  }
}

TEST(sentinel_test, holds_a_lock_file_beside_the_guarded_path_while_it_lives) {
  Temporary_folder folder;
  const auto guarded = folder / "testfil";  // never created: only its lock file is
  const auto lock_file = folder / "~testfil.lock";
  {
    Sentinel holder(guarded, 1);
    EXPECT_TRUE(holder.holds_lock());
    EXPECT_TRUE(std::filesystem::exists(lock_file));
    EXPECT_FALSE(std::filesystem::exists(guarded));
  }
  EXPECT_FALSE(std::filesystem::exists(lock_file));

  // A folder, also written with a trailing separator, is guarded from beside it.
  std::filesystem::create_directory(folder / "Firma 2024");
  Sentinel book(folder.path() / "Firma 2024/", 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "~Firma 2024.lock"));
  expect_lock_refused(folder / "Firma 2024");
}

TEST(sentinel_test, a_second_lock_in_the_same_process_is_refused_in_both_forms) {
  Temporary_folder folder;
  const auto guarded = folder / "testfil";
  Sentinel holder(guarded, 1);

  expect_lock_refused(guarded);

  std::error_code error;
  Sentinel second(guarded, error);
  EXPECT_EQ(error, std::make_error_code(std::errc::file_exists));
  EXPECT_EQ(error.value(), 17);
  EXPECT_FALSE(second.holds_lock());

  // The refused Sentinel's end must not take the holder's lock file with it.
  { Sentinel refused(guarded, error); }
  expect_lock_refused(guarded);
}

TEST(sentinel_test, the_lock_moves_with_the_object_and_ends_with_its_last_holder) {
  Temporary_folder folder;
  const auto guarded = folder / "testfil";
  auto holder = std::make_unique<Sentinel>(guarded, 1);
  Sentinel moved_to(std::move(*holder));
  EXPECT_FALSE(holder->holds_lock());
  holder.reset();
  expect_lock_refused(guarded);

  Sentinel assigned;
  EXPECT_FALSE(assigned.holds_lock());
  assigned = std::move(moved_to);
  expect_lock_refused(guarded);

  assigned = Sentinel();
  EXPECT_FALSE(std::filesystem::exists(folder / "~testfil.lock"));
  std::error_code error = std::make_error_code(std::errc::io_error);
  Sentinel again(guarded, error);
  EXPECT_FALSE(error);
  EXPECT_EQ(error.category(), std::system_category());
  EXPECT_TRUE(again.holds_lock());
}

// A lock file that cannot be opened says nothing of another holder: the user is told which file
// and why, at once, and not that the book is in use. Made for real, as a user without rights.
TEST(sentinel_test, a_lock_file_that_cannot_be_opened_is_told_with_its_reason_not_as_held) {
  Temporary_folder folder;
  std::filesystem::create_directory(folder / "skrivebeskyttet");
  std::filesystem::create_directory(folder / "åben");
  testing::write_file(folder / "åben" / "~bog.lock", "");  // left by a run under another user
  const testing::Without_file_privileges user;
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  const testing::Closed_path left_lock(folder / "åben" / "~bog.lock");
  std::filesystem::permissions(folder / "skrivebeskyttet", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_exec);
  struct Case {
    const char* what;
    std::filesystem::path guarded;
    std::error_code error;
    const char* reason;
  };
  const Case cases[] = {
      // a lock file nobody may open
      {"left lock", folder / "åben" / "bog", std::error_code(EACCES, std::system_category()),
       "Der er ikke adgang til at skrive her."},
      // a folder where no lock file may be made
      {"read-only folder", folder / "skrivebeskyttet" / "bog", std::error_code(EACCES, std::system_category()),
       "Der er ikke adgang til at skrive her."},
      // a folder that is not there
      {"missing folder", folder / "mangler" / "bog", std::error_code(ENOENT, std::system_category()),
       "Filen eller mappen findes ikke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lock_file = c.guarded.parent_path() / "~bog.lock";
    try {
      Sentinel refused(c.guarded, 10);
      ADD_FAILURE() << "no failure";
    } catch (const Sentinel::lock_failed& error) {
      ADD_FAILURE() << "told as held: " << error.what();
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), lock_failed_text(c.guarded) + ", da låsefilen \"" + lock_file.string() +
                                               "\" ikke kunne åbnes\n" + c.reason);
    }
    std::error_code error;
    Sentinel once(c.guarded, error);
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(once.holds_lock());
  }
  std::filesystem::permissions(folder / "skrivebeskyttet", std::filesystem::perms::owner_all);
}

// A child process stands in for another running copy of the program: it takes the lock file
// the way every copy does and waits to be killed, as a crashing copy would be.
TEST(sentinel_test, a_lock_held_by_another_process_blocks_until_that_process_dies) {
  Temporary_folder folder;
  const auto guarded = folder / "Firma 2024";
  const auto lock_file = folder / "~Firma 2024.lock";

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only async-signal-safe calls between fork and the end of the child.
    const int descriptor = ::open(lock_file.c_str(), O_RDWR | O_CREAT, 0600);
    if (descriptor < 0 || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child could not take the lock";
  ::close(ready[0]);

  expect_lock_refused(guarded);
  std::error_code error;
  EXPECT_FALSE(Sentinel(guarded, error).holds_lock());

  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);

  // The dead process left its lock file behind, but no lock.
  EXPECT_TRUE(std::filesystem::exists(lock_file));
  Sentinel after(guarded, 1);
  EXPECT_TRUE(after.holds_lock());
}

TEST(sentinel_test, tries_again_until_the_holder_lets_go) {
  Temporary_folder folder;
  const auto guarded = folder / "index.csv";
  auto holder = std::make_unique<Sentinel>(guarded, 1);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    holder.reset();
  });
  // Up to five seconds of tries; the holder lets go long before.
  Sentinel waiting(guarded, 50);
  releaser.join();
  EXPECT_TRUE(waiting.holds_lock());
}

}  // namespace
}  // namespace valnor
