/*
 * Tests the backup commands: backing up one book, backing up the whole system, and restoring one
 * book, one book out of a system backup, or the whole system. Failures come as a Command_error
 * whose Command_report holds the box's kind, title and text; box_of catches it so a test can
 * compare the whole box. The fixture starts with the books "Butik" and "Anden" and records every
 * replace question and every list of names offered. Most tests snapshot the data folder before a
 * command that fails or is declined, then check that it is unchanged and that the temporary folder
 * is empty.
 */
#include "talvero_engine/backup/backup_commands.h"

#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/backup/unpacked_archive.h"
#include "talvero_engine/backup_test_support.h"
#include "talvero_engine/tar_fixtures.h"
#include "talvero_engine/voucher_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Backup_environment;
using testing::folder_contents;
using testing::read_file;
using testing::write_file;

// The box of the command error that the action throws; an empty title when none was thrown.
template <class Action>
Command_report box_of(Action&& action) {
  // When the action throws nothing, a default report is returned, so a test expecting a box sees
  // an empty title. Any other exception is recorded as a test failure.
  try {
    action();
  } catch (const Command_error& error) {
    return error.report();
  } catch (const std::exception& error) {
    ADD_FAILURE() << "not a command error: " << error.what();
  }
  return {};
}

Command_report error_box(const std::string& title, const std::string& text) {
  return {Command_report::Kind::error, title, text, 0.0};
}

// The files a restore leaves as the backup had them: all but the master data and the
// journal, which records the restore.
std::map<std::string, std::string> kept_by_restore(std::map<std::string, std::string> contents) {
  // The match is by prefix, so any file whose name begins with either name is dropped as well.
  std::erase_if(contents, [](const auto& file) {
    return file.first.starts_with("stamdata.csv") || file.first.starts_with("posteringer.csv");
  });
  return contents;
}

class backup_commands_test : public ::testing::Test {
protected:
  // Every test starts with these two books; get_book_names lists them as "Anden", "Butik".
  backup_commands_test() {
    environment.add_book("Butik");
    environment.add_book("Anden");
  }

  // Every name the restore asks about replacing is recorded in questions, and each question gets
  // the answer given by replace.
  Book restore_file(const fs::path& archive, bool replace) {
    return restore_book_from_backup_file(&user_files(), &environment.books.backup_settings,
                                         &environment.books.temporary_settings, archive,
                                         [&](const std::string& name) {
                                           questions.push_back(name);
                                           return replace;
                                         });
  }

  // The offered names are recorded. The chosen name is returned as the pick, where an empty name
  // picks nothing. Every replace question is answered yes.
  Book restore_from_system_backup(const fs::path& archive, const std::string& chosen) {
    return restore_book_from_system_backup_file(
        &user_files(), &environment.books.backup_settings, &environment.books.temporary_settings, archive,
        [&](const std::vector<std::string>& names) {
          offered = names;
          return chosen;
        },
        [&](const std::string& name) {
          questions.push_back(name);
          return true;
        });
  }

  Talvero_user_files& user_files() { return environment.user_files(); }
  fs::path folder_of(const std::string& name) { return user_files().get_book_folder(name); }
  fs::path target(const std::string& name) const { return environment.target / name; }

  Backup_environment environment;
  std::vector<std::string> questions;
  std::vector<std::string> offered;
};

TEST_F(backup_commands_test, a_book_backed_up_and_restored_over_itself_comes_back_as_it_was_backed_up) {
  int completions = 0;
  back_up_book(user_files(), "Butik", target("butik.talbak"), nullptr, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  // This is the folder as backed up, taken before the daybook change that the restore must undo.
  const auto backed_up = folder_contents(folder_of("Butik"));
  environment.books.open("Butik").update_daybook({Daybook_entry{"1", "2024-05-01", "Efter sikkerhedskopien", "", "", "", "", ""}});

  {
    // The restored Book lives in its own block, so it has gone out of scope before the folder is
    // read below.
    const Book restored = restore_file(target("butik.talbak"), true);
    ASSERT_TRUE(restored.is_valid());
    EXPECT_EQ(restored.name(), "Butik");
    // The daybook is empty again, as in the backup, and the journal's last entry records the
    // restore.
    EXPECT_TRUE(restored.daybook().empty());
    EXPECT_EQ(restored.journal().entries().back().text, "Indlæst fra sikkerhedskopi");
  }
  // Restoring over an existing book asks exactly once, naming that book.
  EXPECT_EQ(questions, std::vector<std::string>{"Butik"});
  EXPECT_EQ(user_files().get_book_names(), (std::vector<std::string>{"Anden", "Butik"}));
  // Every file except the master data and the journal is as it was at backup time.
  EXPECT_EQ(kept_by_restore(folder_contents(folder_of("Butik"))), kept_by_restore(backed_up));
}

TEST_F(backup_commands_test, keeping_the_existing_book_restores_nothing) {
  back_up_book(user_files(), "Butik", target("butik.talbak"), nullptr, nullptr);
  const auto before = folder_contents(environment.data());
  // Declining the question returns an invalid Book, and nothing at all is written.
  EXPECT_FALSE(restore_file(target("butik.talbak"), false).is_valid());
  EXPECT_EQ(questions, std::vector<std::string>{"Butik"});
  EXPECT_EQ(folder_contents(environment.data()), before);
  EXPECT_TRUE(environment.temporary.is_empty());
}

TEST_F(backup_commands_test, a_restore_that_fails_leaves_the_books_as_they_were) {
  back_up_book(user_files(), "Butik", target("butik.talbak"), nullptr, nullptr);
  // A backup whose master data read, but whose chart of accounts was damaged after it was made.
  const fs::path unpacked = testing::unpack_archive(target("butik.talbak"), environment.target.path());
  write_file(unpacked / "kontoplan.csv", read_file(unpacked / "kontoplan.csv") + "x");
  tar::archive_folder(unpacked, target("skadet.talbak"), nullptr, tar_fixtures::backup_header_text);
  write_file(target("tekst.talbak"), "Dette er ikke en sikkerhedskopi\n");
  // The message the archive reader gives for a plain text file is the expected end of the first
  // case's text.
  const std::string not_an_archive =
      testing::message_of<std::runtime_error>([&] { Unpacked_archive archive(target("tekst.talbak")); });
  ASSERT_FALSE(not_an_archive.empty());
  const auto before = folder_contents(environment.data());

  struct Case {
    fs::path archive;
    std::string text;  // the whole text, or its start when it ends in the reader's reason
    bool whole;
  };
  // Only the text-file case has a fully known text. For the missing and damaged files the reader's
  // reason is appended, so only the start is compared. The damaged case names "Butik" because its
  // master data was read.
  const Case cases[] = {
      // the name is not known yet
      {target("tekst.talbak"),
       "Indlæsning af sikkerhedskopi fra filen\n\"" + target("tekst.talbak").string() + "\" mislykkedes:\n" +
           not_an_archive,
       true},
      {target("findes ikke.talbak"),
       "Indlæsning af sikkerhedskopi fra filen\n\"" + target("findes ikke.talbak").string() + "\" mislykkedes:\n",
       false},
      // the name was read from the backup's master data
      {target("skadet.talbak"),
       "Indlæsning af sikkerhedskopi af regnskabet\n\"Butik\"\nfra filen\n\"" + target("skadet.talbak").string() +
           "\" mislykkedes:\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive.string());
    const Command_report box = box_of([&] { restore_file(c.archive, true); });
    EXPECT_EQ(box.title, "Fejl ved indlæsning af sikkerhedskopi");
    if (c.whole)
      EXPECT_EQ(box.text, c.text);
    else
      EXPECT_TRUE(box.text.starts_with(c.text) && box.text.size() > c.text.size()) << box.text;
    EXPECT_EQ(folder_contents(environment.data()), before);
    EXPECT_TRUE(environment.temporary.is_empty());
  }
}

TEST_F(backup_commands_test, a_book_in_use_is_neither_backed_up_nor_replaced) {
  back_up_book(user_files(), "Butik", target("butik.talbak"), nullptr, nullptr);
  // While this Book is open, both the backup and the restore are refused as "in use" and change
  // nothing.
  const Book open = environment.books.open("Butik");
  const auto before = folder_contents(environment.data());
  int completions = 0;
  EXPECT_EQ(box_of([&] { back_up_book(user_files(), "Butik", target("ny.talbak"), nullptr, [&] { ++completions; }); }),
            error_box("Fejl ved backup af regnskab", "Regnskabet \"Butik\" kunne ikke indlæses\nRegnskabet er i brug"));
  // The completion callback runs even though the backup is refused.
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(fs::exists(target("ny.talbak")));
  EXPECT_EQ(box_of([&] { restore_file(target("butik.talbak"), true); }),
            error_box("Fejl ved indlæsning af sikkerhedskopi",
                      "Regnskabet \"Butik\" kunne ikke indlæses\nRegnskabet er i brug"));
  EXPECT_EQ(folder_contents(environment.data()), before);
}

TEST_F(backup_commands_test, a_stopped_or_failed_backup_leaves_no_file_and_an_older_one_as_it_was) {
  // With the stop flag set from the start, both backups stop and the target folder stays empty.
  const std::atomic<bool> stop{true};
  EXPECT_EQ(box_of([&] { back_up_book(user_files(), "Butik", target("butik.talbak"), &stop, nullptr); }),
            error_box("Fejl ved backup af regnskab", "Backup af regnskabet \"Butik\" mislykkedes:\nafbrudt af bruger"));
  EXPECT_EQ(box_of([&] { back_up_system(user_files(), target("system.talsysbak"), &stop, nullptr); }),
            error_box("Fejl ved systemsikkerhedskopiering", "afbrudt af bruger"));
  EXPECT_TRUE(fs::is_empty(environment.target.path()));

  write_file(target("butik.talbak"), "en ældre sikkerhedskopi");
  // The book is given a voucher whose name is too long, which makes the next backup fail.
  testing::add_voucher_with_too_long_name(folder_of("Butik"));
  const Command_report box = box_of([&] { back_up_book(user_files(), "Butik", target("butik.talbak"), nullptr, nullptr); });
  EXPECT_TRUE(box.text.starts_with("Backup af regnskabet \"Butik\" mislykkedes:\n")) << box.text;
  // The failed backup leaves the older file at the same name untouched, and it is the only entry
  // in the target.
  EXPECT_EQ(read_file(target("butik.talbak")), "en ældre sikkerhedskopi");
  EXPECT_EQ(std::distance(fs::directory_iterator(environment.target.path()), fs::directory_iterator()), 1);
}

// A voucher folder or file that the user may not read: the box names it in Danish with the
// reason for what the backup tried, listing the folder or reading the file, never the standard
// library's English; no archive is left.
TEST_F(backup_commands_test, a_voucher_folder_or_file_the_user_may_not_read_is_named_with_the_reason) {
  const testing::Without_file_privileges user;
  // The test is skipped when file modes cannot be made to take effect, rather than passing without
  // checking anything.
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  // Each case closes one path and gives in told the Danish reason expected for it. Both the
  // single-book and the system backup must report it and leave no archive.
  for (const testing::Unreadable_voucher& c : testing::unreadable_vouchers(folder_of("Butik"))) {
    SCOPED_TRACE(c.description);
    const testing::Closed_path closed(c.closed);
    EXPECT_EQ(box_of([&] { back_up_book(user_files(), "Butik", target("butik.talbak"), nullptr, nullptr); }),
              error_box("Fejl ved backup af regnskab", "Backup af regnskabet \"Butik\" mislykkedes:\n" + c.told));
    EXPECT_EQ(box_of([&] { back_up_system(user_files(), target("system.talsysbak"), nullptr, nullptr); }),
              error_box("Fejl ved systemsikkerhedskopiering",
                        "Fejl under sikkerhedskopiering af regnskabet \"Butik\":\n" + c.told));
    EXPECT_TRUE(fs::is_empty(environment.target.path()));
  }
}

// A voucher the book lists whose file is gone from the folder cannot be in the archive: the
// backup is made of what there is, and the box says which vouchers it lacks instead of a plain
// success.
TEST_F(backup_commands_test, a_backup_names_the_vouchers_it_lacks) {
  {
    Book book = environment.books.open("Butik");
    write_file(environment.target / "kvittering.pdf", "%PDF-1.4\n");
    // Voucher 7 is added from a file, then both the source and the book's stored copy are removed.
    // The book now lists a voucher whose file is gone.
    book.add_daybook_voucher(testing::number("7"), environment.target / "kvittering.pdf");
    fs::remove(environment.target / "kvittering.pdf");
    const Daybook_vouchers& list = book.daybook_vouchers();
    fs::remove(list.voucher_folder() / list.voucher_list().begin()->stored_filename);
  }
  const std::string lacking = "\n\nSikkerhedskopien mangler dog disse bilagsfiler, som regnskabet har registreret, "
                              "men som ikke findes som almindelige filer i regnskabets mappe:\n\n"
                              "Regnskabet \"Butik\":\nKladdebilag 7: \"kvittering.pdf\"\n\n"
                              "Læg filerne på plads igen, og tag derefter en ny sikkerhedskopi.";
  // Here the command returns a report instead of throwing. It is of the error kind, and the
  // success text is followed by the list of missing vouchers; the system backup reports the same
  // list.
  EXPECT_EQ(back_up_book(user_files(), "Butik", target("butik.talbak"), nullptr, nullptr),
            error_box("Sikkerhedskopien mangler bilagsfiler", "Sikkerhedskopiering er udført" + lacking));
  EXPECT_EQ(back_up_system(user_files(), target("system.talsysbak"), nullptr, nullptr),
            error_box("Sikkerhedskopien mangler bilagsfiler", "Systemsikkerhedskopiering er udført" + lacking));
  // What there is was archived all the same.
  const fs::path unpacked = testing::unpack_archive(target("butik.talbak"), environment.target.path());
  // The voucher file still in the folder was archived despite the missing one.
  EXPECT_EQ(read_file(unpacked / "bilag" / "1-1-kvittering.pdf"), "%PDF-1.4\n% Butik\n");
  // A book with no missing files gets a plain information box titled Talvero.
  EXPECT_EQ(back_up_book(user_files(), "Anden", target("anden.talbak"), nullptr, nullptr),
            (Command_report{Command_report::Kind::information, "Talvero", "Sikkerhedskopiering er udført", 0.0}));
}

TEST_F(backup_commands_test, one_book_comes_back_from_a_system_backup) {
  back_up_system(user_files(), target("system.talsysbak"), nullptr, nullptr);
  const auto backed_up = folder_contents(folder_of("Anden"));
  // Anden is deleted so that restoring it from the system backup asks no replace question.
  user_files().delete_book("Anden");

  // Choosing no name restores nothing, and both backed-up names were offered in order.
  EXPECT_FALSE(restore_from_system_backup(target("system.talsysbak"), "").is_valid());
  EXPECT_EQ(offered, (std::vector<std::string>{"Anden", "Butik"}));
  EXPECT_EQ(user_files().get_book_names(), std::vector<std::string>{"Butik"});

  // Restoring Anden asks nothing because no book of that name exists.
  EXPECT_TRUE(restore_from_system_backup(target("system.talsysbak"), "Anden").is_valid());
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(user_files().get_book_names(), (std::vector<std::string>{"Anden", "Butik"}));
  EXPECT_EQ(kept_by_restore(folder_contents(folder_of("Anden"))), kept_by_restore(backed_up));
  EXPECT_TRUE(environment.temporary.is_empty());

  write_file(target("tekst.talsysbak"), "Dette er ikke en sikkerhedskopi\n");
  const Command_report box = box_of([&] { restore_from_system_backup(target("tekst.talsysbak"), "Anden"); });
  EXPECT_EQ(box.title, "Fejl ved indlæsning af sikkerhedskopi");
  EXPECT_TRUE(box.text.starts_with("Indlæsning af systemsikkerhedskopi fra filen\n\"" +
                                   target("tekst.talsysbak").string() + "\" mislykkedes:\n"))
      << box.text;
  // Restoring the whole system from the same file gives the same text under a different title, and
  // neither command changes the books.
  const Command_report whole = box_of([&] { restore_system_from_backup_file(user_files(), target("tekst.talsysbak")); });
  EXPECT_EQ(whole.title, "Fejl ved indlæsning af systemsikkerhedskopi");
  EXPECT_EQ(whole.text, box.text);
  EXPECT_EQ(user_files().get_book_names(), (std::vector<std::string>{"Anden", "Butik"}));
}

// A system backup chosen for the restore of one book: the box says what the file is and where
// it is restored, and nothing changes.
TEST_F(backup_commands_test, a_system_backup_given_as_one_book_is_named_with_the_command_that_takes_it) {
  back_up_system(user_files(), target("system.talsysbak"), nullptr, nullptr);
  const auto before = folder_contents(environment.data());
  // A system backup given to the single-book restore is refused with a text naming the menu path
  // that takes it. No question is asked and nothing changes.
  const Command_report box = box_of([&] { restore_file(target("system.talsysbak"), true); });
  EXPECT_EQ(box, error_box("Fejl ved indlæsning af sikkerhedskopi",
                           "Indlæsning af sikkerhedskopi fra filen\n\"" + target("system.talsysbak").string() +
                               "\" mislykkedes:\nFilen er en systemsikkerhedskopi med alle regnskaberne.\nEt "
                               "regnskab fra den indlæses med \"Filer\" > \"Indlæs fra sikkerhedskopi\"\n> "
                               "\"Enkelt regnskab fra systemsikkerhedskopi\"."));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(folder_contents(environment.data()), before);
  EXPECT_TRUE(environment.temporary.is_empty());
}

}  // namespace
}  // namespace valnor
