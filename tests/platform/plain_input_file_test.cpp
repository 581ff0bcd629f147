#include "platform/plain_input_file.h"

#include "platform/file_error_reason.h"
#include "support/temporary_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace valnor::platform {
namespace {

namespace fs = std::filesystem;
using testing::Temporary_folder;
using testing::write_file;

TEST(plain_input_file_test, reads_a_regular_file_and_knows_its_size) {
  Temporary_folder folder;
  write_file(folder / "bilag.pdf", "%PDF-1.4");
  Plain_input_file file(folder / "bilag.pdf");
  EXPECT_EQ(file.size(), 8u);
  char bytes[16];
  EXPECT_EQ(file.read(bytes), 8u);
  EXPECT_EQ(std::string(bytes, 8), "%PDF-1.4");
  EXPECT_EQ(file.read(bytes), 0u);
}

TEST(plain_input_file_test, refuses_links_and_what_is_no_regular_file) {
  Temporary_folder folder;
  write_file(folder / "fil", "x");
  fs::create_symlink(folder / "fil", folder / "lænke");
  ::mkfifo((folder / "fifo").c_str(), 0600);
  struct Case {
    const char* name;
    std::error_code error;
  };
  const Case cases[] = {
      {"lænke", {ELOOP, std::system_category()}},    // a link is refused even when it leads to a regular file
      {"fifo", not_a_regular_file()},                 // would block or never end
      {".", {EISDIR, std::system_category()}},        // a folder
      {"mangler", {ENOENT, std::system_category()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Plain_input_file file(folder / c.name);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code(), c.error);
    }
  }
}

// A file the user chose may be reached through a link; what is no regular file is still refused.
TEST(plain_input_file_test, follows_a_link_when_asked_to) {
  Temporary_folder folder;
  write_file(folder / "fil", "bilag");
  fs::create_symlink(folder / "fil", folder / "lænke");
  fs::create_symlink(folder.path(), folder / "mappelænke");
  Plain_input_file file(folder / "lænke", Plain_input_file::Link::followed);
  char bytes[8];
  EXPECT_EQ(std::string(bytes, file.read(bytes)), "bilag");
  try {
    Plain_input_file folder_file(folder / "mappelænke", Plain_input_file::Link::followed);
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), EISDIR);
  }
}

// Readers that seek get a stream on the file that was checked: a pipe put in its place after the
// check is never opened, and a named pipe chosen at the start is refused without waiting.
TEST(plain_input_file_test, gives_a_seekable_stream_on_the_checked_file) {
  Temporary_folder folder;
  write_file(folder / "arkiv", "0123456789");
  Plain_input_file file(folder / "arkiv");
  fs::remove(folder / "arkiv");
  ::mkfifo((folder / "arkiv").c_str(), 0600);
  std::ifstream stream = file.stream();
  stream.seekg(4);
  std::string rest;
  stream >> rest;
  EXPECT_EQ(rest, "456789");
  try {
    open_plain_input_stream(folder / "arkiv", Plain_input_file::Link::followed);
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), not_a_regular_file());
  }
}

}  // namespace
}  // namespace valnor::platform
