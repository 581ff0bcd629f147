/*
 * Tests Shut_down_backup, which backs up books into the folder remembered as "autokopi" when the
 * program is shut down. It is wanted only when that folder is set and still exists; run takes an
 * optional stop flag and a completion callback, which is called once whether the run succeeds or
 * throws, and summary then gives the box shown to the user. Shut_down_backup::failure turns a
 * thrown exception into the error box. The tests cover archive names, books unchanged since their
 * last backup, lacking vouchers, a stop, a removed folder and voucher files the user may not read.
 */
#include "talvero_engine/backup/shut_down_backup.h"

#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/backup_test_support.h"
#include "talvero_engine/data_folder/user_cancel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <set>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Backup_environment;

// The report of what the task threw.
template <class Action>
Command_report failure_of(Action&& action) {
  // Any std::exception, not only a runtime_error, is caught here and turned into the report the
  // user would see.
  try {
    action();
  } catch (const std::exception& error) {
    return Shut_down_backup::failure(error);
  }
  // The empty report returned after the failure cannot equal a real error box, so the caller's
  // comparison fails too.
  ADD_FAILURE() << "nothing was thrown";
  return {};
}

// The names are sorted so that tests do not depend on the order the directory lists them in.
std::vector<std::string> archives_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

TEST(shut_down_backup_test, without_a_folder_for_it_is_not_wanted) {
  Backup_environment environment;
  environment.add_book("Butik");
  // No folder has been remembered yet, so a backup is not wanted even though a book exists.
  EXPECT_FALSE(Shut_down_backup(environment.user_files(), environment.books.backup_settings, {"Butik"}).wanted());
  // A folder chosen once and removed since counts as none.
  const fs::path gone = environment.target / "væk";
  fs::create_directory(gone);
  environment.user_files().store_remembered_folder("autokopi", gone);
  fs::remove(gone);
  EXPECT_FALSE(Shut_down_backup(environment.user_files(), environment.books.backup_settings, {"Butik"}).wanted());
}

TEST(shut_down_backup_test, two_changed_books_give_two_archives_and_a_summary_naming_them) {
  Backup_environment environment;
  environment.add_book("Butik");
  environment.add_book("Anden");
  environment.user_files().store_remembered_folder("autokopi", environment.target.path());
  Shut_down_backup backup(environment.user_files(), environment.books.backup_settings, {"Butik"});
  ASSERT_TRUE(backup.wanted());
  int completions = 0;
  // A null stop flag means the run cannot be stopped; the callback counts how often completion is
  // signalled.
  backup.run(nullptr, [&] { ++completions; });
  EXPECT_EQ(completions, 1);

  const std::vector<std::string> archives = archives_in(environment.target.path());
  ASSERT_EQ(archives.size(), 2u);
  // Each archive name is a time stamp followed by the book's name, one archive per book.
  static const std::regex book_archive("[0-9]{8}T[0-9]{6} - (Anden|Butik)\\.talbak");
  for (const std::string& name : archives) EXPECT_TRUE(std::regex_match(name, book_archive)) << name;
  // The summary names the books, here "Anden" before "Butik", and the folder they went to.
  EXPECT_EQ(backup.summary(),
            (Command_report{Command_report::Kind::information, "Talvero",
                            "Følgende regnskaber blev automatisk sikkerhedskopierede:\n\nAnden\nButik\n\ntil "
                            "folderen:\n" + environment.target.path().string(),
                            10.0}));

  // Backed up now, neither has changed since; the next shut-down has nothing to do.
  Shut_down_backup again(environment.user_files(), environment.books.backup_settings, {});
  // With nothing changed, run writes no archive and the summary says that no book was backed up.
  again.run(nullptr, nullptr);
  EXPECT_EQ(again.summary(), (Command_report{Command_report::Kind::information, "Talvero",
                                             "Ingen regnskaber blev sikkerhedskopierede", 5.0}));
  EXPECT_EQ(archives_in(environment.target.path()).size(), 2u);
}

// A changed book whose daybook voucher file has gone: it is backed up all the same, and the
// summary names the voucher in a box that stays until the user closes it.
TEST(shut_down_backup_test, the_summary_names_the_vouchers_a_backup_lacks) {
  Backup_environment environment;
  environment.add_book("Butik");
  {
    Book book = environment.books.open("Butik");
    testing::write_file(environment.target / "kvittering.pdf", "%PDF-1.4\n");
    book.add_daybook_voucher(Transaction_or_invoice_number("2"), environment.target / "kvittering.pdf");
    fs::remove(environment.target / "kvittering.pdf");
    const Daybook_vouchers& list = book.daybook_vouchers();
    // Removing the stored copy leaves the daybook list naming a voucher that has no file behind
    // it.
    fs::remove(list.voucher_folder() / list.voucher_list().begin()->stored_filename);
  }
  environment.user_files().store_remembered_folder("autokopi", environment.target.path());
  Shut_down_backup backup(environment.user_files(), environment.books.backup_settings, {"Butik"});
  backup.run(nullptr, nullptr);
  // The book is archived all the same; the lacking voucher only changes the summary.
  EXPECT_EQ(archives_in(environment.target.path()).size(), 1u);
  EXPECT_EQ(backup.summary(),
            (Command_report{Command_report::Kind::error, "Sikkerhedskopien mangler bilagsfiler",
                            "Følgende regnskaber blev automatisk sikkerhedskopierede:\n\nButik\n\ntil folderen:\n" +
                                environment.target.path().string() +
                                "\n\nSikkerhedskopien mangler dog disse bilagsfiler, som regnskabet har registreret, "
                                "men som ikke findes som almindelige filer i regnskabets mappe:\n\n"
                                "Regnskabet \"Butik\":\nKladdebilag 2: \"kvittering.pdf\"\n\n"
                                "Læg filerne på plads igen, og tag derefter en ny sikkerhedskopi.",
                            0.0}));
}

TEST(shut_down_backup_test, a_stop_or_a_failure_is_reported_and_completes_the_task) {
  Backup_environment environment;
  environment.add_book("Butik");
  environment.user_files().store_remembered_folder("autokopi", environment.target.path());
  Shut_down_backup backup(environment.user_files(), environment.books.backup_settings, {});
  // A stop flag that is already set ends the run before any archive is written, and completion is
  // still signalled.
  const std::atomic<bool> stop{true};
  int completions = 0;
  EXPECT_EQ(failure_of([&] { backup.run(&stop, [&] { ++completions; }); }),
            (Command_report{Command_report::Kind::error, "Talvero", "Automatisk sikkerhedskopiering afbrudt", 0.0}));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(fs::is_empty(environment.target.path()));

  const fs::path folder = environment.target.path();
  // Removing the remembered folder after the backup object was made makes run fail with an error
  // naming the folder; completion is signalled again, making two.
  fs::remove(folder);
  EXPECT_EQ(failure_of([&] { backup.run(nullptr, [&] { ++completions; }); }),
            (Command_report{Command_report::Kind::error, "Fejl ved automatisk sikkerhedskopiering",
                            "\"" + folder.string() + "\" kan ikke anvendes til automatisk sikkerhedskopiering",
                            0.0}));
  EXPECT_EQ(completions, 2);
  // The folder is made again so that the environment's target stands once more when the test ends.
  fs::create_directory(folder);
}

// A voucher folder or file that the user may not read ends the automatic backup with a box
// that names it in Danish, with the reason for what was tried.
TEST(shut_down_backup_test, a_voucher_folder_or_file_the_user_may_not_read_is_named_with_the_reason) {
  Backup_environment environment;
  const fs::path book = environment.add_book("Butik");
  environment.user_files().store_remembered_folder("autokopi", environment.target.path());
  const testing::Without_file_privileges user;
  // Where file modes cannot be made to bind the user, the test cannot close a path and is skipped.
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  for (const testing::Unreadable_voucher& c : testing::unreadable_vouchers(book)) {
    SCOPED_TRACE(c.description);
    // Each case closes one path only for its own scope and gets a new Shut_down_backup of its own.
    const testing::Closed_path closed(c.closed);
    Shut_down_backup backup(environment.user_files(), environment.books.backup_settings, {"Butik"});
    EXPECT_EQ(failure_of([&] { backup.run(nullptr, nullptr); }),
              (Command_report{Command_report::Kind::error, "Fejl ved automatisk sikkerhedskopiering",
                              "Regnskabet \"Butik\"\nkunne ikke sikkerhedskopieres: " + c.told, 0.0}));
    // A run that fails on an unreadable voucher leaves nothing in the target folder.
    EXPECT_TRUE(fs::is_empty(environment.target.path()));
  }
}

}  // namespace
}  // namespace valnor
