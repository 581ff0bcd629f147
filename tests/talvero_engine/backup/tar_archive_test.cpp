#include "talvero_engine/backup/tar_archive.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <set>

#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/tar_fixtures.h"
#include "talvero_engine/backup/tar_unpack.h"
#include "talvero_engine/data_folder/user_cancel.h"

namespace valnor::tar {
namespace {

namespace fs = std::filesystem;
using tar_fixtures::backup_header_text;
using testing::expect_runtime_error;
using tar_fixtures::expected_preamble;
using tar_fixtures::make_book_tree;
using tar_fixtures::pattern;
using tar_fixtures::run_program;
using tar_fixtures::tree_of;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::string without_preamble(const std::string& archive) {
  return archive.substr(128);
}

TEST(tar_archive_test, a_folder_reads_back_unchanged) {
  Temporary_folder sandbox;
  make_book_tree(sandbox / "bog");
  archive_folder(sandbox / "bog", sandbox / "bog.talbak", nullptr, backup_header_text);

  fs::create_directory(sandbox / "ud");
  unpack(sandbox / "ud", sandbox / "bog.talbak");
  // The book's files come back directly in the destination, with no folder level of their own.
  EXPECT_EQ(tree_of(sandbox / "ud"), tree_of(sandbox / "bog"));
}

// Every byte of a small archive where it belongs: preamble, headers in name order, data
// padded to whole blocks, no padding after a full block or an empty file, and exactly one
// end block.
TEST(tar_archive_test, puts_members_in_name_order_in_whole_blocks_with_one_end_block) {
  Temporary_folder sandbox;
  const fs::path folder = sandbox / "bog";
  fs::create_directories(folder / "d");
  // Made out of order, so the listing order of the file system does not decide.
  write_file(folder / "d" / "c.txt", "");
  write_file(folder / "b.bin", pattern(513, 'b'));
  write_file(folder / "a.bin", pattern(512, 'a'));
  archive_folder(folder, sandbox / "bog.talbak", nullptr, backup_header_text);
  const std::string bytes = read_file(sandbox / "bog.talbak");

  EXPECT_EQ(bytes.substr(0, 128), expected_preamble(backup_header_text));
  struct Member {
    std::size_t offset;
    std::string name;
    std::string data;  // padded to whole blocks
  };
  const Member members[] = {
      {128, "a.bin", pattern(512, 'a')},
      {128 + 1024, "b.bin", pattern(513, 'b') + std::string(511, '\0')},
      {128 + 1024 + 1536, "d/", ""},
      {128 + 1024 + 1536 + 512, "d/c.txt", ""},
  };
  for (const Member& member : members) {
    SCOPED_TRACE(member.name);
    EXPECT_EQ(bytes.substr(member.offset, 100), member.name + std::string(100 - member.name.size(), '\0'));
    EXPECT_EQ(bytes.substr(member.offset + 512, member.data.size()), member.data);
  }
  const std::size_t end = 128 + 1024 + 1536 + 512 + 512;
  EXPECT_EQ(bytes.size(), end + 512);
  EXPECT_EQ(bytes.substr(end), std::string(512, '\0'));

  // The same folder always gives the same archive.
  archive_folder(folder, sandbox / "igen.talbak", nullptr, backup_header_text);
  EXPECT_EQ(read_file(sandbox / "igen.talbak"), bytes);
}

// A stand-in gives a file other bytes in the archive, of another size too, under the file's
// own name and place; the file itself is not touched.
TEST(tar_archive_test, a_stand_in_is_archived_in_place_of_its_file) {
  Temporary_folder sandbox;
  make_book_tree(sandbox / "bog");
  write_file(sandbox / "ny_en.txt", pattern(700, 'n'));
  write_file(sandbox / "ny_husleje.pdf", "");
  auto expected = tree_of(sandbox / "bog");
  expected["en.txt"] = pattern(700, 'n');
  expected["bilag/2024/marts/husleje.pdf"] = "";
  const auto before = tree_of(sandbox / "bog");

  // By archive_folder, and by an archive whose folder is added with add_folder, where the
  // stand-in lies below the top level.
  archive_folder(sandbox / "bog", sandbox / "bog.talbak", nullptr, backup_header_text,
                 {{sandbox / "bog" / "en.txt", sandbox / "ny_en.txt"},
                  {sandbox / "bog" / "bilag" / "2024" / "marts" / "husleje.pdf", sandbox / "ny_husleje.pdf"}});
  {
    archive output(sandbox / "data.talbak", sandbox.path(), nullptr, backup_header_text);
    output.add_stand_in(sandbox / "bog" / "bilag" / "2024" / "marts" / "husleje.pdf", sandbox / "ny_husleje.pdf");
    output.add_stand_in(sandbox / "bog" / "en.txt", sandbox / "ny_en.txt");
    output.add_folder(sandbox / "bog", nullptr);
    output.commit();
  }

  fs::create_directory(sandbox / "ud");
  unpack(sandbox / "ud", sandbox / "bog.talbak");
  EXPECT_EQ(tree_of(sandbox / "ud"), expected);
  fs::create_directory(sandbox / "data");
  unpack(sandbox / "data", sandbox / "data.talbak");
  EXPECT_EQ(tree_of(sandbox / "data" / "bog"), expected);
  EXPECT_EQ(tree_of(sandbox / "bog"), before);
}

TEST(tar_archive_test, preamble_holds_a_header_text_of_up_to_72_bytes) {
  Temporary_folder sandbox;
  fs::create_directory(sandbox / "tom");
  const std::string longest(72, 'h');
  struct Case {
    std::string header_text;
    std::string start;  // empty: the archive is not made
  };
  const Case cases[] = {
      {"", std::string(512, '\0')},                              // no preamble: the end block alone
      {longest, "128\n" + longest + "\nRemove first 128 bytes to get a standard tar file\n\n"},  // no spaces
      {longest + "h", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header_text.size());
    const fs::path target = sandbox / "arkiv.talbak";
    if (c.start.empty()) {
      expect_runtime_error([&] { archive_folder(sandbox / "tom", target, nullptr, c.header_text); }, "noise too long");
      EXPECT_FALSE(fs::exists(target));
    } else {
      archive_folder(sandbox / "tom", target, nullptr, c.header_text);
      EXPECT_EQ(read_file(target).substr(0, c.start.size()), c.start);
      fs::create_directory(sandbox / "ud");
      unpack(sandbox / "ud", target);  // an archive with no members reads back too
      EXPECT_TRUE(fs::is_empty(sandbox / "ud"));
      fs::remove(sandbox / "ud");
      fs::remove(target);
    }
  }
}

TEST(tar_archive_test, gnu_tar_lists_and_extracts_the_archive_behind_the_preamble) {
  Temporary_folder sandbox;
  make_book_tree(sandbox / "bog");
  archive_folder(sandbox / "bog", sandbox / "bog.talbak", nullptr, backup_header_text);
  write_file(sandbox / "bog.tar", without_preamble(read_file(sandbox / "bog.talbak")));

  // In the C locale GNU tar would escape the bytes of "æøå" in the names it lists.
  ASSERT_EQ(run_program({"tar", "--quoting-style=literal", "-tf", (sandbox / "bog.tar").string()}, sandbox / "liste.txt"), 0)
      << read_file(sandbox / "liste.txt");
  std::string expected_list;
  for (const auto& [name, content] : tree_of(sandbox / "bog")) expected_list += name + "\n";
  std::string list = read_file(sandbox / "liste.txt");
  // GNU tar notes the single end block on stderr; every other line is a member name.
  const std::string lone_block_note = "tar: A lone zero block at";
  if (const auto note = list.find(lone_block_note); note != std::string::npos) list.erase(note, list.find('\n', note) + 1 - note);
  EXPECT_EQ(list, expected_list);

  fs::create_directory(sandbox / "ud");
  ASSERT_EQ(run_program({"tar", "-xf", (sandbox / "bog.tar").string(), "-C", (sandbox / "ud").string()},
                        sandbox / "udpak.txt"),
            0)
      << read_file(sandbox / "udpak.txt");
  EXPECT_EQ(tree_of(sandbox / "ud"), tree_of(sandbox / "bog"));
}

// A link could lead out of the book, to another user's file or round in a circle; only what
// really lies in the folder is saved.
TEST(tar_archive_test, leaves_out_links_and_other_special_files) {
  Temporary_folder sandbox;
  fs::create_directories(sandbox / "bog" / "bilag");
  fs::create_directories(sandbox / "andet");
  write_file(sandbox / "andet" / "hemmelig.txt", "fremmede data");
  write_file(sandbox / "bog" / "stamdata.csv", "navn;Bog");
  fs::create_symlink(sandbox / "andet" / "hemmelig.txt", sandbox / "bog" / "fillænke.txt");
  fs::create_directory_symlink(sandbox / "andet", sandbox / "bog" / "bilag" / "mappelænke");
  fs::create_directory_symlink(sandbox / "bog", sandbox / "bog" / "ring");
  ::mkfifo((sandbox / "bog" / "fifo").c_str(), 0600);

  archive_folder(sandbox / "bog", sandbox / "bog.talbak", nullptr, backup_header_text);
  EXPECT_EQ(read_file(sandbox / "bog.talbak").find("fremmede data"), std::string::npos);
  fs::create_directory(sandbox / "ud");
  unpack(sandbox / "ud", sandbox / "bog.talbak");
  const std::map<std::string, std::string> expected{{"bilag/", ""}, {"stamdata.csv", "navn;Bog"}};
  EXPECT_EQ(tree_of(sandbox / "ud"), expected);

  archive output(sandbox / "ny.talbak", sandbox / "bog", nullptr, backup_header_text);
  expect_runtime_error([&] { output.add_file(sandbox / "bog" / "fillænke.txt", nullptr); },
                       "Kunne ikke åbne filen \"" + (sandbox / "bog" / "fillænke.txt").string() +
                           "\"\nStien går gennem en symbolsk henvisning, som ikke følges.");
  expect_runtime_error([&] { output.add_folder(sandbox / "bog" / "ring", nullptr); },
                       "Fejl under tilføjelse af folder \"" + (sandbox / "bog" / "ring").string() + "\" til arkiv");
}

// Every way a backup can end without success leaves the previous backup of the same name as
// it was, and nothing else behind.
TEST(tar_archive_test, a_backup_that_does_not_finish_leaves_the_old_archive) {
  Temporary_folder sandbox;
  const fs::path book = sandbox / "bog";
  make_book_tree(book);
  fs::create_directory(sandbox / "kopier");
  const fs::path target = sandbox / "kopier" / "bog.talbak";
  const std::string quoted_target = "\"" + target.string() + "\"";
  std::atomic<bool> stopped{true};

  struct Case {
    const char* what;
    std::function<void()> backup;
    std::string error;
  };
  const Case cases[] = {
      {"stop flag set before the backup", [&] { archive_folder(book, target, &stopped, backup_header_text); },
       "afbrudt af bruger"},
      {"stop flag set when a folder is added",
       [&] {
         archive output(target, book, nullptr, backup_header_text);
         output.add_file(book / "stor.bin", nullptr);
         output.add_folder(book / "bilag", &stopped);
       },
       "afbrudt af bruger"},
      {"stop flag set while a file is added",
       [&] {
         archive output(target, book, nullptr, backup_header_text);
         output.add_file(book / "stor.bin", &stopped);
       },
       "afbrudt af bruger"},
      {"commit after a cancelled member",
       [&] {
         archive output(target, book, nullptr, backup_header_text);
         try {
           output.add_file(book / "stor.bin", &stopped);
         } catch (const user_cancel&) {
         }
         output.commit();
       },
       "Fejl under behandling af filen " + quoted_target},
      {"never committed",
       [&] {
         archive output(target, book, nullptr, backup_header_text);
         output.add_folder(book / "bilag", nullptr);
         throw std::runtime_error("noget andet gik galt");
       },
       "noget andet gik galt"},
      {"file missing", [&] { archive(target, book, nullptr, backup_header_text).add_file(book / "mangler.pdf", nullptr); },
       "Kunne ikke åbne filen \"" + (book / "mangler.pdf").string() + "\"\nFilen eller mappen findes ikke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(target, "forrige sikkerhedskopi");
    expect_runtime_error(c.backup, c.error);
    EXPECT_EQ(read_file(target), "forrige sikkerhedskopi");
    EXPECT_EQ(names_in(sandbox / "kopier"), std::set<std::string>{"bog.talbak"});
  }
}

TEST(tar_archive_test, refuses_an_archive_inside_the_folder_it_holds) {
  Temporary_folder sandbox;
  make_book_tree(sandbox / "bog");
  const fs::path target = sandbox / "bog" / "bilag" / "bog.talbak";
  const std::string error = "Sikkerhedskopien \"" + target.string() + "\" kan ikke gemmes i folderen \"" +
                            (sandbox / "bog").string() + "\", som den skal indeholde";
  expect_runtime_error([&] { archive_folder(sandbox / "bog", target, nullptr, backup_header_text); }, error);
  expect_runtime_error(
      [&] { archive(target, sandbox.path(), nullptr, backup_header_text).add_folder(sandbox / "bog", nullptr); }, error);
  EXPECT_FALSE(fs::exists(target));
  // Beside the folder is fine, also when named through "..".
  EXPECT_NO_THROW(archive_folder(sandbox / "bog", sandbox / "bog" / ".." / "bog.talbak", nullptr, backup_header_text));
}

// The header promises the size the file had when it was opened; data of another length would
// shift every member after it. A file of /proc says size 0 and yet has content.
TEST(tar_archive_test, refuses_a_file_whose_size_differs_from_its_header) {
  Temporary_folder sandbox;
  archive output(sandbox / "arkiv.talbak", "/proc/self", nullptr, "");
  expect_runtime_error([&] { output.add_file("/proc/self/status", nullptr); },
                       "Filen \"/proc/self/status\" blev ændret, mens den blev kopieret til arkivet");
}

void set_file_size_limit(rlim_t bytes) {
  const rlimit limit{bytes, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs in a forked child: a write beyond the size limit fails with EFBIG as on a full disk.
[[noreturn]] void back_up_beyond_size_limit(const fs::path& book, const fs::path& target, const std::string& expected) {
  std::signal(SIGXFSZ, SIG_IGN);
  set_file_size_limit(64 * 1024);
  try {
    archive_folder(book, target, nullptr, backup_header_text);
  } catch (const std::runtime_error& error) {
    set_file_size_limit(RLIM_INFINITY);
    std::fputs(error.what(), stderr);
    std::_Exit(error.what() == expected ? 0 : 2);
  }
  std::_Exit(3);
}

TEST(tar_archive_death_test, a_full_disk_leaves_the_old_archive) {
  Temporary_folder sandbox;
  make_book_tree(sandbox / "bog");
  fs::create_directory(sandbox / "kopier");
  const fs::path target = sandbox / "kopier" / "bog.talbak";
  write_file(target, "forrige sikkerhedskopi");
  // The archive is what could not be written, not the member that was being added.
  const std::string expected = "Fejl ved skrivning af sikkerhedskopien til filen \"" + target.string() +
                               "\"\nFilen bliver større end drevet tillader.";
  EXPECT_EXIT(back_up_beyond_size_limit(sandbox / "bog", target, expected), ::testing::ExitedWithCode(0),
              "Fejl ved skrivning af sikkerhedskopien til filen");
  EXPECT_EQ(read_file(target), "forrige sikkerhedskopi");
  EXPECT_EQ(names_in(sandbox / "kopier"), std::set<std::string>{"bog.talbak"});
}

}  // namespace
}  // namespace valnor::tar
