/*
 * Tests backup_changed_books, which writes one archive per selected book into a target folder.
 * Each test builds a Backup_environment of books, then calls the function with the user files, the
 * target, the names asked for, a function naming each archive, an optional stop flag, a callback
 * and a list that receives the names backed up. Results are checked by unpacking each archive and
 * reading the book name from its master data. The tests also check each book's stored last-backup
 * stamp and that the folders of skipped books are untouched.
 */
#include "talvero_engine/backup/automatic_backup.h"

#include "support/expect_error.h"
#include "talvero_engine/backup/backup_file_name.h"
#include "talvero_engine/backup_test_support.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_engine/data_folder/user_cancel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace valnor {
namespace {

using testing::Backup_environment;
using testing::folder_contents;
using testing::Lock_held_elsewhere;
using testing::read_file;
using testing::set_stored_metadata;
using testing::stored_metadata;
using testing::thrown_by;
using testing::unpack_archive;
using testing::write_file;

// These are keys in the book's stored metadata, holding the timestamps that decide whether a book
// has changed since its last backup.
constexpr const char* last_update = "Senest opdateret";
constexpr const char* last_backup = "Senest sikkerhedskopieret";

// The archive is named after the book, so each test knows which file to expect, for example
// "A.talbak".
std::filesystem::path named_after_book(const Book_owner& owner) { return owner.get_name() + ".talbak"; }

// The book names found in the archives of a folder, by file name.
std::map<std::string, std::string> books_in_archives(const std::filesystem::path& folder) {
  // Each archive is unpacked into this scratch folder to read its master data.
  const testing::Temporary_folder scratch;
  std::map<std::string, std::string> books;
  // The map is keyed by archive file name, and each value is the book name read from stamdata.csv
  // inside that archive.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    books[entry.path().filename().string()] =
        read_book_metadata(unpack_archive(entry.path(), scratch.path()) / "stamdata.csv").book_name();
  return books;
}

TEST(automatic_backup_test, backs_up_the_books_changed_since_their_last_backup_and_those_asked_for) {
  Backup_environment environment;
  // Adds a book and writes both stamps into its folder; an empty backup stamp stands for a book
  // never backed up.
  const auto stamped = [&](const std::string& name, const std::string& updated, const std::string& backed_up) {
    const std::filesystem::path folder = environment.add_book(name);
    set_stored_metadata(folder, last_update, updated);
    set_stored_metadata(folder, last_backup, backed_up);
    return folder;
  };
  // There are four cases. "Ny" was never backed up. "Uændret" was backed up one second after its
  // update, so it is skipped. "Ændret" was backed up one second before its update. "Bedt om" was
  // backed up after its update but is asked for by name.
  stamped("Ny", "2024-05-01T11:00:00", "");
  const std::filesystem::path unchanged = stamped("Uændret", "2024-05-01T11:00:00", "2024-05-01T11:00:01");
  stamped("Ændret", "2024-05-01T11:00:00", "2024-05-01T10:59:59");
  stamped("Bedt om", "2024-05-01T11:00:00", "2024-05-02T08:00:00");
  const auto unchanged_before = folder_contents(unchanged);
  // The list starts non-empty, and the expected result holds only the three names, so the function
  // replaces the list's contents rather than appending.
  std::vector<std::string> backed_up{"fra før"};
  int done = 0;

  backup_changed_books(
      environment.user_files(), environment.target.path(), {"Bedt om"}, named_after_book, nullptr, [&] { ++done; },
      &backed_up);

  // In Danish order Æ sorts after Z, so "Ændret" comes last and after "Ny".
  EXPECT_EQ(backed_up, (std::vector<std::string>{"Bedt om", "Ny", "Ændret"}));  // Danish order
  // The callback runs once for the whole run, not once per book.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(books_in_archives(environment.target.path()),
            (std::map<std::string, std::string>{
                {"Bedt om.talbak", "Bedt om"}, {"Ny.talbak", "Ny"}, {"Ændret.talbak", "Ændret"}}));
  // The skipped book's folder is byte for byte as before, so not even its stamp was rewritten.
  EXPECT_EQ(folder_contents(unchanged), unchanged_before);
  // Each backed-up book now has a backup stamp no older than its update.
  for (const char* name : {"Ny", "Ændret", "Bedt om"})
    EXPECT_FALSE(environment.user_files().open_book(name).changed_since_last_backup()) << name;
}

// "Firma A/S" and "Firma AS" get the same file name within one second; a name already taken,
// by this run or an earlier one, gets a number, and no file is ever replaced.
TEST(automatic_backup_test, never_overwrites_one_backup_with_another) {
  {
    Backup_environment environment;
    environment.add_book("Firma A/S");
    environment.add_book("Firma AS");
    const Backup_settings settings;
    std::vector<std::string> backed_up;
    // Default settings are used; per the comment above, both names then map to one file name
    // within the same second.
    backup_changed_books(
        environment.user_files(), environment.target.path(), {},
        [&](const Book_owner& owner) { return book_backup_file_name(owner.get_name(), settings); }, nullptr, {},
        &backed_up);
    EXPECT_EQ(backed_up.size(), 2u);
    // Only the set of book names is compared, because which of the two books gets the numbered
    // file name is not fixed here.
    std::set<std::string> books;
    for (const auto& [file, book] : books_in_archives(environment.target.path()))
      books.insert(book);
    EXPECT_EQ(books, (std::set<std::string>{"Firma A/S", "Firma AS"}));
  }
  {
    Backup_environment environment;
    environment.add_book("A");
    environment.add_book("B");
    // This file is left by an earlier run and already has the name the namer will return.
    write_file(environment.target / "kopi.talbak", "fra en tidligere kørsel");
    backup_changed_books(
        environment.user_files(), environment.target.path(), {},
        [](const Book_owner&) { return std::filesystem::path("kopi.talbak"); }, nullptr, {}, nullptr);
    EXPECT_EQ(read_file(environment.target / "kopi.talbak"), "fra en tidligere kørsel");
    // The old file is removed so that books_in_archives only unpacks real archives.
    std::filesystem::remove(environment.target / "kopi.talbak");
    EXPECT_EQ(books_in_archives(environment.target.path()),
              (std::map<std::string, std::string>{{"kopi (2).talbak", "A"}, {"kopi (3).talbak", "B"}}));
  }
}

TEST(automatic_backup_test, skips_a_book_that_another_running_copy_holds_open) {
  Backup_environment environment;
  environment.add_book("A");
  const std::filesystem::path held = environment.add_book("B");
  environment.add_book("C");
  const auto held_before = folder_contents(held);
  // This lock is held as if by another running copy, and the test expects it to cover book B.
  // held() is asserted so the test cannot pass without the lock actually being taken.
  const Lock_held_elsewhere other(environment.data() / "~2.lock");
  ASSERT_TRUE(other.held());
  std::vector<std::string> backed_up;

  backup_changed_books(environment.user_files(), environment.target.path(), {}, named_after_book, nullptr, {},
                       &backed_up);

  // B is skipped without an error and the run goes on to C.
  EXPECT_EQ(backed_up, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(folder_contents(held), held_before);
  EXPECT_FALSE(std::filesystem::exists(environment.target / "B.talbak"));
}

// The books before the failing one keep their archives and stamps; the books after it are
// not backed up.
TEST(automatic_backup_test, a_book_that_fails_ends_the_run) {
  Backup_environment environment;
  environment.add_book("A");
  const std::filesystem::path damaged = environment.add_book("B");
  const std::filesystem::path after = environment.add_book("C");
  // B's master data is cut down to a single line, which the metadata reader rejects in its
  // consistency check.
  write_file(damaged / "stamdata.csv", "\"Regnskabsnavn\";\"B\"\n");
  std::vector<std::string> backed_up;
  int done = 0;

  // The error names the book and carries the reader's message, including the file's path.
  testing::expect_runtime_error(
      [&] {
        backup_changed_books(
            environment.user_files(), environment.target.path(), {}, named_after_book, nullptr, [&] { ++done; },
            &backed_up);
      },
      "Regnskabet \"B\"\nkunne ikke sikkerhedskopieres: Fejl ved læsning af metadata fil \"" +
          (damaged / "stamdata.csv").string() + "\": Konsistenscheck fejlede for filen \"" +
          (damaged / "stamdata.csv").string() + "\"");

  // The callback still runs once although the run ends in an error.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(backed_up, (std::vector<std::string>{"A"}));
  EXPECT_TRUE(std::filesystem::exists(environment.target / "A.talbak"));
  // Book A's folder is data()/"1". Its backup stamp was written before B failed.
  EXPECT_NE(stored_metadata(environment.data() / "1", last_backup), "");
  // C is never reached, so its stamp stays empty and no archive is made for it.
  EXPECT_EQ(stored_metadata(after, last_backup), "");
  EXPECT_FALSE(std::filesystem::exists(environment.target / "C.talbak"));
}

TEST(automatic_backup_test, ends_before_any_book_is_touched) {
  struct Case {
    const char* description;
    const char* target;  // inside the test's target folder
    bool stopped;
    const char* type;
    std::string message;  // "<target>" stands for the target's path
  };
  // Each target is relative to the environment's target folder, and "." is the folder itself. Only
  // the stopped case has a usable folder, with the flag already set.
  const Case cases[] = {
      // the folder is gone, perhaps a disk that is not attached
      {"missing folder", "mangler", false, typeid(std::runtime_error).name(),
       "\"<target>\" kan ikke anvendes til automatisk sikkerhedskopiering"},
      // a file where the folder should be
      {"a file", "fil", false, typeid(std::runtime_error).name(),
       "\"<target>\" kan ikke anvendes til automatisk sikkerhedskopiering"},
      // the user stopped it before the first book
      {"stopped", ".", true, typeid(user_cancel).name(), "afbrudt af bruger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Backup_environment environment;
    environment.add_book("A");
    // "fil" is written in every case. This gives the second case a file at its target and lets the
    // last check expect exactly this one entry.
    write_file(environment.target / "fil", "");
    const std::filesystem::path target = environment.target / c.target;
    const auto data_before = folder_contents(environment.data());
    const std::atomic<bool> stop{c.stopped};
    // Even when the run fails before any book, the list is emptied of its earlier contents.
    std::vector<std::string> backed_up{"fra før"};
    int done = 0;

    const testing::Thrown error = thrown_by([&] {
      backup_changed_books(
          environment.user_files(), target, {"A"}, named_after_book, &stop, [&] { ++done; }, &backed_up);
    });

    EXPECT_EQ(error.type, c.type);
    // with_paths puts the actual target path in place of the "<target>" placeholder.
    EXPECT_EQ(error.message, testing::with_paths(c.message, {{"<target>", target}}));
    // Each failure happens before any book is touched, yet the callback still runs exactly once.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(backed_up.empty());
    EXPECT_EQ(folder_contents(environment.data()), data_before);
    // The target holds nothing but "fil": no archive and no partial file.
    EXPECT_EQ(folder_contents(environment.target.path()), (std::map<std::string, std::string>{{"fil", ""}}));
  }
}

// An empty target path breaks the precondition, and the process exits with code 1. The regex
// escapes the parentheses of empty().
TEST(automatic_backup_death_test, needs_a_target_folder) {
  Backup_environment environment;
  EXPECT_EXIT(backup_changed_books(environment.user_files(), {}, {}, named_after_book, nullptr, {}, nullptr),
              ::testing::ExitedWithCode(1), "indgangsbetingelse ikke opfyldt:\n!target_directory.empty\\(\\)");
}

}  // namespace
}  // namespace valnor
