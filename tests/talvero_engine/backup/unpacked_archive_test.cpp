#include "talvero_engine/backup/unpacked_archive.h"

#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/restore_test_support.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/tar_fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using tar_fixtures::archive_bytes;
using tar_fixtures::backup_header_text;
using tar_fixtures::tree_of;
using testing::Book_environment;
using testing::expect_runtime_error;
using testing::folder_contents;
using testing::Program_temporary_folder;
using testing::Temporary_folder;
using testing::write_file;

// The backup of a book "Butik" that has a voucher file.
struct Book_backup {
  Book_backup() {
    testing::new_book_with_voucher(source, "Butik");
    tar::archive_folder(source.folder(), archive, nullptr, backup_header_text);
  }

  Book_environment source;
  Temporary_folder outside;
  fs::path archive = outside / "butik.talbak";
};

TEST(unpacked_archive_test, a_book_backup_unpacks_to_the_book_files_and_goes_with_the_object) {
  const Program_temporary_folder temp;
  Book_backup backup;

  std::optional<Unpacked_archive> first(std::in_place, backup.archive);
  const Unpacked_archive second(backup.archive);
  EXPECT_EQ(first->folder(), temp.path() / "unpack1");
  EXPECT_EQ(second.folder(), temp.path() / "unpack2");
  // The book's files lie directly in the folder, with no book-folder level between.
  EXPECT_EQ(tree_of(first->folder()), tree_of(backup.source.folder()));

  first.reset();
  EXPECT_FALSE(fs::exists(temp.path() / "unpack1"));
  EXPECT_TRUE(fs::exists(temp.path() / "unpack2" / "stamdata.csv"));
}

// Whatever an archive holds, nothing is made outside the unpack folder, and a refused archive
// leaves no unpack folder behind either.
TEST(unpacked_archive_test, refuses_a_hostile_or_damaged_archive_and_leaves_nothing) {
  const Program_temporary_folder temp;
  const Temporary_folder outside;
  const fs::path archive = outside / "fjendtlig.talbak";
  const std::string absolute_name = (outside / "absolut.txt").string();
  const std::string wrapped = "Fejl under behandling af filen \"" + archive.string() + "\": ";

  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  };
  const Case cases[] = {
      // A name that starts at the root.
      {"absolute", archive_bytes({{.name = absolute_name, .data = "x"}}),
       wrapped + "Ugyldigt filnavn i arkivet: \"" + absolute_name + "\""},
      // A name that climbs out, with either separator.
      {"parent", archive_bytes({{.name = "../x", .data = "x"}}), wrapped + "Ugyldigt filnavn i arkivet: \"../x\""},
      {"parent with backslash", archive_bytes({{.name = "..\\x", .data = "x"}}),
       wrapped + "Ugyldigt filnavn i arkivet: \"..\\x\""},
      // A link member that would lead the next member outside.
      {"symbolic link", archive_bytes({{.name = "bilag", .type = '2', .linkname = outside.path().string()},
                                       {.name = "bilag/x", .data = "x"}}),
       wrapped + "Arkivet indeholder \"bilag\", som hverken er en fil eller en folder"},
      {"hard link", archive_bytes({{.name = "stamdata.csv", .type = '1', .linkname = "/etc/passwd"}}),
       wrapped + "Arkivet indeholder \"stamdata.csv\", som hverken er en fil eller en folder"},
      // A good member, then a damaged one: what was unpacked goes again.
      {"damaged after a member", archive_bytes({{.name = "stamdata.csv", .data = "x"}}) + "rest",
       wrapped + "Formatfejl: data efter slutmarkør, position 1664"},
      {"not an archive", "Dette er ikke en sikkerhedskopi\n", wrapped + "Formatfejl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(archive, c.bytes);
    const std::map<std::string, std::string> outside_before = tree_of(outside.path());
    expect_runtime_error([&] { Unpacked_archive unpacked(archive); }, c.error);
    EXPECT_EQ(tree_of(outside.path()), outside_before);
    EXPECT_TRUE(fs::is_empty(temp.path()));
  }

  expect_runtime_error([&] { Unpacked_archive unpacked(outside / "findes ikke.talbak"); },
                       "Filen \"" + (outside / "findes ikke.talbak").string() +
                           "\" kan ikke læses\nFilen eller mappen findes ikke.");
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

// The whole road of a single-book restore: backup archive, unpacked copy, restored book.
TEST(unpacked_archive_test, a_book_restored_from_its_backup_opens_and_equals_its_source) {
  const Program_temporary_folder temp;
  Book_backup backup;

  Book_environment target;
  {
    const Unpacked_archive unpacked(backup.archive);
    const Book restored = target.restore(unpacked.folder());
    EXPECT_EQ(restored.name(), "Butik");
  }
  const Book original = backup.source.open("Butik");
  const Book reopened = target.open("Butik");
  EXPECT_EQ(reopened.daybook(), original.daybook());
  EXPECT_EQ(reopened.daybook_vouchers().voucher_list().size(), 1u);
  // The journal records the restore and nothing else.
  ASSERT_EQ(reopened.journal().entry_count(), original.journal().entry_count() + 1);
  EXPECT_EQ(reopened.start_date(), original.start_date());
  EXPECT_EQ(reopened.end_date(), original.end_date());
  EXPECT_EQ(reopened.metadata().get("uuid1"), original.metadata().get("uuid1"));
  EXPECT_NE(reopened.metadata().get("uuid2"), original.metadata().get("uuid2"));
  EXPECT_FALSE(reopened.metadata().get("Gendannet").empty());
  // Every file but the journal, which records the restore, and the master data is the
  // source's, byte for byte.
  std::map<std::string, std::string> expected = folder_contents(backup.source.folder());
  std::map<std::string, std::string> actual = folder_contents(target.folder());
  for (const char* changed : {"stamdata.csv", "stamdata.csv.checksum", "posteringer.csv", "posteringer.csv.checksum"}) {
    SCOPED_TRACE(changed);
    EXPECT_EQ(expected.erase(changed), 1u);
    EXPECT_EQ(actual.erase(changed), 1u);
  }
  EXPECT_EQ(actual, expected);
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

// A folder of the backup that cannot be listed is named, with the reason for listing, whether
// the walk fails at its start or on its way down.
TEST(unpacked_archive_test, a_folder_that_cannot_be_listed_is_named_with_the_reason) {
  Temporary_folder folder;
  fs::create_directories(folder / "backup" / "1" / "bilag");
  write_file(folder / "backup" / "1" / "bilag" / "kvittering.pdf", "%PDF-1.4");
  const testing::Without_file_privileges user;
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  const std::string reason = "\nDer er ikke adgang til at se, hvad mappen indeholder.";
  const fs::path backup = folder / "backup";
  {
    const testing::Closed_path closed(backup / "1" / "bilag");
    expect_runtime_error([&] { refuse_change_records(backup, backup); },
                         "Sikkerhedskopien \"" + backup.string() + "\" kan ikke indlæses, da mappen \"" +
                             (backup / "1" / "bilag").string() + "\" ikke kan gennemgås" + reason);
  }
  const testing::Closed_path closed(backup);
  expect_runtime_error([&] { refuse_change_records(backup, backup); },
                       "Sikkerhedskopien \"" + backup.string() + "\" kan ikke indlæses, da mappen \"" +
                           backup.string() + "\" ikke kan gennemgås" + reason);
}

}  // namespace
}  // namespace valnor
