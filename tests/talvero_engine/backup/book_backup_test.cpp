#include "talvero_engine/backup/book_backup.h"

#include "core/date_time.h"
#include "platform/durable_file.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/folder_sync_faults.h"
#include "talvero_engine/backup/automatic_backup.h"
#include "talvero_engine/backup/system_backup.h"
#include "talvero_engine/backup_test_support.h"
#include "talvero_engine/data_folder/user_cancel.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace valnor {
namespace {

using testing::add_voucher_with_too_long_name;
using testing::Backup_environment;
using testing::folder_contents;
using testing::pending_checksum_of;
using testing::read_file;
using testing::stored_metadata;
using testing::thrown_by;
using testing::unpack_archive;
using testing::without_master_data;
using testing::with_paths;
using testing::write_file;

constexpr const char* last_backup = "Senest sikkerhedskopieret";

TEST(book_backup_test, a_stamped_backup_holds_the_book_with_the_stamp_it_gives_the_book) {
  Backup_environment environment;
  const std::filesystem::path folder = environment.add_book("Butik 2024");
  const auto before = folder_contents(folder);
  const std::filesystem::path archive = environment.target / "butik.talbak";
  int done = 0;
  {
    const Book_owner owner = environment.user_files().open_book("Butik 2024");
    backup_book(owner, archive, nullptr, true, [&] { ++done; });
  }
  EXPECT_EQ(done, 1);

  const std::string stamp = stored_metadata(folder, last_backup);
  EXPECT_NO_THROW(Date_time{stamp});
  // The archive holds the book byte for byte as it is now, stamped master data and their
  // checksum included; only the master data changed.
  const std::filesystem::path unpacked = unpack_archive(archive, environment.target.path());
  EXPECT_EQ(folder_contents(unpacked), folder_contents(folder));
  EXPECT_EQ(without_master_data(folder_contents(folder)), without_master_data(before));
  EXPECT_EQ(read_file(archive).substr(0, 36), "128\ntalbak - Talvero sikkerhedskopi\n");
  EXPECT_TRUE(environment.temporary.is_empty());
  EXPECT_NO_THROW(environment.books.open("Butik 2024"));
}

// A backup killed while it wrote leaves its unfinished archive beside the target; the next
// backup into that folder removes it, and only it: not what a running backup writes, not
// another program's file.
TEST(book_backup_test, the_next_backup_removes_what_a_killed_backup_left_in_the_folder) {
  Backup_environment environment;
  environment.add_book("Butik");
  const pid_t killed = ::fork();
  if (killed == 0) ::_exit(0);
  ASSERT_GT(killed, 0);
  ::waitpid(killed, nullptr, 0);
  const std::string here = platform::this_computer_mark();
  const std::string left_by_killed = platform::temporary_file_name({"Butik 2023.talbak", killed, here}, 0);
  const std::string being_written = platform::temporary_file_name({"Butik 2022.talbak", ::getpid(), here}, 99);
  const std::string not_ours = platform::temporary_file_name({"noter.txt", killed, here}, 0);
  for (const std::string& name : {left_by_killed, being_written, not_ours}) write_file(environment.target / name, "x");
  {
    const Book_owner owner = environment.user_files().open_book("Butik");
    backup_book(owner, environment.target / "Butik.talbak", nullptr, true, nullptr);
  }
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(environment.target.path()))
    left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"Butik.talbak", being_written, not_ours}));
}

// The remote backup copies a book without marking it.
TEST(book_backup_test, an_unstamped_backup_leaves_the_book_unchanged) {
  Backup_environment environment;
  const std::filesystem::path folder = environment.add_book("Butik");
  const auto before = folder_contents(folder);
  const std::filesystem::path archive = environment.target / "f";
  {
    const Book_owner owner = environment.user_files().open_book("Butik");
    backup_book(owner, archive, nullptr, false, nullptr);
  }
  EXPECT_EQ(folder_contents(folder), before);
  EXPECT_EQ(folder_contents(unpack_archive(archive, environment.target.path())), before);
  EXPECT_EQ(stored_metadata(folder, last_backup), "");
}

// The book is stamped only once its archive is complete, so a backup that does not get that
// far leaves the book exactly as it was, and an older archive of the same name too.
TEST(book_backup_test, a_backup_that_fails_or_is_stopped_changes_neither_the_book_nor_an_older_archive) {
  struct Case {
    const char* description;
    std::function<void(const std::filesystem::path& book, const std::filesystem::path& archive)> prepare;
    bool stopped;
    const char* type;
    std::string message;  // "<book>" and "<archive>" stand for the paths
  };
  const Case cases[] = {
      // the user stopped it before it began
      {"stopped", [](const auto&, const auto&) {}, true, typeid(user_cancel).name(), "afbrudt af bruger"},
      // fails half-way through the archive, after the stamped master data were made
      {"member name too long", [](const auto& book, const auto&) { add_voucher_with_too_long_name(book); }, false,
       typeid(std::runtime_error).name(),
       "Intern fejl: filnavn er for langt: \"bilag/" + std::string(95, 'x') + ".pdf\""},
      // the finished archive cannot take the target's place
      {"target is a folder",
       [](const auto&, const auto& archive) {
         std::filesystem::remove(archive);
         std::filesystem::create_directory(archive);
         write_file(archive / "x", "x");
       },
       false, typeid(std::runtime_error).name(),
       "Fejl under behandling af filen \"<archive>\"\nDer står en mappe med samme navn."},
      // master data that fail their checksum are not read, let alone stamped
      {"master data damaged",
       [](const auto& book, const auto&) { write_file(book / "stamdata.csv", read_file(book / "stamdata.csv") + "x"); },
       false, typeid(std::runtime_error).name(),
       "Fejl ved læsning af metadata fil \"<book>/stamdata.csv\": Konsistenscheck fejlede for filen "
       "\"<book>/stamdata.csv\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Backup_environment environment;
    const std::filesystem::path folder = environment.add_book("Butik");
    const std::filesystem::path archive = environment.target / "butik.talbak";
    write_file(archive, "den forrige sikkerhedskopi");
    c.prepare(folder, archive);
    const auto book_before = folder_contents(folder);
    const auto target_before = folder_contents(environment.target.path());

    const std::atomic<bool> stop{c.stopped};
    int done = 0;
    const Book_owner owner = environment.user_files().open_book("Butik");
    const testing::Thrown error = thrown_by([&] { backup_book(owner, archive, &stop, true, [&] { ++done; }); });

    EXPECT_EQ(error.type, c.type);
    EXPECT_EQ(error.message, with_paths(c.message, {{"<book>", folder}, {"<archive>", archive}}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(folder_contents(folder), book_before);
    EXPECT_EQ(folder_contents(environment.target.path()), target_before);
    EXPECT_TRUE(environment.temporary.is_empty());
  }
}

// A medium that fills up while a backup is written is named as the file that could not be
// written, with the reason, whatever member of the book was being added; the books and an
// older archive stay as they were.
TEST(book_backup_test, a_full_medium_is_named_with_its_reason_in_every_kind_of_backup) {
  const std::string full = "Fejl ved skrivning af sikkerhedskopien til filen \"<target>/<written>\"\n"
                           "Der er ikke mere plads på drevet.";
  struct Case {
    const char* kind;
    const char* archive;  // an older backup of this name is there
    const char* written;  // the name of the new archive
    std::function<void(Talvero_user_files& user_files, const std::filesystem::path& archive)> back_up;
    std::string message;  // "<target>" and "<written>" stand for the folder and the new name
  };
  const Case cases[] = {
      {"book backup", "A.talbak", "A.talbak",
       [](Talvero_user_files& user_files, const std::filesystem::path& archive) {
         backup_book(user_files.open_book("A"), archive, nullptr, true, {});
       },
       full},
      {"system backup", "alt.talsysbak", "alt.talsysbak",
       [](Talvero_user_files& user_files, const std::filesystem::path& archive) {
         backup_system(user_files, archive, nullptr, {});
       },
       "Fejl under sikkerhedskopiering af regnskabet \"A\":\n" + full},
      // The automatic backup never replaces an older one.
      {"automatic backup", "A.talbak", "A (2).talbak",
       [](Talvero_user_files& user_files, const std::filesystem::path& archive) {
         backup_changed_books(
             user_files, archive.parent_path(), {}, [](const Book_owner& owner) { return owner.get_name() + ".talbak"; },
             nullptr, {}, nullptr);
       },
       "Regnskabet \"A\"\nkunne ikke sikkerhedskopieres: " + full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Backup_environment environment;
    environment.add_book("A");
    const std::filesystem::path archive = environment.target / c.archive;
    write_file(archive, "den forrige sikkerhedskopi");
    const auto data_before = folder_contents(environment.data());
    // Room for the start of the archive, not for the whole book.
    testing::Full_disk_calls medium(
        [&](const std::filesystem::path& made) { return made.parent_path() == environment.target.path(); }, 3000);
    {
      const platform::Scoped_file_calls in_place(medium);
      EXPECT_EQ(testing::message_of<std::runtime_error>([&] { c.back_up(environment.user_files(), archive); }),
                with_paths(c.message, {{"<target>", environment.target.path()}, {"<written>", c.written}}));
    }
    EXPECT_TRUE(medium.refused());
    EXPECT_EQ(folder_contents(environment.data()), data_before);
    EXPECT_EQ(folder_contents(environment.target.path()),
              (std::map<std::string, std::string>{{c.archive, "den forrige sikkerhedskopi"}}));
  }
}

// A write of the master data cut off before its checksum was renamed leaves the checksum
// pending, and the book still opens; its backup must open as well.
TEST(book_backup_test, a_pending_checksum_is_archived_for_the_stamped_master_data) {
  Backup_environment environment;
  const std::filesystem::path folder = environment.add_book("Butik");
  std::filesystem::rename(folder / "stamdata.csv.checksum", pending_checksum_of(folder / "stamdata.csv"));
  const std::filesystem::path archive = environment.target / "butik.talbak";
  {
    const Book_owner owner = environment.user_files().open_book("Butik");
    backup_book(owner, archive, nullptr, true, {});
  }
  const std::filesystem::path unpacked = unpack_archive(archive, environment.target.path());
  EXPECT_EQ(stored_metadata(unpacked, last_backup), stored_metadata(folder, last_backup));
  EXPECT_NO_THROW(environment.books.open("Butik"));
}

// The book is stamped in a change of its own once the archive is complete. Then the archive
// is a good backup, which may have replaced an older one of its name: a stamp that cannot be
// stored costs only the stamp, the book keeps its master data whole, and the message says that
// the archive stays.
TEST(book_backup_test, a_stamp_that_cannot_be_stored_is_reported_and_leaves_the_archive) {
  Backup_environment environment;
  const std::filesystem::path folder = environment.add_book("Butik");
  const testing::Unwritable_file unwritable(folder / "stamdata.csv");
  const std::string master_data = read_file(folder / "stamdata.csv");
  const std::filesystem::path archive = environment.target / "butik.talbak";
  const Book_owner owner = environment.user_files().open_book("Butik");

  const std::string message =
      testing::message_of<std::runtime_error>([&] { backup_book(owner, archive, nullptr, true, {}); });
  EXPECT_EQ(message, "Fejl ved skrivning af metadata til filen \"" + (folder / "stamdata.csv").string() +
                         "\": filen kunne ikke oprettes\nDer er ikke mere plads på drevet.\nSikkerhedskopien \"" + archive.string() +
                         "\" er hel og bliver liggende; kun tidspunktet for den kunne ikke noteres i regnskabet.");
  EXPECT_EQ(read_file(folder / "stamdata.csv"), master_data);
  EXPECT_NE(stored_metadata(unpack_archive(archive, environment.target.path()), last_backup), "");
}

// A stamp whose change stands but whose folder then cannot be synced is made: the backup is
// no failure, and the next one to take the book finishes the stamp, which is the archive's.
TEST(book_backup_test, a_stamp_that_stands_but_cannot_be_finished_is_a_backup_made) {
  Backup_environment environment;
  const std::filesystem::path folder = environment.add_book("Butik");
  const std::filesystem::path archive = environment.target / "butik.talbak";
  {
    const Book_owner owner = environment.user_files().open_book("Butik");
    // The first sync of the book folder makes the staged stamp last; from the second, the
    // record's, on every one fails.
    testing::Failing_folder_syncs syncs(folder, 2);
    const platform::Scoped_file_calls in_place(syncs);
    EXPECT_NO_THROW(backup_book(owner, archive, nullptr, true, {}));
    EXPECT_GT(syncs.failed(), 0);
  }
  environment.user_files().open_book("Butik");
  const std::string stamp = stored_metadata(folder, last_backup);
  EXPECT_NE(stamp, "");
  EXPECT_EQ(stored_metadata(unpack_archive(archive, environment.target.path()), last_backup), stamp);
  EXPECT_NO_THROW(environment.books.open("Butik"));
}

// The stamps hold whole seconds. A book changed in the second the backup begins is stamped
// with a later one, so that a change in the second of the stamp can only come after the
// backup, and counts as a change since it.
TEST(book_backup_test, a_book_changed_in_the_second_of_its_backup_is_stamped_with_a_later_one) {
  Backup_environment environment;
  const std::filesystem::path folder = environment.add_book("Butik");
  const std::string changed = Date_time::now().to_text();
  testing::set_stored_metadata(folder, "Senest opdateret", changed);
  {
    const Book_owner owner = environment.user_files().open_book("Butik");
    backup_book(owner, environment.target / "butik.talbak", nullptr, true, {});
  }
  EXPECT_LT(Date_time(changed), Date_time(stored_metadata(folder, last_backup)));
  const Book_owner owner = environment.user_files().open_book("Butik");
  EXPECT_FALSE(owner.changed_since_last_backup());
  // A change in the second of the stamp comes after the backup.
  testing::set_stored_metadata(folder, "Senest opdateret", stored_metadata(folder, last_backup));
  EXPECT_TRUE(owner.changed_since_last_backup());
}

void back_up_with_file_size_limit(Backup_environment& environment, const std::string& name,
                                  const std::filesystem::path& archive, rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
  const Book_owner owner = environment.user_files().open_book(name);
  backup_book(owner, archive, nullptr, true, {});
}

// A program that dies while it writes the archive never gets to undo anything; the book must
// not be stamped at that point. The size limit kills the child when the archive passes 1 MiB,
// half-way through the voucher file.
TEST(book_backup_death_test, a_backup_cut_off_half_way_leaves_the_book_unstamped) {
  Backup_environment environment;
  const std::filesystem::path folder = environment.add_book("Butik");
  write_file(folder / "bilag" / "2-1-scanning.pdf", std::string(4 * 1024 * 1024, 'x'));
  const std::string master_data = read_file(folder / "stamdata.csv");
  const std::string checksum = read_file(folder / "stamdata.csv.checksum");
  const std::filesystem::path archive = environment.target / "butik.talbak";
  write_file(archive, "den forrige sikkerhedskopi");

  EXPECT_EXIT(back_up_with_file_size_limit(environment, "Butik", archive, 1024 * 1024),
      ::testing::KilledBySignal(SIGXFSZ), "");

  EXPECT_EQ(read_file(folder / "stamdata.csv"), master_data);
  EXPECT_EQ(read_file(folder / "stamdata.csv.checksum"), checksum);
  EXPECT_EQ(read_file(archive), "den forrige sikkerhedskopi");
}

}  // namespace
}  // namespace valnor
