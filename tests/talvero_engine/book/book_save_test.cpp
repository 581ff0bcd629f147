/*
 * Tests how a Book writes its folder: the error for a file that cannot be created, the stored
 * generation raised by each master-data save, marking a restore, a save_all that fails part way,
 * and bringing older file formats up to format 4. Faults are injected with Obstacle on a file's
 * pending checksum or Unwritable_file on the file itself. Each case then reopens the folder to
 * check it still loads with the same daybook or balances. The cases rely on save_all writing its
 * files in the order of saved_files with stamdata.csv last, and on the file version being raised
 * only after every file of the new format exists.
 */
#include "talvero_engine/book/book.h"

#include "core/fingerprint_protected_file.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::expect_error;
using testing::folder_contents;
using testing::journal_with_one_sale;
using testing::Obstacle;
using testing::Unwritable_file;
using testing::pending_checksum_of;
using testing::read_file;
using testing::remove_book_files;
using testing::rewrite_book_file;
using testing::set_stored_metadata;
using testing::stored_metadata;
using testing::Temporary_folder;

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool starts_with(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(book_save_test, a_file_that_cannot_be_made_names_its_role_and_path) {
  Book_environment environment;
  Book book = environment.new_book("A");
  // With the whole folder gone, creating kontoplan.csv fails; the message ends with the system's
  // reason text.
  std::filesystem::remove_all(book.folder());
  const std::filesystem::path path = book.folder() / "kontoplan.csv";
  expect_error<std::runtime_error>([&] { book.save(book.chart_of_accounts()); },
                                   "Fejl ved skrivning af kontoplan til filen " + quoted(path) +
                                       ": filen kunne ikke oprettes\nFilen eller mappen findes ikke.");
  // The failed save must not create the folder again.
  EXPECT_FALSE(std::filesystem::exists(book.folder()));
}

TEST(book_save_test, each_save_of_the_master_data_raises_the_generation_and_keeps_memory_and_file_alike) {
  Book_environment environment;
  Book book = environment.new_book("A");
  set_stored_metadata(book.folder(), "Filversion", "4");
  const std::string first = book.metadata().generation_text();
  EXPECT_EQ(stored_metadata(book.folder(), "generation"), first);

  book.save(book.metadata());
  EXPECT_EQ(stored_metadata(book.folder(), "Filversion"), "4");
  // The stored program version is overwritten on save with the running program's text, while
  // Filversion keeps the value set above.
  EXPECT_EQ(stored_metadata(book.folder(), "Talvero-version"), "1.0.0.0 t1");
  // stoi ignores the zero padding: a stored 0000000001 becomes 2 after one save and 3 after two.
  EXPECT_EQ(std::stoi(stored_metadata(book.folder(), "generation")), std::stoi(first) + 1);
  // Reading the file back must give the same entries and generation as the book holds in memory.
  const Book_metadata stored = read_book_metadata(book.folder() / "stamdata.csv");
  EXPECT_EQ(book.metadata().entries(), stored.entries());
  EXPECT_EQ(book.metadata().generation_text(), stored.generation_text());

  book.save(book.metadata());
  EXPECT_EQ(std::stoi(stored_metadata(book.folder(), "generation")), std::stoi(first) + 2);
}

TEST(book_save_test, marking_a_restore_gives_a_new_identity_and_stamps_nothing_else) {
  Book_environment environment;
  environment.new_book("A");
  set_stored_metadata(environment.folder(), "Fjernkopieret", "2024-05-01T10:00:00");
  Book book = environment.open("A");
  const Book_metadata before = read_book_metadata(book.folder() / "stamdata.csv");

  // The restore mark writes a new uuid2 and id, clears Fjernkopieret, sets Gendannet and writes
  // generation 2, but leaves the last update time and Filversion alone.
  book.update_and_save_restore_uuid_and_timestamp();
  const Book_metadata after = read_book_metadata(book.folder() / "stamdata.csv");
  EXPECT_NE(after.get("uuid2"), before.get("uuid2"));
  EXPECT_NE(after.id(), before.id());
  EXPECT_EQ(after.get("Fjernkopieret"), "");
  EXPECT_NE(after.get("Gendannet"), "");
  EXPECT_EQ(after.get("generation"), "0000000002");
  EXPECT_EQ(after.last_update(), before.last_update());
  EXPECT_EQ(after.get("Filversion"), before.get("Filversion"));
  // The book in memory keeps generation 1, so the next save computes 1 plus 1 and writes
  // 0000000002 again rather than 3.
  EXPECT_EQ(book.metadata().generation_text(), "0000000001");

  book.save(book.metadata());
  EXPECT_EQ(stored_metadata(book.folder(), "generation"), "0000000002");
}

// The files of save_all in the order it writes them, with the error each one's failure gives.
struct Saved_file {
  const char* name;
  const char* role;  // empty for the voucher lists, whose errors name only the file
};
// The roles are the texts the errors use; efterposteringer.csv is reported under the same role as
// the daybook.
const Saved_file saved_files[] = {
    {"kontoplan.csv", "kontoplan"},
    {"momskoder.csv", "momskoder"},
    {"kassekladde.csv", "kassekladde"},
    {"posteringer.csv", "posteringer"},
    {"bogførte_kladdeposter.csv", "bogførte kladdeposteringer"},
    {"efterposteringer.csv", "kassekladde"},
    {"kunder.csv", "kunderegister"},
    {"varer.csv", "vareregister"},
    {"fakturaer.csv", "fakturaliste"},
    {"firma.csv", "firmadata"},
    {"kladdebilag.csv", ""},
    {"bilag.csv", ""},
    {"stamdata.csv", "metadata"},
};

TEST(book_save_test, a_failure_at_any_file_of_a_whole_save_leaves_a_book_that_opens_as_it_was) {
  for (const Saved_file& file : saved_files) {
    SCOPED_TRACE(file.name);
    Book_environment environment;
    Book_content content;
    // A daybook entry gives the book content whose survival can be checked after the failed save.
    content.daybook = {Daybook_entry{"1", "5/3 2024", "Salg", "5310", "", "1000", "", "1100"}};
    environment.new_book("A", content);
    const std::filesystem::path path = environment.folder() / file.name;
    const auto before = folder_contents(environment.folder());
    {
      // The obstacle sits on the pending checksum of this one file, so save_all fails there after
      // the files before it in the list were written.
      const Obstacle obstacle(pending_checksum_of(path));
      Book book = environment.open("A");
      try {
        book.save_all();
        ADD_FAILURE() << "saved";
      } catch (const std::runtime_error& error) {
        const std::string text = error.what();
        // Voucher lists have no role, so only the quoted path is checked for them.
        if (*file.role != '\0') {
          EXPECT_TRUE(starts_with(text, std::string("Fejl ved skrivning af ") + file.role + " til filen " + quoted(path)))
              << text;
        }
        EXPECT_NE(text.find(quoted(path)), std::string::npos) << text;
      }
      // The master data are written last, so a failure before them leaves them as they were.
      EXPECT_EQ(read_file(environment.folder() / "stamdata.csv"), before.at("stamdata.csv"));
    }
    // Reopened after the obstacle is gone, the folder must load with the daybook written when the
    // book was made.
    const Book reopened = environment.open("A");
    EXPECT_EQ(reopened.daybook(), content.daybook);
  }
}

// A book of an older format: no customers, products or invoices; below format 3 no voucher
// lists either; and in format 1 a journal whose amounts are stored with the opposite sign.
// Its one sale put 1.000 kr in the bank.
void make_older_format(const std::filesystem::path& folder, int version) {
  set_stored_metadata(folder, "Filversion", std::to_string(version));
  remove_book_files(folder, {"kunder.csv", "varer.csv", "fakturaer.csv"});
  // Below format 3 the voucher folders go too, not only the voucher lists.
  if (version < 3) remove_book_files(folder, {"kladdebilag.csv", "bilag.csv", "kladdebilag", "bilag"});
  rewrite_book_file(folder / "posteringer.csv", version == 1 ? journal_with_one_sale("-1.000,00", "1.000,00")
                                                             : journal_with_one_sale("1.000,00", "-1.000,00"));
}

// After an upgrade the balances are in today's signs, Filversion is 4, the journal file holds
// today's signs and the posteringer.csv.fortegn marker is gone.
void expect_sale_in_todays_signs(Book_environment& environment) {
  const Book book = environment.open("Gammel");
  EXPECT_EQ(book.get_balance(Account_number(5310)), Money(1000));
  EXPECT_EQ(book.get_balance(Account_number(1100)), Money(-1000));
  EXPECT_EQ(stored_metadata(book.folder(), "Filversion"), "4");
  EXPECT_EQ(read_file(book.folder() / "posteringer.csv"), journal_with_one_sale("1.000,00", "-1.000,00"));
  EXPECT_FALSE(std::filesystem::exists(book.folder() / "posteringer.csv.fortegn"));
}

TEST(book_save_test, a_book_of_the_oldest_format_is_brought_up_to_date_with_its_signs_turned_once) {
  Book_environment environment;
  environment.new_book("Gammel");
  make_older_format(environment.folder(), 1);
  {
    const Book book = environment.open("Gammel");
    EXPECT_EQ(book.get_balance(Account_number(5310)), Money(1000));
    // Opening a book that is not write-protected writes the files of the new format with valid
    // fingerprints, as shown here for kunder.csv and bilag.csv.
    EXPECT_TRUE(validate_fingerprint(false, book.folder() / "kunder.csv"));
    EXPECT_TRUE(validate_fingerprint(false, book.folder() / "bilag.csv"));
  }
  expect_sale_in_todays_signs(environment);
}

TEST(book_save_test, an_update_of_the_oldest_format_cut_off_at_any_step_still_loads_with_the_right_signs) {
  struct Case {
    const char* step;
    const char* file;
  };
  // Each case makes one file of the update unwritable, so the open stops at that step with part of
  // the update done.
  const Case cases[] = {
      {"the marker cannot be written", "posteringer.csv.fortegn"},
      {"the journal cannot be written", "posteringer.csv"},
      {"a new file after the journal cannot be written", "kunder.csv"},
      {"the last voucher list cannot be written", "bilag.csv"},
      {"the stamp cannot be written", "stamdata.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Book_environment environment;
    environment.new_book("Gammel");
    make_older_format(environment.folder(), 1);
    {
      const Unwritable_file unwritable(environment.folder() / c.file);
      // The first open fails at the blocked step, and the stamp must still name format 1.
      EXPECT_THROW(environment.open("Gammel"), std::runtime_error);
      // Still the old format, whatever part of the journal's update was done.
      EXPECT_EQ(stored_metadata(environment.folder(), "Filversion"), "1");
    }
    // A second open without the fault finishes the update and must not turn the signs a second
    // time.
    expect_sale_in_todays_signs(environment);
  }
}

// A write-protected book is opened in its older format without any write. Whatever then
// saves its master data must first write the files of today's format, or a failure in
// between leaves master data that name a format whose files are not there.
TEST(book_save_test, a_protected_book_of_an_older_format_is_stamped_only_after_its_new_files_exist) {
  struct Case {
    int version;
    const char* operation;
    std::function<void(Book&)> change;
  };
  // Each change is tried on format 3 and format 1, the second also needing its journal signs
  // turned.
  const Case cases[] = {
      {3, "close", [](Book& book) { book.set_closed(); }},
      {3, "lift protection", [](Book& book) { book.set_read_only(false); }},
      {1, "close", [](Book& book) { book.set_closed(); }},
      {1, "lift protection", [](Book& book) { book.set_read_only(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + c.operation);
    Book_environment environment;
    environment.new_book("Gammel");
    make_older_format(environment.folder(), c.version);
    set_stored_metadata(environment.folder(), "Skrivebeskyttet", "ja");
    {
      // With fakturaer.csv unwritable, the new files cannot all be written, so the change must
      // throw and leave the stamped version as it was.
      const Unwritable_file unwritable(environment.folder() / "fakturaer.csv");
      Book book = environment.open("Gammel");
      EXPECT_THROW(c.change(book), std::runtime_error);
      EXPECT_EQ(stored_metadata(environment.folder(), "Filversion"), std::to_string(c.version));
    }
    {
      Book book = environment.open("Gammel");
      EXPECT_EQ(book.get_balance(Account_number(5310)), Money(1000));
      // The same change succeeds once the file can be written, and only then does Filversion
      // become 4.
      c.change(book);
    }
    EXPECT_EQ(stored_metadata(environment.folder(), "Filversion"), "4");
    const Book book = environment.open("Gammel");
    EXPECT_EQ(book.get_balance(Account_number(5310)), Money(1000));
    EXPECT_TRUE(validate_fingerprint(false, book.folder() / "fakturaer.csv"));
  }
}

}  // namespace
}  // namespace valnor
