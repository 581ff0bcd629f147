#include "talvero_engine/backup/system_restore.h"

#include "platform/durable_change.h"
#include "platform/durable_file.h"
#include "platform/file_calls.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/fingerprinted_file.h"
#include "support/log_capture.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_engine/restore_test_support.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/backup/unpacked_system_backup.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using tar_fixtures::backup_header_text;
using tar_fixtures::tree_of;
using testing::Book_environment;
using testing::expect_runtime_error;
using testing::Faulty_file_calls;
using testing::folder_contents;
using testing::Program_temporary_folder;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;
using testing::write_system_backup;

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The user's data folder with two books, one of them with a voucher file, and the data folder
// a system backup is taken of.
class system_restore_test : public ::testing::Test {
protected:
  system_restore_test() {
    testing::new_book_with_voucher(current, "Gammel");
    current.new_book("Cykler");
  }

  // Restores the backup of the source into the current data folder.
  void restore_from(const Talvero_user_files& source) {
    const fs::path archive = outside / "system.talsysbak";
    write_system_backup(source, archive);
    restore_archive(archive);
  }

  void restore_archive(const fs::path& archive) {
    const Unpacked_system_backup unpacked(archive);
    restore_system(current.user_files, unpacked.unpacked().folder());
  }

  Program_temporary_folder temp;
  Temporary_folder outside;
  Book_environment current;
};

TEST_F(system_restore_test, replaces_every_book_by_the_backup_renumbered_in_its_index_order) {
  // Books in folders 2, 5 and 7, listed in an order that is not the Danish one.
  Book_environment source;
  const std::vector<std::string> made = {"x1", "Cykler", "x3", "x4", "Antik", "x6", "Bøger"};
  for (const std::string& name : made) {
    if (name == "Cykler")
      testing::new_book_with_voucher(source, name);
    else
      source.new_book(name);
  }
  for (const char* name : {"x1", "x3", "x4", "x6"}) source.user_files.delete_book(name);
  const std::set<std::string> not_books = {"index.csv", "index.csv.checksum"};
  ASSERT_EQ(names_in(current.data.path()), (std::set<std::string>{"1", "2", "index.csv", "index.csv.checksum"}));

  restore_from(source.user_files);

  EXPECT_EQ(current.user_files.read_index_file(),
            (std::vector<Book_index_entry>{{1, "Cykler"}, {2, "Antik"}, {3, "Bøger"}}));
  // The books that were here are gone, and so is everything the restore worked with.
  EXPECT_EQ(names_in(current.data.path()), (std::set<std::string>{"1", "2", "3", "index.csv", "index.csv.checksum"}));
  EXPECT_TRUE(fs::is_empty(temp.path()));

  const std::map<int, int> old_folder = {{1, 2}, {2, 5}, {3, 7}};
  for (const auto& [restored, original] : old_folder) {
    SCOPED_TRACE(restored);
    // Every file but the master data is the backup's, byte for byte.
    std::map<std::string, std::string> expected = folder_contents(source.folder(original));
    std::map<std::string, std::string> actual = folder_contents(current.folder(restored));
    EXPECT_EQ(actual.erase("stamdata.csv") + actual.erase("stamdata.csv.checksum"), 2u);
    EXPECT_EQ(expected.erase("stamdata.csv") + expected.erase("stamdata.csv.checksum"), 2u);
    EXPECT_EQ(actual, expected);

    // The master data differ in the book's identity and the time of the restore only.
    const Book_metadata before = read_book_metadata(source.folder(original) / "stamdata.csv");
    const Book_metadata after = read_book_metadata(current.folder(restored) / "stamdata.csv");
    EXPECT_NE(after.get("uuid2"), before.get("uuid2"));
    EXPECT_NE(after.id(), before.id());
    EXPECT_TRUE(before.get("Gendannet").empty());
    EXPECT_FALSE(after.get("Gendannet").empty());
    Key_values kept_before = before.entries();
    Key_values kept_after = after.entries();
    for (const char* key : {"uuid2", "Id", "Gendannet", "generation", "Fjernkopieret"}) {
      kept_before.erase(key);
      kept_after.erase(key);
    }
    EXPECT_EQ(kept_after, kept_before);
  }

  const Book restored = current.open("Cykler");
  EXPECT_EQ(restored.daybook_vouchers().voucher_list().size(), 1u);
  EXPECT_EQ(restored.journal().entry_count(), source.open("Cykler").journal().entry_count());
}

// A folder of a number that the index does not list stays as it is, and no restored book is
// put into it.
TEST_F(system_restore_test, passes_a_folder_that_the_index_does_not_list) {
  Book_environment source;
  source.new_book("Antik");
  fs::create_directory(current.data / "3");
  write_file(current.data / "3" / "egen.txt", "ikke et regnskab");

  restore_from(source.user_files);

  EXPECT_EQ(current.user_files.read_index_file(), (std::vector<Book_index_entry>{{1, "Antik"}}));
  EXPECT_EQ(testing::read_file(current.data / "3" / "egen.txt"), "ikke et regnskab");
  EXPECT_EQ(names_in(current.data.path()), (std::set<std::string>{"1", "3", "index.csv", "index.csv.checksum"}));
}

// Everything in the backup is read before a book here is touched: one bad book, or a bad
// index, costs nothing of what is stored.
TEST_F(system_restore_test, a_damaged_backup_leaves_the_data_folder_exactly_as_it_was) {
  const fs::path staged = current.data / "gendannelse1" / "nye";
  struct Case {
    const char* what;
    std::function<void(Book_environment& source)> damage;
    std::string error;
  };
  const Case cases[] = {
      // The second book's chart changed behind its checksum's back.
      {"damaged chart",
       [](Book_environment& source) { write_file(source.folder(2) / "kontoplan.csv", "1000;\"Kasse\"\n"); },
       "Regnskabet \"Antik\" i sikkerhedskopien kan ikke indlæses:\nFejl ved læsning af fil med kontoplan, \"" +
           (staged / "2" / "kontoplan.csv").string() + "\":\nKonsistenscheck fejlede for filen \"" +
           (staged / "2" / "kontoplan.csv").string() + "\""},
      // The second book has no master data.
      {"master data missing",
       [](Book_environment& source) {
         fs::remove(source.folder(2) / "stamdata.csv");
         fs::remove(source.folder(2) / "stamdata.csv.checksum");
       },
       "Regnskabet \"Antik\" i sikkerhedskopien kan ikke indlæses:\nFejl ved læsning af metadata fil \"" +
           (staged / "2" / "stamdata.csv").string() + "\": Konsistenscheck fejlede for filen \"" +
           (staged / "2" / "stamdata.csv").string() + "\""},
      // The index names a folder the backup does not hold.
      {"book folder missing",
       [](Book_environment& source) {
         testing::write_fingerprinted_file(source.data / "index.csv", testing::heading_row + "1;Cykler\n2;Antik\n9;Væk\n");
       },
       "Regnskabet \"Væk\" i sikkerhedskopien kan ikke indlæses:\nMappen \"" + (temp.path() / "unpack1" / "9").string() +
           "\" kan ikke indlæses som regnskab\nFilen eller mappen findes ikke."},
      // Two books of one name could not both be kept.
      {"name twice",
       [](Book_environment& source) {
         testing::write_fingerprinted_file(source.data / "index.csv", testing::heading_row + "1;Cykler\n2;Cykler\n");
       },
       "Et regnskab med navn\n\"Cykler\"\n findes allerede"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment source;
    source.new_book("Cykler");
    source.new_book("Antik");
    c.damage(source);
    const std::map<std::string, std::string> before = tree_of(current.data.path());

    expect_runtime_error([&] { restore_from(source.user_files); }, c.error);

    EXPECT_EQ(tree_of(current.data.path()), before);
    EXPECT_TRUE(fs::is_empty(temp.path()));
  }
}

// A book backup chosen by mistake holds no index: restoring it would delete every book and
// restore none.
TEST_F(system_restore_test, refuses_a_book_backup_and_leaves_the_data_folder_as_it_was) {
  Book_environment source;
  source.new_book("Antik");
  tar::archive_folder(source.folder(), outside / "antik.talbak", nullptr, backup_header_text);
  const std::map<std::string, std::string> before = tree_of(current.data.path());

  expect_runtime_error([&] { restore_archive(outside / "antik.talbak"); },
                       "Sikkerhedskopien indeholder kun ét regnskab og kan ikke indlæses som systemsikkerhedskopi");
  EXPECT_EQ(tree_of(current.data.path()), before);
}

// A record of a change belongs to the folder it was written in. One that came with a backup
// (here one that would delete a book's master data) is never carried out: the backup is
// refused, naming it, and neither the backup's copy nor the data folder changes.
TEST_F(system_restore_test, a_backup_carrying_the_record_of_a_change_is_refused_and_the_record_never_run) {
  Book_environment source;
  source.new_book("Antik");
  const std::string record = "talvero-ændring\t1\nD\t1/stamdata.csv\nslut\t1\n";
  write_file(source.data / ".datamappeændring", record);
  const fs::path archive = outside / "system.talsysbak";
  {
    tar::archive writer(archive, source.data.path(), nullptr, backup_header_text);
    for (const char* name : {"index.csv", "index.csv.checksum", ".datamappeændring"})
      writer.add_file(source.data / name, nullptr);
    writer.add_folder(source.folder(1), nullptr);
    writer.commit();
  }
  const std::map<std::string, std::string> before = tree_of(current.data.path());

  expect_runtime_error([&] { restore_archive(archive); },
                       "Sikkerhedskopien \"" + archive.string() +
                           "\" kan ikke indlæses, da den indeholder \".datamappeændring\", som aldrig hører til en "
                           "sikkerhedskopi");
  EXPECT_EQ(tree_of(current.data.path()), before);

  // Handed the folder itself, the restore refuses it before anything there is read.
  expect_runtime_error([&] { restore_system(current.user_files, source.data.path()); },
                       "Sikkerhedskopien \"" + source.data.path().string() +
                           "\" kan ikke indlæses, da den indeholder \".datamappeændring\", som aldrig hører til en "
                           "sikkerhedskopi");
  EXPECT_EQ(read_file(source.data / ".datamappeændring"), record);
  EXPECT_TRUE(fs::exists(source.folder(1) / "stamdata.csv"));
  EXPECT_EQ(tree_of(current.data.path()), before);
}

TEST_F(system_restore_test, a_book_in_use_stops_the_restore_before_anything_changes) {
  Book_environment source;
  source.new_book("Antik");
  const Book open = current.open("Cykler");
  const std::map<std::string, std::string> before = tree_of(current.data.path());

  expect_runtime_error([&] { restore_from(source.user_files); },
                       "Regnskabet \"Cykler\"\nkunne ikke låses - regnskabet er i brug");
  EXPECT_EQ(tree_of(current.data.path()), before);
}

// The new index is the last step; when it cannot be written, the books already moved go back
// where they were.
// Until the record of the restore stands, a failure leaves the data folder exactly as it was.
TEST_F(system_restore_test, a_failure_before_the_restore_stands_changes_nothing) {
  Book_environment source;
  source.new_book("Antik");
  source.new_book("Bøger");
  const std::map<std::string, std::string> before = tree_of(current.data.path());
  const fs::path record = current.data / ".datamappeændring";
  Faulty_file_calls calls([&](const fs::path& to) { return to == record; });

  {
    const platform::Scoped_file_calls in_place(calls);
    expect_runtime_error([&] { restore_from(source.user_files); },
                         "Ændringen af datamappen \"" + current.data.path().string() +
                             "\" kunne ikke gemmes, og datamappen er uændret.\nDrevet meldte en læse- eller skrivefejl.");
  }

  EXPECT_EQ(tree_of(current.data.path()), before);
  EXPECT_EQ(current.open("Gammel").daybook_vouchers().voucher_list().size(), 1u);
}

// A full or failing data folder is no fault of the backup: the restore names the folder it
// could not write and why, and leaves it as it was.
TEST_F(system_restore_test, a_data_folder_that_cannot_be_written_is_named_with_the_reason) {
  Book_environment source;
  source.new_book("Antik");
  source.new_book("Bøger");
  const fs::path work = current.data / "gendannelse1";
  const auto below_work = [&](const fs::path& path) {
    return path.lexically_relative(work).string().find("..") != 0;
  };
  const auto named = [](const fs::path& path, const std::string& target) {
    const std::optional<platform::Temporary_file_name> name =
        platform::read_temporary_file_name(path.filename().string());
    return name && name->target == target;
  };
  struct Case {
    const char* what;
    std::function<std::unique_ptr<platform::File_calls>()> calls;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder of the restore cannot be made",
       [&] { return std::make_unique<Faulty_file_calls>([&](const fs::path& path) { return path == work / "nye"; }); },
       "Drevet meldte en læse- eller skrivefejl."},
      {"the disk fills while the books are copied",
       [&] { return std::make_unique<testing::Full_disk_calls>(below_work, 2000); },
       "Der er ikke mere plads på drevet."},
      {"a copy's master data cannot take their new identity",
       [&] {
         // Only the master data written anew have a pending checksum; the copied files do not.
         return std::make_unique<Faulty_file_calls>(
             [&](const fs::path& path) { return below_work(path) && named(path, "stamdata.csv.checksum.new"); });
       },
       "Der er ikke mere plads på drevet."},
  };
  const std::map<std::string, std::string> before = tree_of(current.data.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<platform::File_calls> calls = c.calls();
    const platform::Scoped_file_calls in_place(*calls);
    expect_runtime_error([&] { restore_from(source.user_files); },
                         "Sikkerhedskopien kunne ikke gendannes, da der ikke kunne skrives i datamappen \"" +
                             current.data.path().string() + "\". Datamappen er uændret.\n" + c.reason);
    EXPECT_EQ(tree_of(current.data.path()), before);
  }
}

// Once it stands, a failure while its folders move is no failure of the restore: it is only
// logged, in Danish, and whoever next uses the data folder finds the restore finished.
TEST_F(system_restore_test, a_failure_once_the_restore_stands_is_logged_and_finished_later) {
  Book_environment source;
  source.new_book("Antik");
  Faulty_file_calls calls([&](const fs::path& to) { return to == current.data / "1"; });

  {
    const testing::Log_capture log;
    const platform::Scoped_file_calls in_place(calls);
    restore_from(source.user_files);
    const std::string logged = log.text();
    EXPECT_NE(logged.find("Ændringen i mappen \"" + current.data.path().string() +
                          "\" er gemt, men kunne ikke gøres færdig: \""),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("\" kunne ikke flyttes til \"" + (current.data / "1").string() +
                          "\"\nDrevet meldte en læse- eller skrivefejl."),
              std::string::npos)
        << logged;
  }

  const Talvero_user_files reopened(current.data.path());
  EXPECT_EQ(reopened.get_book_names(), std::vector<std::string>{"Antik"});
  EXPECT_EQ(names_in(current.data.path()), (std::set<std::string>{"1", "index.csv", "index.csv.checksum"}));
}

}  // namespace
}  // namespace valnor
