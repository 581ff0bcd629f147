/*
 * Tests unpack(destination, archive) on archives assembled by the tar_fixtures helpers, usually a
 * preamble from expected_preamble followed by ustar members and an end block. Hostile or damaged
 * archives must throw a runtime_error that wraps the cause in the archive's name, and must leave
 * nothing outside the destination or behind links already there. Archives from other ustar
 * writers, from GNU tar and a stored backup must unpack to the expected tree. Write failures and
 * archives that cannot be read are reported with their reason.
 */
#include "talvero_engine/backup/tar_unpack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/tar_fixtures.h"

namespace valnor::tar {
namespace {

namespace fs = std::filesystem;
using tar_fixtures::archive_bytes;
using tar_fixtures::backup_header_text;
using testing::expect_runtime_error;
using tar_fixtures::expected_preamble;
using tar_fixtures::Member;
using tar_fixtures::member_bytes;
using tar_fixtures::octal;
using tar_fixtures::pattern;
using tar_fixtures::run_program;
using tar_fixtures::tree_of;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

// Every path below the sandbox that is neither the archive nor inside the destination.
std::vector<std::string> written_outside(const fs::path& sandbox, const fs::path& destination) {
  // Walks the whole sandbox and counts a path as inside when its form relative to the destination
  // does not begin with ".."; the archive and the destination's parent and grandparent, which the
  // test itself creates, are left out.
  std::vector<std::string> outside;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox)) {
    const fs::path relative = entry.path().lexically_relative(destination);
    const bool inside = relative.empty() || relative == "." || *relative.begin() != "..";
    if (!inside && entry.path().filename() != "arkiv.talbak" && entry.path() != destination.parent_path() &&
        entry.path() != destination.parent_path().parent_path())
      outside.push_back(entry.path().string());
  }
  return outside;
}

TEST(tar_unpack_test, refuses_hostile_and_damaged_archives_without_writing_outside) {
  Temporary_folder sandbox;
  const fs::path archive = sandbox / "arkiv.talbak";
  // The destination sits two levels down so that a member climbing out with ".." lands in a folder
  // still inside the sandbox, where written_outside can find it.
  const fs::path destination = sandbox / "a" / "b" / "ud";
  const std::string absolute_name = (sandbox / "absolut.txt").string();
  const std::string long_size = "100000000000";  // one above what 11 octal digits hold
  const Member symlink{.name = "lænke", .type = '2', .linkname = "/etc/passwd"};

  struct Case {
    const char* what;
    std::string bytes;
    std::string error;  // after "Fejl under behandling af filen \"<archive>\": "
  };
  // Names that are absolute or hold a ".." part anywhere, also through a backslash or the prefix
  // field, are refused, as is any type but file and folder; bad sizes, magic or checksum are
  // refused; a member whose folder is missing or is a file fails at creation, since no parent
  // folders are made for it; bytes after the end block, a cut-off final block and input shorter
  // than a header are format errors.
  const Case cases[] = {
      {"absolute name", archive_bytes({{.name = absolute_name, .data = "x"}}),
       "Ugyldigt filnavn i arkivet: \"" + absolute_name + "\""},
      {"parent part", archive_bytes({{.name = "../x", .data = "x"}}), "Ugyldigt filnavn i arkivet: \"../x\""},
      {"parent part with backslash", archive_bytes({{.name = "..\\x", .data = "x"}}),
       "Ugyldigt filnavn i arkivet: \"..\\x\""},
      {"parent part deeper down", archive_bytes({{.name = "bilag/", .type = '5'}, {.name = "bilag/../../x", .data = "x"}}),
       "Ugyldigt filnavn i arkivet: \"bilag/../../x\""},
      {"parent in the prefix", archive_bytes({{.name = "x", .data = "x", .prefix = ".."}}),
       "Ugyldigt filnavn i arkivet: \"../x\""},
      {"parent folder", archive_bytes({{.name = "../", .type = '5'}}), "Ugyldigt filnavn i arkivet: \"../\""},
      {"file named .", archive_bytes({{.name = ".", .data = "x"}}), "Ugyldigt filnavn i arkivet: \".\""},
      {"empty name", archive_bytes({{.name = "", .data = "x"}}), "Tomt filnavn"},
      {"hard link", archive_bytes({{.name = "x", .type = '1', .linkname = "/etc/passwd"}}),
       "Arkivet indeholder \"x\", som hverken er en fil eller en folder"},
      {"symbolic link", archive_bytes({symlink}), "Arkivet indeholder \"lænke\", som hverken er en fil eller en folder"},
      {"symbolic link named as a folder", archive_bytes({{.name = "lænke/", .type = '2', .linkname = "/tmp"}}),
       "Arkivet indeholder \"lænke/\", som hverken er en fil eller en folder"},
      {"FIFO", archive_bytes({{.name = "fifo", .type = '6'}}),
       "Arkivet indeholder \"fifo\", som hverken er en fil eller en folder"},
      {"long name extension", archive_bytes({{.name = "././@LongLink", .data = "x", .type = 'L'}}),
       "Arkivet indeholder \"././@LongLink\", som hverken er en fil eller en folder"},
      {"size beyond the archive", archive_bytes({{.name = "x", .data = "kort", .size_field = octal(4096, 11) + '\0'}}),
       "Fil for kort"},
      {"size beyond the format", archive_bytes({{.name = "x", .data = "x", .size_field = long_size}}),
       "Ugyldig størrelse for \"x\" i arkivet"},
      {"size not octal", archive_bytes({{.name = "x", .data = "x", .size_field = std::string("0000000000x\0", 12)}}),
       "Ugyldig størrelse for \"x\" i arkivet"},
      {"folder with a size", archive_bytes({{.name = "d/", .data = "12345", .type = '5'}}),
       "unexpected file size for directory: 5"},
      {"bad magic", archive_bytes({{.name = "x", .magic = "ustar1"}}),
       "Ikke korrekt arkivformat, uventet ustar signatur\"ustar1\""},
      {"bad checksum", archive_bytes({{.name = "x", .checksum_field = std::string("0000001\0", 8)}}), "Checksumfejl"},
      {"member in a missing folder", archive_bytes({{.name = "mangler/x.txt", .data = "x"}}),
       "Kunne ikke oprette filen \"" + (destination / "mangler" / "x.txt").string() +
           "\"\nFilen eller mappen findes ikke."},
      {"member through a file", archive_bytes({{.name = "x", .data = "x"}, {.name = "x/y", .type = '5'}}),
       "Kunne ikke oprette folderen \"" + (destination / "x" / "y").string() + "\"\nMappen findes ikke."},
      {"data after the end block", archive_bytes({{.name = "x", .data = "x"}}) + std::string(512, '\0'),
       "Formatfejl: data efter slutmarkør, position 1664"},
      {"incomplete padding", archive_bytes({{.name = "x", .data = "x"}}).substr(0, 128 + 512 + 100),
       "Fil for kort - ukomplet padding"},
      {"shorter than a header", expected_preamble(backup_header_text) + std::string(300, '\0'), "Formatfejl"},
      {"empty file", "", "Formatfejl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh destination and ends by removing "a" with everything under it,
    // so one case's output cannot hide or cause a write found in the next.
    fs::create_directories(destination);
    write_file(archive, c.bytes);
    expect_runtime_error([&] { unpack(destination, archive); },
                         "Fejl under behandling af filen \"" + archive.string() + "\": " + c.error);
    // Checked even after a refusal: members handled before the failure must also have stayed
    // inside.
    EXPECT_EQ(written_outside(sandbox.path(), destination), std::vector<std::string>{});
    fs::remove_all(sandbox / "a");
  }
}

TEST(tar_unpack_test, never_writes_through_a_link_already_in_the_destination) {
  Temporary_folder sandbox;
  const fs::path destination = sandbox / "ud";
  fs::create_directories(destination);
  fs::create_directories(sandbox / "andet");
  write_file(sandbox / "andet" / "mål.txt", "urørt");
  // The destination already holds a link to a folder outside it and a link to a file outside it;
  // unpacking over either must not follow the link, so the outside file keeps its text and "andet"
  // keeps its single entry.
  fs::create_directory_symlink(sandbox / "andet", destination / "bilag");
  fs::create_symlink(sandbox / "andet" / "mål.txt", destination / "stamdata.csv");
  const fs::path archive = sandbox / "arkiv.talbak";
  struct Case {
    const char* what;
    std::vector<Member> members;
    std::string error;
  };
  // A file below the folder link is reported as if the folder were missing, while a file or folder
  // whose own name is a link is refused with a message that the link is not followed.
  const Case cases[] = {
      {"file through a folder link", {{.name = "bilag/mål.txt", .data = "ny"}},
       "Kunne ikke oprette filen \"" + (destination / "bilag" / "mål.txt").string() + "\"\nMappen findes ikke."},
      {"file over a file link", {{.name = "stamdata.csv", .data = "ny"}},
       "Kunne ikke oprette filen \"" + (destination / "stamdata.csv").string() +
           "\"\nStien går gennem en symbolsk henvisning, som ikke følges."},
      {"folder over a folder link", {{.name = "bilag/", .type = '5'}},
       "Kunne ikke oprette folderen \"" + (destination / "bilag").string() +
           "\"\nStien går gennem en symbolsk henvisning, som ikke følges."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(archive, archive_bytes(c.members));
    expect_runtime_error([&] { unpack(destination, archive); },
                         "Fejl under behandling af filen \"" + archive.string() + "\": " + c.error);
    EXPECT_EQ(read_file(sandbox / "andet" / "mål.txt"), "urørt");
    EXPECT_EQ(tree_of(sandbox / "andet").size(), 1u);
  }
}

// What other ustar writers may put, and this reader takes: a name that fills its field
// without a NUL, the prefix field, GNU's magic, a checksum with leading spaces, "./" names,
// the old type NUL for a file, and an extra zero block after data that ends on a block.
TEST(tar_unpack_test, accepts_what_ustar_writers_may_write) {
  Temporary_folder sandbox;
  const std::string name100(100, 'n');
  // The magic is "ustar " with a space where the ustar format has a NUL, as GNU tar writes it.
  std::string gnu_checksum_member = member_bytes({.name = "gnu.txt", .data = "gnu", .magic = std::string("ustar ", 6)});
  // Rewrite the checksum as "  " and five digits, then NUL: the same number with leading spaces.
  const std::string digits = gnu_checksum_member.substr(148 + 2, 5);
  gnu_checksum_member.replace(148, 8, std::string("  ") + digits + '\0');

  std::string bytes = expected_preamble(backup_header_text);
  // The "./" folder entry stands for the destination itself and adds no entry to the expected
  // tree.
  bytes += member_bytes({.name = "./", .type = '5'});
  bytes += member_bytes({.name = name100, .data = "fuld bredde"});
  bytes += member_bytes({.name = "a/", .type = '5'});
  bytes += member_bytes({.name = "a/b", .type = '5'});  // a folder by its type alone
  // With the prefix field the member's full name becomes "a/b/c.txt", prefix and name joined by a
  // slash.
  bytes += member_bytes({.name = "c.txt", .data = "i a/b", .prefix = "a/b"});
  bytes += member_bytes({.name = "./d.txt", .data = "d", .type = '\0'});
  // The data is exactly one block, so no padding follows it, and an additional zero block comes
  // before the next header.
  bytes += member_bytes({.name = "blok.bin", .data = pattern(512, 'p'), .extra_zero_blocks = 1});
  bytes += gnu_checksum_member;
  // A single zero block closes the archive.
  bytes += std::string(512, '\0');
  write_file(sandbox / "arkiv.talbak", bytes);

  fs::create_directory(sandbox / "ud");
  unpack(sandbox / "ud", sandbox / "arkiv.talbak");
  // Folders appear with a trailing slash and empty contents; "./d.txt" arrives as "d.txt".
  const std::map<std::string, std::string> expected{
      {name100, "fuld bredde"}, {"a/", ""},     {"a/b/", ""},  {"a/b/c.txt", "i a/b"},
      {"d.txt", "d"},           {"blok.bin", pattern(512, 'p')}, {"gnu.txt", "gnu"},
  };
  EXPECT_EQ(tree_of(sandbox / "ud"), expected);
}

// GNU tar ends an archive with two zero blocks; the second passes as the superfluous padding
// after a last member whose data fills whole blocks, with records of one block (-b 1).
TEST(tar_unpack_test, reads_an_archive_written_by_gnu_tar) {
  Temporary_folder sandbox;
  const fs::path book = sandbox / "bog";
  tar_fixtures::make_book_tree(book);
  // A 1024-byte file fills whole blocks and, by its name, sorts last under --sort=name, so GNU
  // tar's second end block falls right after its data, the case the comment above describes.
  write_file(book / "zz_sidste.bin", pattern(1024, 'z'));
  ASSERT_EQ(run_program({"tar", "--format=ustar", "-b", "1", "--sort=name", "-cf", (sandbox / "gnu.tar").string(), "-C",
                         book.string(), "."},
                        sandbox / "tar.txt"),
            0)
      << read_file(sandbox / "tar.txt");

  // The same tar bytes are unpacked once behind the backup preamble and once bare, each time into
  // a fresh destination that is removed afterwards, so the second round cannot pass on the first
  // round's files.
  for (const bool with_preamble : {true, false}) {
    SCOPED_TRACE(with_preamble);
    const std::string tar_bytes = read_file(sandbox / "gnu.tar");
    write_file(sandbox / "arkiv.talbak", (with_preamble ? expected_preamble(backup_header_text) : "") + tar_bytes);
    fs::create_directory(sandbox / "ud");
    unpack(sandbox / "ud", sandbox / "arkiv.talbak");
    EXPECT_EQ(tree_of(sandbox / "ud"), tree_of(book));
    fs::remove_all(sandbox / "ud");
  }
}

// An archive kept from an earlier version of the program still reads.
TEST(tar_unpack_test, reads_a_stored_book_backup) {
  Temporary_folder sandbox;
  // The fixture is read from the test data folder and unpacked straight into the sandbox's root.
  unpack(sandbox.path(), fs::path(VALNOR_TEST_DATA_DIR) / "bog.talbak");
  const std::map<std::string, std::string> expected{
      {"bilag/", ""},
      {"bilag/1-kvittering æøå.pdf", "%PDF-1.4\n% kvittering\n"},
      {"kontoplan.csv", "Kontonr;Navn\n1000;Salg\n"},
      {"stamdata.csv", "\"Regnskabsnavn\";\"Nordlys Tømrer ApS\"\n"},
  };
  EXPECT_EQ(tree_of(sandbox.path()), expected);
}

// A full or failing disk is no fault of the archive: the user learns which folder could not
// be written and why.
TEST(tar_unpack_test, a_destination_that_cannot_be_written_is_named_with_the_reason) {
  struct Case {
    const char* what;
    long failing_call;  // counted from the first call of the unpacking
    const char* reason;
  };
  const Case cases[] = {
      {"the disk fills with the first file", 1, "Der er ikke mere plads på drevet."},
      {"the disk fills with the second file", 2, "Der er ikke mere plads på drevet."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Temporary_folder sandbox;
    const fs::path archive = sandbox / "arkiv.talbak";
    const fs::path destination = sandbox / "ud";
    fs::create_directory(destination);
    write_file(archive, archive_bytes({{.name = "bilag/", .type = '5'},
                                       {.name = "bilag/kvittering.pdf", .data = std::string(100, 'x')},
                                       {.name = "kontoplan.csv", .data = "Kontonr;Navn\n"}}));
    // The calls object makes the numbered file call fail with the full-disk reason, and in_place
    // routes the unpacking's file calls through it until the end of the iteration; whether the
    // first or the second call fails, the message names the destination folder rather than a
    // member.
    testing::Faulty_file_calls calls(c.failing_call);
    const platform::Scoped_file_calls in_place(calls);
    expect_runtime_error([&] { unpack(destination, archive); },
                         "Sikkerhedskopien \"" + archive.string() +
                             "\" kunne ikke pakkes ud, da der ikke kunne skrives i mappen \"" + destination.string() +
                             "\".\n" + c.reason);
  }
}

// An archive that is not there, that is no file (a named pipe would keep the restore waiting
// for ever), or that its user may not read, is named with the reason for reading it.
TEST(tar_unpack_test, names_an_archive_that_cannot_be_read_with_the_reason) {
  Temporary_folder sandbox;
  const fs::path missing = sandbox / "mangler.talbak";
  expect_runtime_error([&] { unpack(sandbox.path(), missing); },
                       "Filen \"" + missing.string() + "\" kan ikke læses\nFilen eller mappen findes ikke.");
  const fs::path pipe = sandbox / "kanal.talbak";
  // mkfifo must succeed for the pipe case to mean anything; 0600 lets the owner read and write it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  expect_runtime_error([&] { unpack(sandbox.path(), pipe); },
                       "Filen \"" + pipe.string() +
                           "\" kan ikke læses\nDet er ikke en almindelig fil, men fx en navngiven kanal eller en enhed.");

  const fs::path closed = sandbox / "lukket.talbak";
  write_file(closed, "talbak");
  const testing::Without_file_privileges user;
  // The skip comes after the missing-file and pipe checks, so those two still run where file modes
  // cannot be made to hold; only the unreadable-file case depends on them.
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  // closed_to_all keeps the file closed for the rest of the test.
  const testing::Closed_path closed_to_all(closed);
  expect_runtime_error([&] { unpack(sandbox.path(), closed); },
                       "Filen \"" + closed.string() +
                           "\" kan ikke læses\nDer er ikke adgang til at læse filen eller mappen.");
}

}  // namespace
}  // namespace valnor::tar
