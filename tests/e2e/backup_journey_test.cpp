// Backups through the real program: a book backed up, deleted and restored through the menu's
// commands, and the automatic backup of the changed books when the program closes. The
// files the program left are read back afterwards, the archives with the engine's reader.

#include "e2e/journey_steps.h"
#include "support/temporary_folder.h"
#include "talvero_engine/backup/tar_unpack.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/records/text_constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;

using testing::allow_old_vouchers;
using testing::backup_recommended_title;
using testing::book_list_title;
using testing::choose_path;
using testing::Chooser_field;
using testing::create_book;
using testing::daybook_title;
using testing::drop_on_daybook_line;
using testing::files_added_title;
using testing::first_quarter;
using testing::post_daybook;
using testing::Private_display;
using testing::read_file;
using testing::Talvero_driver;
using testing::type_lines;
using testing::User_home;

// Every file below the folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> files_of(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = read_file(entry.path());
  return files;
}

std::set<std::string> paths_of(const std::map<std::string, std::string>& files) {
  std::set<std::string> paths;
  for (const auto& [path, bytes] : files) paths.insert(path);
  return paths;
}

// The archives the automatic backup left in the folder, oldest first: their names start with
// the time they were made.
std::vector<fs::path> archives_in(const fs::path& folder) {
  std::vector<fs::path> archives;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) archives.push_back(entry.path());
  std::sort(archives.begin(), archives.end());
  return archives;
}

// The files a backup archive holds, read back by the program's own archive reader.
std::map<std::string, std::string> files_in_archive(const fs::path& archive) {
  const testing::Temporary_folder unpacked;
  tar::unpack(unpacked.path(), archive);
  return files_of(unpacked.path());
}

// The box with this title, once the program has shown it with this text (its log may lag
// behind the window a moment), answered with the keys.
void answer_message(Talvero_driver& talvero, const std::string& title, const std::string& text,
                    const std::vector<std::string>& keys) {
  talvero.window(title);
  testing::wait_until([&] { return talvero.last_message(title) == text; }, Talvero_driver::default_bound,
                      "\"" + text + "\" i loggen");
  EXPECT_EQ(talvero.last_message(title), text);
  talvero.answer(title, keys);
}

// The drop of a receipt on a daybook line, and the box that confirms it.
void drop_voucher(Talvero_driver& talvero, unsigned long daybook, int line, const fs::path& file,
                  const std::string& confirmation) {
  drop_on_daybook_line(talvero, daybook, line, {file});
  answer_message(talvero, files_added_title, confirmation, {"Return"});
}

class Backup_journey_test : public ::testing::Test {
protected:
  Private_display display;
  User_home home;
  const testing::Temporary_folder outside;
};

// A user's backup of a book, its deletion and its restore from that backup: the book comes
// back with every file as it was, the daybook's unposted lines and their voucher included;
// only the restore's own mark on the book differs.
TEST_F(Backup_journey_test, a_book_backed_up_deleted_and_restored_comes_back_as_it_was) {
  testing::write_file(outside / "kvittering 3.pdf", "%PDF-1.4\n% bilag 3\n");
  testing::write_file(outside / "kvittering 5.pdf", "%PDF-1.4\n% bilag 5, ikke bogført\n");
  const fs::path archive = outside / "Demo ApS 2025.talbak";

  Talvero_driver talvero(display, home);
  const unsigned long daybook = create_book(talvero, "Demo ApS", "1/1 2025", "31/12 2025");
  ASSERT_NE(daybook, 0u);
  allow_old_vouchers(talvero, daybook);
  type_lines(talvero, daybook, {first_quarter.begin(), first_quarter.begin() + 4});
  drop_voucher(talvero, daybook, 3, outside / "kvittering 3.pdf", "\"kvittering 3.pdf\" tilføjet til bilag 3\n");
  post_daybook(talvero, daybook, home.book_folder("Demo ApS"), "Husleje januar");
  // Two lines, one with its receipt, stay in the daybook unposted.
  type_lines(talvero, daybook, {first_quarter.begin() + 4, first_quarter.begin() + 6});
  drop_voucher(talvero, daybook, 1, outside / "kvittering 5.pdf", "\"kvittering 5.pdf\" tilføjet til bilag 5\n");

  // Filer > Opret sikkerhedskopi > Enkelt regnskab: the book, then the archive's name.
  talvero.menu(daybook, {"alt+f", "i", "r"});
  talvero.answer("Vælg regnskab, der skal sikkerhedskopieres", {"Return"});
  choose_path(talvero, "Vælg filnavn og placering for sikkerhedskopi", Chooser_field::proposed_name, archive);
  // The wait indicator goes by itself when the archive is written.
  answer_message(talvero, "Talvero", "Sikkerhedskopiering er udført", {"Return"});
  ASSERT_TRUE(fs::is_regular_file(archive));

  const fs::path folder = home.book_folder("Demo ApS");
  const std::map<std::string, std::string> before = files_of(folder);
  // The book list's delete key, confirmed.
  const unsigned long book_list = talvero.window(book_list_title);
  talvero.keys(book_list, {"Delete"});
  answer_message(talvero, "Talvero", "Bekræft sletning af følgende regnskaber:\nDemo ApS\n", {"alt+t"});
  testing::wait_until([&] { return !fs::exists(folder); }, Talvero_driver::default_bound, "regnskabsmappen slettes");
  EXPECT_TRUE(home.book_folder("Demo ApS").empty()) << read_file(home.data_folder() / "index.csv");
  talvero.screenshot(talvero.window(book_list_title), "backup_bogliste_efter_sletning");

  // A copy of the backup cut off halfway is refused in Danish, and no book is made of it.
  const fs::path damaged = outside / "Demo ApS afbrudt.talbak";
  const std::string archive_bytes = read_file(archive);
  testing::write_file(damaged, archive_bytes.substr(0, archive_bytes.size() / 2));
  const std::set<std::string> data_folder_names = testing::names_in(home.data_folder());
  talvero.menu(talvero.window(book_list_title), {"alt+f", "d", "r"});
  choose_path(talvero, "Vælg sikkerhedskopi, der skal indlæses", Chooser_field::empty, damaged);
  const std::string restore_error_title = "Fejl ved indlæsning af sikkerhedskopi";
  talvero.window(restore_error_title);
  testing::wait_until([&] { return talvero.message_count(restore_error_title) == 1; }, Talvero_driver::default_bound,
                      "fejlen i loggen");
  EXPECT_NE(talvero.last_message(restore_error_title).find("Fejl under behandling af filen \"" + damaged.string() + "\""),
            std::string::npos)
      << talvero.last_message(restore_error_title);
  talvero.answer(restore_error_title, {"Return"});
  EXPECT_TRUE(home.book_folder("Demo ApS").empty()) << read_file(home.data_folder() / "index.csv");
  EXPECT_EQ(testing::names_in(home.data_folder()), data_folder_names);

  // Filer > Indlæs fra sikkerhedskopi > Enkelt regnskab: the restored book opens in its daybook.
  talvero.menu(talvero.window(book_list_title), {"alt+f", "d", "r"});
  choose_path(talvero, "Vælg sikkerhedskopi, der skal indlæses", Chooser_field::empty, archive);
  answer_message(talvero, "Talvero", "Sikkerhedskopi af regnskabet\n\"Demo ApS\"\nindlæst", {"Return"});
  const unsigned long restored_daybook = talvero.window(daybook_title("Demo ApS"));
  ASSERT_NE(restored_daybook, 0u);
  talvero.screenshot(restored_daybook, "backup_indlæst_kassekladde");
  EXPECT_EQ(talvero.close_and_wait(restored_daybook), 0) << talvero.errors();

  const fs::path restored_folder = home.book_folder("Demo ApS");
  ASSERT_FALSE(restored_folder.empty());
  const std::map<std::string, std::string> after = files_of(restored_folder);
  EXPECT_EQ(paths_of(after), paths_of(before));
  // What the restore writes itself, so that the book and the one it was taken from are told
  // apart: the journal notes the restore at its end, and the master data get a second identity
  // of their own (uuid2, and Id, the digest it is part of) and the time of the restore
  // (Gendannet); writing the journal stamps the time of the last change (Senest opdateret),
  // and every save of the master data counts up its generation. Each file's checksum follows it.
  const std::set<std::string> changed_by_restore = {"posteringer.csv", "posteringer.csv.checksum", "stamdata.csv",
                                                    "stamdata.csv.checksum"};
  for (const auto& [path, bytes] : before) {
    SCOPED_TRACE(path);
    if (!changed_by_restore.contains(path) && after.contains(path)) {
      EXPECT_EQ(after.at(path), bytes);
    }
  }
  const std::string journal = after.at("posteringer.csv");
  EXPECT_TRUE(journal.starts_with(before.at("posteringer.csv")));
  EXPECT_NE(journal.find("Indlæst fra sikkerhedskopi", before.at("posteringer.csv").size()), std::string::npos);
  std::istringstream old_text(before.at("stamdata.csv"));
  const Book_metadata old_master_data(old_text);
  const Book_metadata new_master_data = read_book_metadata(restored_folder / "stamdata.csv");
  std::set<std::string> changed_keys;
  for (const auto& [key, value] : new_master_data.entries())
    if (old_master_data.get(key) != value) changed_keys.insert(key);
  for (const auto& [key, value] : old_master_data.entries())
    if (new_master_data.get(key) != value) changed_keys.insert(key);
  EXPECT_EQ(changed_keys, (std::set<std::string>{"uuid2", "Id", "Gendannet", "generation", "Senest opdateret"}));

  // The daybook holds the unposted lines and their receipt; the journal the posted ones.
  Talvero_user_files user_files(home.data_folder());
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  const Book book(&user_files, &backup_settings, &temporary_settings, std::string("Demo ApS"));
  ASSERT_GE(book.daybook().size(), 2u);
  EXPECT_EQ(book.daybook()[0].tekst, "Annonce");
  EXPECT_EQ(book.daybook()[1].tekst, "Salg på regning");
  EXPECT_EQ(book.daybook_vouchers().voucher_list().size(), 1u);
  EXPECT_EQ(book.vouchers().voucher_list().size(), 1u);
}

// The automatic backup at the close: a book never backed up, or changed since its last backup,
// goes into the folder the user set; a book only opened and looked at does not. The next start
// finds both books, the entries and the setting.
TEST_F(Backup_journey_test, closing_backs_up_the_changed_books_and_the_next_start_finds_everything) {
  const fs::path backup_folder = outside / "autokopi";
  fs::create_directory(backup_folder);
  const auto summary = [&](const std::string& names) {
    return "Følgende regnskaber blev automatisk sikkerhedskopierede:\n\n" + names + "\ntil folderen:\n" +
           backup_folder.string();
  };

  // First run: the folder set through Indstillinger's dialogue, two new books.
  {
    Talvero_driver talvero(display, home);
    talvero.keys(talvero.window(book_list_title), {"alt+i", "o"});
    const std::string setup_title = "Talvero - opsætning af automatisk sikkerhedskopiering";
    talvero.keys(talvero.window(setup_title), {"alt+a"});
    choose_path(talvero, "Vælg mappe til automatiske sikkerhedskopier", Chooser_field::empty, backup_folder);
    talvero.screenshot(talvero.window(setup_title), "backup_automatisk_opsat");
    talvero.answer(setup_title, {"Return"});
    const unsigned long alfa = create_book(talvero, "Alfa ApS", "1/1 2025", "31/12 2025");
    talvero.keys(alfa, {"ctrl+o"});
    const unsigned long beta = create_book(talvero, "Beta ApS", "1/1 2025", "31/12 2025");
    ASSERT_NE(beta, 0u);
    display.close_window(beta);
    answer_message(talvero, "Talvero", summary("Alfa ApS\nBeta ApS\n"), {"Return"});
    EXPECT_EQ(talvero.wait_for_exit(), 0) << talvero.errors();
  }
  const std::vector<fs::path> first_archives = archives_in(backup_folder);
  ASSERT_EQ(first_archives.size(), 2u);
  const fs::path alfa_folder = home.book_folder("Alfa ApS");
  const fs::path beta_folder = home.book_folder("Beta ApS");
  for (const fs::path& archive : first_archives) {
    SCOPED_TRACE(archive.filename().string());
    const bool alfa = archive.filename().string().ends_with(" - Alfa ApS.talbak");
    EXPECT_TRUE(alfa || archive.filename().string().ends_with(" - Beta ApS.talbak"));
    EXPECT_EQ(files_in_archive(archive), files_of(alfa ? alfa_folder : beta_folder));
  }

  // Second run: Beta is only looked at, Alfa gets its first entries.
  std::string journal;
  {
    Talvero_driver talvero(display, home);
    talvero.keys(talvero.window(book_list_title), {"B", "Return"});
    const unsigned long beta = talvero.window(daybook_title("Beta ApS"));
    talvero.keys(beta, {"ctrl+o"});
    talvero.keys(talvero.window(book_list_title), {"A", "Return"});
    const unsigned long alfa = talvero.window(daybook_title("Alfa ApS"));
    ASSERT_NE(alfa, 0u);
    // Both were backed up after their last change.
    EXPECT_EQ(talvero.message_count(backup_recommended_title), 0u);
    allow_old_vouchers(talvero, alfa);
    type_lines(talvero, alfa, {first_quarter.begin(), first_quarter.begin() + 3});
    post_daybook(talvero, alfa, alfa_folder, "Salg kontant");
    journal = read_file(alfa_folder / "posteringer.csv");
    display.close_window(talvero.window(daybook_title("Alfa ApS")));
    answer_message(talvero, "Talvero", summary("Alfa ApS\n"), {"Return"});
    EXPECT_EQ(talvero.wait_for_exit(), 0) << talvero.errors();
  }
  const std::vector<fs::path> second_archives = archives_in(backup_folder);
  ASSERT_EQ(second_archives.size(), 3u);
  std::vector<fs::path> added;
  std::set_difference(second_archives.begin(), second_archives.end(), first_archives.begin(), first_archives.end(),
                      std::back_inserter(added));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(added.front().filename().string().ends_with(" - Alfa ApS.talbak")) << added.front();
  EXPECT_EQ(files_in_archive(added.front()), files_of(alfa_folder));
  EXPECT_NE(files_in_archive(added.front()).at("posteringer.csv").find("Salg kontant"), std::string::npos);

  // Third run: both books are offered, Alfa opens as it was left, and the setting is kept:
  // the close looks for changed books again and finds none.
  {
    Talvero_driver talvero(display, home);
    talvero.keys(talvero.window(book_list_title), {"B", "Return"});
    talvero.keys(talvero.window(daybook_title("Beta ApS")), {"ctrl+o"});
    talvero.keys(talvero.window(book_list_title), {"A", "Return"});
    const unsigned long alfa = talvero.window(daybook_title("Alfa ApS"));
    ASSERT_NE(alfa, 0u);
    EXPECT_EQ(talvero.message_count(backup_recommended_title), 0u);
    // The journal view shows the entries posted in the run before.
    talvero.keys(alfa, {"alt+5"});
    talvero.wait_until_gone(daybook_title("Alfa ApS"));
    const unsigned long journal_view = talvero.window_starting("Talvero - Alfa ApS - ");
    talvero.screenshot(journal_view, "backup_genstartet_journal");
    display.close_window(journal_view);
    answer_message(talvero, "Talvero", "Ingen regnskaber blev sikkerhedskopierede", {"Return"});
    EXPECT_EQ(talvero.wait_for_exit(), 0) << talvero.errors();
  }
  EXPECT_EQ(archives_in(backup_folder), second_archives);
  EXPECT_EQ(read_file(alfa_folder / "posteringer.csv"), journal);
  Talvero_user_files user_files(home.data_folder());
  EXPECT_EQ(user_files.get_remembered_folder(autobackup_folder_key), backup_folder);
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  const Book alfa(&user_files, &backup_settings, &temporary_settings, std::string("Alfa ApS"));
  EXPECT_TRUE(alfa.daybook().empty());
  EXPECT_EQ(alfa.get_balance(Account_or_invoice_number(Account_number(5310))).to_text(true), "44.500,00");
}
}  // namespace
}  // namespace valnor
