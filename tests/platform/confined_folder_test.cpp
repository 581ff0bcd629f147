#include "platform/confined_folder.h"

#include "support/temporary_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace valnor::platform {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

TEST(confined_folder_test, makes_folders_and_files_below_the_root) {
  Temporary_folder sandbox;
  fs::create_directory(sandbox / "rod");
  const Confined_folder root(sandbox / "rod");

  root.make_folder(std::vector<std::string>{"bilag"});
  root.make_folder(std::vector<std::string>{"bilag"});  // already there: fine
  Plain_output_file file = root.create_file(std::vector<std::string>{"bilag", "æøå.pdf"});
  file.write("indhold");
  file.close();
  EXPECT_EQ(read_file(sandbox / "rod" / "bilag" / "æøå.pdf"), "indhold");

  // An existing file is emptied, as a later member of the same name replaces an earlier one.
  root.create_file(std::vector<std::string>{"bilag", "æøå.pdf"}).close();
  EXPECT_EQ(read_file(sandbox / "rod" / "bilag" / "æøå.pdf"), "");
}

// Every way a link, a file in a folder's place or a name that is no plain name could lead
// somewhere else, and what is refused instead.
TEST(confined_folder_test, never_passes_through_or_writes_through_a_link) {
  Temporary_folder sandbox;
  const fs::path root_path = sandbox / "rod";
  fs::create_directory(root_path);
  fs::create_directory(sandbox / "ude");
  write_file(sandbox / "ude" / "mål", "urørt");
  fs::create_directory_symlink(sandbox / "ude", root_path / "mappelænke");
  fs::create_symlink(sandbox / "ude" / "mål", root_path / "fillænke");
  fs::create_symlink(sandbox / "ude" / "ny", root_path / "dinglende");
  write_file(root_path / "fil", "");
  ::mkfifo((root_path / "fifo").c_str(), 0600);
  const Confined_folder root(root_path);

  struct Case {
    const char* what;
    bool folder;
    std::vector<std::string> components;
    int error;
  };
  const Case cases[] = {
      {"file through a folder link", false, {"mappelænke", "mål"}, ENOTDIR},
      {"folder through a folder link", true, {"mappelænke", "ny"}, ENOTDIR},
      {"file over a file link", false, {"fillænke"}, ELOOP},
      {"file over a dangling link", false, {"dinglende"}, ELOOP},
      {"folder over a link", true, {"mappelænke"}, ELOOP},
      {"folder where a file is", true, {"fil"}, ENOTDIR},
      {"file inside a file", false, {"fil", "x"}, ENOTDIR},
      {"file into a FIFO", false, {"fifo"}, ENXIO},  // no reader: the open itself fails
      {"missing parent", false, {"mangler", "x"}, ENOENT},
      {"parent part", false, {"..", "x"}, EINVAL},
      {"slash inside a part", false, {"a/b"}, EINVAL},
      {"empty part", true, {""}, EINVAL},
      {"no parts", true, {}, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      if (c.folder)
        root.make_folder(c.components);
      else
        root.create_file(c.components);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::system_error& error) {
      // O_NOFOLLOW|O_DIRECTORY on a link to a folder says ENOTDIR or ELOOP depending on the
      // kernel's path; either way it was refused.
      if (c.error == ENOTDIR && error.code().value() == ELOOP) continue;
      EXPECT_EQ(error.code().value(), c.error) << error.what();
    }
  }
  EXPECT_EQ(read_file(sandbox / "ude" / "mål"), "urørt");
  EXPECT_FALSE(fs::exists(fs::symlink_status(sandbox / "ude" / "ny")));
  EXPECT_FALSE(fs::exists(sandbox / "ude" / "x"));
}

}  // namespace
}  // namespace valnor::platform
