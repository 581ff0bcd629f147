#include "support/without_file_privileges.h"

#include "support/closed_path.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace valnor::testing {
namespace {

namespace fs = std::filesystem;

// What listing the folder gives: nothing when it could be listed.
std::error_code listing(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator listed(folder, error);
  return error;
}

// A closed folder refuses this thread and the threads it starts meanwhile, as it refuses a
// user without rights; once the object is gone, root passes again.
TEST(without_file_privileges_test, a_closed_folder_refuses_the_thread_and_its_new_threads_while_it_lives) {
  const Temporary_folder folder;
  const Closed_path closed(folder.path());
  {
    const Without_file_privileges user;
    if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
    EXPECT_EQ(listing(folder.path()), std::errc::permission_denied);
    std::error_code on_worker;
    std::thread([&] { on_worker = listing(folder.path()); }).join();
    EXPECT_EQ(on_worker, std::errc::permission_denied);
  }
  if (::geteuid() == 0) {
    EXPECT_FALSE(listing(folder.path()));
  }
}

// A test that fails half-way leaves its scope through a return or an exception; the
// privileges come back all the same.
TEST(without_file_privileges_test, the_privileges_come_back_however_the_scope_is_left) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root has privileges to give back";
  const Temporary_folder folder;
  const Closed_path closed(folder.path());
  try {
    const Without_file_privileges user;
    ASSERT_TRUE(user.in_force()) << user.why_not();
    ASSERT_TRUE(listing(folder.path()));
    throw std::runtime_error("testen fejlede");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(listing(folder.path()));
}

}  // namespace
}  // namespace valnor::testing
