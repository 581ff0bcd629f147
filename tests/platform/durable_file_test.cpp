#include "platform/durable_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>

#include "support/file_faults.h"
#include "support/temporary_folder.h"

namespace valnor::platform {
namespace {

namespace fs = std::filesystem;
using valnor::testing::read_file;
using valnor::testing::Temporary_folder;
using valnor::testing::write_file;

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(durable_file_test, writes_new_content_and_keeps_the_permissions_of_the_file_it_replaces) {
  const Temporary_folder folder;
  const auto target = folder / "indstillinger.csv";
  write_file_durably(target, "første");
  EXPECT_EQ(read_file(target), "første");

  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  write_file_durably(target, "anden");
  EXPECT_EQ(read_file(target), "anden");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"indstillinger.csv"});
}

TEST(durable_file_test, a_writer_of_its_own_fills_the_temporary_file_and_nothing_shows_before_commit) {
  const Temporary_folder folder;
  const auto target = folder / "rapport.pdf";
  write_file(target, "gammel");
  {
    Durable_file file(target);
    std::ofstream(file.temporary_path(), std::ios::binary) << "ny";
    EXPECT_EQ(read_file(target), "gammel");
    file.commit();
    EXPECT_TRUE(file.committed());
  }
  EXPECT_EQ(read_file(target), "ny");
  {
    Durable_file abandoned(target);
    abandoned.write("aldrig");
  }
  EXPECT_EQ(read_file(target), "ny");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"rapport.pdf"});
}

TEST(durable_file_test, a_failure_names_the_target_and_leaves_the_folder_as_it_was) {
  struct Case {
    const char* label;
    const char* target;  // inside the test folder, which holds "mappe/indhold"
    const char* role;
    const char* expected_text;  // followed by the quoted target and the reason below it
    std::errc expected_reason;
    const char* expected_words;
  };
  const Case cases[] = {
      {"folder where the file should be", "mappe", "", "Fejl ved skrivning af filen ", std::errc::is_a_directory,
       "Der står en mappe med samme navn."},
      {"with the file's role", "mappe", "kontoplanen", "Fejl ved skrivning af kontoplanen til filen ",
       std::errc::is_a_directory, "Der står en mappe med samme navn."},
      {"folder that does not exist", "findes-ikke/fil.csv", "", "Kunne ikke åbne filen ",
       std::errc::no_such_file_or_directory, "Filen eller mappen findes ikke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Temporary_folder folder;
    fs::create_directory(folder / "mappe");
    write_file(folder / "mappe" / "indhold", "bevares");
    const auto target = folder / c.target;
    try {
      write_file_durably(target, "nyt indhold", c.role);
      ADD_FAILURE() << "nothing thrown";
    } catch (const Durable_file::write_failed& error) {
      EXPECT_EQ(error.what(), c.expected_text + ("\"" + target.string() + "\"\n") + c.expected_words);
      EXPECT_EQ(error.reason(), c.expected_reason);
    }
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"mappe"});
    EXPECT_EQ(read_file(folder / "mappe" / "indhold"), "bevares");
  }
}

TEST(durable_file_test, never_puts_a_file_in_the_place_of_a_device) {
  try {
    write_file_durably("/dev/full", "nyt indhold");
    ADD_FAILURE() << "nothing thrown";
  } catch (const Durable_file::write_failed& error) {
    EXPECT_EQ(error.what(), std::string("Kunne ikke åbne filen \"/dev/full\"\nDer er ikke adgang til at skrive her."));
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  for (const auto& entry : fs::directory_iterator("/dev"))
    EXPECT_EQ(entry.path().filename().string().find(".full."), std::string::npos) << entry.path();
}

// A failure before the rename leaves the old file and is thrown. The folder's sync after it
// cannot take the new file back, but without it the new name may never reach the disk, so it
// is thrown too; committed() tells the caller that readers find the new file meanwhile.
TEST(durable_file_test, every_failure_is_thrown_and_committed_tells_whether_the_new_file_is_in_place) {
  struct Case {
    long failing_call;  // 1 made, 2 write, 3 sync of the file, 4 rename, 5 sync of the folder
    const char* content_after;
    bool committed;
  };
  const Case cases[] = {{1, "gammel", false}, {2, "gammel", false}, {3, "gammel", false}, {4, "gammel", false},
                        {5, "ny", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing_call);
    const Temporary_folder folder;
    write_file(folder / "fil.csv", "gammel");
    valnor::testing::Faulty_file_calls calls(c.failing_call);
    const Scoped_file_calls in_place(calls);
    // The injected write fails as a full disk, every other call as a failing drive.
    const std::string expected =
        (c.failing_call == 1 ? "Kunne ikke åbne filen \"" : "Fejl ved skrivning af filen \"") +
        (folder / "fil.csv").string() + "\"\n" +
        (c.failing_call == 2 ? "Der er ikke mere plads på drevet." : "Drevet meldte en læse- eller skrivefejl.");
    bool thrown = false;
    try {
      Durable_file file(folder / "fil.csv");
      try {
        file.write("ny");
        file.commit();
      } catch (const Durable_file::write_failed&) {
        EXPECT_EQ(file.committed(), c.committed);
        EXPECT_EQ(file.folder_sync_failure() == std::errc::io_error, c.committed);
        throw;
      }
    } catch (const Durable_file::write_failed& error) {
      thrown = true;
      EXPECT_EQ(error.what(), expected);
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(read_file(folder / "fil.csv"), c.content_after);
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"fil.csv"});
  }
}

void set_file_size_limit(rlim_t bytes) {
  const rlimit limit{bytes, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs in a forked child: writes beyond a small size limit fail with EFBIG instead of
// raising SIGXFSZ, as a full disk would fail them.
[[noreturn]] void write_beyond_size_limit(const fs::path& target, const std::string& expected) {
  std::signal(SIGXFSZ, SIG_IGN);
  set_file_size_limit(4096);
  try {
    write_file_durably(target, std::string(100000, 'x'));
  } catch (const Durable_file::write_failed& error) {
    set_file_size_limit(RLIM_INFINITY);  // the death test's record of stderr is a file too
    std::fputs(error.what(), stderr);
    std::_Exit(error.what() == expected && error.reason() == std::errc::file_too_large ? 0 : 2);
  }
  std::_Exit(3);
}

TEST(durable_file_death_test, a_write_cut_off_by_the_size_limit_leaves_the_old_file) {
  const Temporary_folder folder;
  const auto target = folder / "bilag.csv";
  write_file(target, "gammelt indhold");
  const std::string expected =
      "Fejl ved skrivning af filen \"" + target.string() + "\"\nFilen bliver større end drevet tillader.";
  EXPECT_EXIT(write_beyond_size_limit(target, expected), ::testing::ExitedWithCode(0), "Fejl ved skrivning af filen");
  EXPECT_EQ(read_file(target), "gammelt indhold");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"bilag.csv"});
}

// A name near the longest a file system takes can be written: its temporary file borrows the
// name cut at a whole character, keeping the extension, so a temporary left behind still
// tells what kind of file it was for.
TEST(durable_file_test, a_name_as_long_as_a_file_system_takes_is_written) {
  const Temporary_folder folder;
  std::set<std::string> written;
  // One byte apart, so that one of the two cuts falls inside a letter of two bytes.
  for (const std::string lead : {"Faktura 1 fra ", "Faktura 10 fra "}) {
    SCOPED_TRACE(lead);
    std::string name = lead;
    while (name.size() + 2 + 4 <= 255) name += "æ";
    name += ".pdf";
    Durable_file file(folder / name);
    file.write("pdf");
    const std::string temporary = file.temporary_path().filename().string();
    EXPECT_LE(temporary.size(), 255u);
    const std::optional<Temporary_file_name> told = read_temporary_file_name(temporary);
    ASSERT_TRUE(told);
    ASSERT_TRUE(told->target.ends_with(".pdf"));
    const std::string kept = told->target.substr(0, told->target.size() - 4);
    EXPECT_TRUE(name.starts_with(kept));
    EXPECT_EQ((kept.size() - lead.size()) % 2, 0u) << "a letter was cut in two";
    file.commit();
    EXPECT_EQ(read_file(folder / name), "pdf");
    written.insert(name);
  }
  EXPECT_EQ(names_in(folder.path()), written);
}

}  // namespace
}  // namespace valnor::platform
