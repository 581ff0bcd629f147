#include "platform/lock_file.h"

#include "support/temporary_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <system_error>
#include <unistd.h>

namespace valnor::platform {
namespace {

using testing::Temporary_folder;
using testing::write_file;

// An open descriptor made by the test, closed when it ends.
struct Descriptor {
  explicit Descriptor(const std::filesystem::path& path) : value(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
  ~Descriptor() {
    if (value >= 0) ::close(value);
  }
  int value;
};

// A competitor opened the old lock file just before its holder released it (remove, then
// close). Locking that file must not count: the path no longer leads to it, so a third party
// could take the fresh file at the same path and both would believe they hold the lock.
TEST(lock_file_test, a_lock_on_a_file_no_longer_at_its_path_does_not_count) {
  Temporary_folder folder;
  const auto lock_path = folder / "~bog.lock";

  write_file(lock_path, "");
  Descriptor removed(lock_path);
  ASSERT_GE(removed.value, 0);
  std::filesystem::remove(lock_path);
  EXPECT_EQ(detail::lock_open_file(removed.value, lock_path), detail::Lock_outcome::replaced);

  write_file(lock_path, "");
  Descriptor replaced(lock_path);
  ASSERT_GE(replaced.value, 0);
  std::filesystem::remove(lock_path);
  write_file(lock_path, "");
  EXPECT_EQ(detail::lock_open_file(replaced.value, lock_path), detail::Lock_outcome::replaced);

  Descriptor current(lock_path);
  ASSERT_GE(current.value, 0);
  EXPECT_EQ(detail::lock_open_file(current.value, lock_path), detail::Lock_outcome::locked);
  Descriptor second(lock_path);
  EXPECT_EQ(detail::lock_open_file(second.value, lock_path), detail::Lock_outcome::held_elsewhere);
}

TEST(lock_file_test, release_leaves_a_file_that_replaced_the_lock_file_alone) {
  Temporary_folder folder;
  const auto lock_path = folder / "~bog.lock";
  Lock_file lock = Lock_file::try_acquire(lock_path);
  ASSERT_TRUE(lock.held());

  // Somebody deleted the lock file by hand and another holder made a new one.
  std::filesystem::remove(lock_path);
  Lock_file newcomer = Lock_file::try_acquire(lock_path);
  ASSERT_TRUE(newcomer.held());

  lock.release();
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(std::filesystem::exists(lock_path));
  newcomer.release();
  EXPECT_FALSE(std::filesystem::exists(lock_path));
}

TEST(lock_file_test, refuses_a_symbolic_link_and_a_folder_in_place_of_the_lock_file) {
  Temporary_folder folder;
  write_file(folder / "target", "data");
  std::filesystem::create_symlink(folder / "target", folder / "~link.lock");
  std::filesystem::create_directory(folder / "~folder.lock");

  // Neither is a lock held by another, and each is told with the system's reason.
  struct Case {
    const char* name;
    int error;
  };
  const Case cases[] = {{"~link.lock", ELOOP}, {"~folder.lock", EISDIR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Lock_file lock = Lock_file::try_acquire(folder / c.name);
      ADD_FAILURE() << "nothing thrown, held: " << lock.held();
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code(), std::error_code(c.error, std::system_category()));
    }
  }
  EXPECT_EQ(testing::read_file(folder / "target"), "data");
}

}  // namespace
}  // namespace valnor::platform
