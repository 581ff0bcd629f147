/*
 * Tests Talvero_user_files against a real temporary data folder: the index file and its checksum,
 * folder numbers and names of books, locks on open books, the settings file with zoom and
 * remembered folders, and the cleanup of cut-off work. Each test makes a Temporary_folder and
 * constructs Talvero_user_files over it. The constructor reads or creates the index, so a bad
 * index already fails there. Books are made in two steps: create_book returns a Book_owner for a
 * new folder, and install_book lists it in the index. Most checks compare the exact bytes left on
 * disk and the whole Danish message texts, so a change of wording or format breaks them.
 */
#include "talvero_engine/data_folder/talvero_user_files.h"

#include "core/fingerprint_protected_file.h"
#include "platform/file_calls.h"
#include "support/expect_error.h"
#include "support/fingerprinted_file.h"
#include "support/temporary_folder.h"
#include "talvero_engine/data_folder/all_books_lock.h"
#include "talvero_engine/data_folder_test_support.h"

#include <csignal>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace valnor {
namespace {

using testing::create_books;
using testing::expect_error;
using testing::heading_row;
using testing::Lock_held_elsewhere;
using testing::lock_failed_text;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;
using testing::write_fingerprinted_file;

// Builds the full message the constructor throws for a bad index: the quoted path of index.csv, a
// colon and a line break, then the case's reason.
std::string index_error(const Temporary_folder& data, const std::string& reason) {
  return "Fejl under læsning af indexfil \"" + (data / "index.csv").string() + "\":\n" + reason;
}

// An empty folder gets an index with only the heading row and a matching checksum. The upload
// folder is only a path under the data folder: the count of two entries shows it is not created.
TEST(talvero_user_files_test, a_new_data_folder_gets_a_heading_only_index_with_its_checksum) {
  Temporary_folder data;
  const Talvero_user_files files(data.path());
  EXPECT_EQ(read_file(data / "index.csv"), heading_row);
  EXPECT_EQ(read_file(data / "index.csv.checksum"), compute_fingerprint(data / "index.csv"));
  EXPECT_TRUE(files.get_book_names().empty());
  EXPECT_EQ(files.get_upload_folder(), data / "up");
  // Nothing but the index: no settings before any is stored, no lock left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 2);
}

TEST(talvero_user_files_test, a_new_book_reuses_the_folder_number_of_a_deleted_one) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  // Folders are numbered in order of creation, so A, B and C get 1, 2 and 3.
  for (const auto& [name, number] : {std::pair{"A", "1"}, {"B", "2"}, {"C", "3"}}) {
    Book_owner owner = files.create_book(name);
    EXPECT_EQ(owner.get_folder(), data / number);
    files.install_book(owner);
  }
  // B's folder gets content, so the delete below must remove a folder that is not empty.
  write_file(data / "2" / "stamdata.csv", "B's master data");

  // Deleting removes both the folder and the index row, and leaves the rows of A and C as they
  // were.
  files.delete_book("B");
  EXPECT_FALSE(std::filesystem::exists(data / "2"));
  EXPECT_EQ(read_file(data / "index.csv"), heading_row + "\"1\";\"A\"\n\"3\";\"C\"\n");

  // The lowest free number is taken: 2 is free again while 1 and 3 are in use, so D gets folder 2
  // rather than 4.
  Book_owner d = files.create_book("D");
  EXPECT_EQ(d.get_folder(), data / "2");
  // Listed only once it is complete.
  EXPECT_EQ(read_file(data / "index.csv"), heading_row + "\"1\";\"A\"\n\"3\";\"C\"\n");
  files.install_book(d);
  // The reused folder is empty, so nothing of B's stamdata.csv is carried over into D.
  EXPECT_TRUE(std::filesystem::is_empty(data / "2"));
  // D's row goes between A and C, in folder-number order, and the checksum is written again
  // together with the index.
  EXPECT_EQ(read_file(data / "index.csv"), heading_row + "\"1\";\"A\"\n\"2\";\"D\"\n\"3\";\"C\"\n");
  EXPECT_EQ(read_file(data / "index.csv.checksum"), compute_fingerprint(data / "index.csv"));
}

TEST(talvero_user_files_test, reads_index_headings_of_this_and_older_versions_and_refuses_others) {
  struct Case {
    const char* content;
    const char* error;  // null: the file is read
  };
  const Case cases[] = {
      // the newer version is named
      {"\"Talvero\";\"2\";\"9.9\"\n\"1\";\"A\"\n",
       "Datafilerne til Talvero er oprettet af en nyere version (9.9) af Talvero.\nFilerne kan ikke læses af "
       "indeværende version - benyt venligst den nye version af Talvero"},
      // a version that is no number is the first one
      {"\"Talvero\";\"x\";\"9.9\"\n\"1\";\"A\"\n", nullptr},
      // the heading of the oldest index files, separator chosen from it
      {"Mappe,Navn\n1,A\n", nullptr},
      // short rows are skipped, fields after the name ignored
      {"\"Talvero\";\"1\";\"1.0.0.0 t1\"\n\"7\"\n\"1\";\"A\";\"mere\"\n", nullptr},
      {"\"Firma\";\"Navn\"\n\"1\";\"A\"\n", "Uventet overskrift - filen er beskadiget"},
      {"\"Talvero\"\n\"1\";\"A\"\n", "Uventet indhold af indexfil - filen er beskadiget"},
      {"\"Talvero\";\"1\"\n\"1\";\"A\"\n", "For få felter i filen - filen er beskadiget"},
      {"", "Uventet indhold af indexfil - filen er beskadiget"},
  };
  // Each case gets its own folder. A refused index must stay byte for byte as it was, so a failed
  // read never rewrites the file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    Temporary_folder data;
    write_file(data / "index.csv", c.content);  // without a checksum file, which is accepted
    if (c.error == nullptr) {
      const Talvero_user_files files(data.path());
      // Every accepted form gives the single entry folder 1 named A, whether the separator is a
      // comma or a semicolon and whatever fields follow the name.
      EXPECT_EQ(files.read_index_file(), (std::vector<Book_index_entry>{{1, "A"}}));
    } else {
      // The constructor itself throws, so no object is ever made over a refused index.
      expect_error<std::runtime_error>([&] { Talvero_user_files files(data.path()); }, index_error(data, c.error));
      EXPECT_EQ(read_file(data / "index.csv"), c.content);
    }
  }
}

// A folder number names a folder inside the data folder, so a restored or edited index must
// not make two books share one folder or point anywhere else.
TEST(talvero_user_files_test, refuses_index_rows_whose_folder_number_is_unusable) {
  struct Case {
    const char* rows;
    const char* error;
  };
  const Case cases[] = {
      {"\"0\";\"A\"\n", "Ugyldigt mappenummer \"0\" i linje 2 - filen er beskadiget"},
      {"\"-1\";\"A\"\n", "Ugyldigt mappenummer \"-1\" i linje 2 - filen er beskadiget"},
      {"\"1\";\"A\"\n\"../x\";\"B\"\n", "Ugyldigt mappenummer \"../x\" i linje 3 - filen er beskadiget"},
      {"\"/tmp\";\"A\"\n", "Ugyldigt mappenummer \"/tmp\" i linje 2 - filen er beskadiget"},
      {"\"2x\";\"A\"\n", "Ugyldigt mappenummer \"2x\" i linje 2 - filen er beskadiget"},
      {"\"abc\";\"A\"\n", "Ugyldigt mappenummer \"abc\" i linje 2 - filen er beskadiget"},
      // beyond an int: the number must not wrap round to another folder
      {"\"4294967297\";\"A\"\n", "Ugyldigt mappenummer \"4294967297\" i linje 2 - filen er beskadiget"},
      {"\"1\";\"A\"\n\"2\";\"B\"\n\"01\";\"C\"\n", "Mappenummer 1 er brugt to gange (linje 4) - filen er beskadiget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Temporary_folder data;
    const std::string content = heading_row + c.rows;
    write_file(data / "index.csv", content);
    // Number 01 reads as 1, so the third row is refused as a second use of folder 1 and not as a
    // new folder.
    expect_error<std::runtime_error>([&] { Talvero_user_files files(data.path()); }, index_error(data, c.error));
    // A refused index is left as it was, so the rows can still be mended by hand.
    EXPECT_EQ(read_file(data / "index.csv"), content);
  }
}

TEST(talvero_user_files_test, refuses_an_index_whose_checksum_does_not_match) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"A"});
  // The index is valid, but its checksum file now holds a value the index does not match.
  write_file(data / "index.csv.checksum", "00000000000000000000000000000000");
  expect_error<std::runtime_error>([&] { files.read_index(); },
                                   "Konsistenscheck fejlede for filen \"" + (data / "index.csv").string() + "\"");
  // create_book checks the index before it makes a folder, so folder 2 never appears.
  expect_error<std::runtime_error>([&] { files.create_book("B"); },
                                   "Konsistenscheck fejlede for filen \"" + (data / "index.csv").string() + "\"");
  EXPECT_FALSE(std::filesystem::exists(data / "2"));
}

// Names are compared exactly, case included. The list is sorted in Danish order: Æ, Ø and Å come
// after Z, and the Aa of Aalborg sorts as Å, after Åge.
TEST(talvero_user_files_test, names_are_exact_and_listed_in_danish_order) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"Aalborg", "Ørsted", "Zebra", "Åge", "Æble"});
  EXPECT_EQ(files.get_book_names(), (std::vector<std::string>{"Zebra", "Æble", "Ørsted", "Åge", "Aalborg"}));

  EXPECT_TRUE(files.book_exists("Zebra"));
  EXPECT_FALSE(files.book_exists("zebra"));
  // Lookup is case-sensitive, so zebra is a new name and takes the next free folder, 6, after the
  // five books above.
  Book_owner lower = files.create_book("zebra");
  EXPECT_EQ(lower.get_folder(), data / "6");
  files.install_book(lower);
  EXPECT_EQ(files.get_book_folder("Zebra"), data / "3");
  // A case variant that matches no stored name is reported as not found; it is never matched to
  // Zebra.
  expect_error<std::runtime_error>([&] { files.get_book_folder("ZEBRA"); }, "Kunne ikke finde regnskabet \"ZEBRA\"");
  expect_error<std::runtime_error>([&] { files.open_book("ZEBRA"); }, "Kunne ikke finde regnskabet \"ZEBRA\"");
}

TEST(talvero_user_files_test, refuses_a_new_name_that_is_empty_taken_or_would_not_read_back) {
  struct Case {
    std::string name;
    std::string error;
  };
  // Names with spaces at either end, control characters or bytes that are not valid UTF-8 are
  // refused before anything is written.
  const Case cases[] = {
      {"", "Regnskabets navn må ikke være tomt"},
      {"Firma", "Et regnskab med navn\n\"Firma\"\n findes allerede"},
      {"Firma ", "Regnskabets navn \"Firma \" kan ikke bruges: teksten begynder eller slutter med mellemrum"},
      {"Fir\nma",
       "Regnskabets navn \"Fir\nma\" kan ikke bruges: teksten indeholder et kontroltegn (fx tabulator eller linjeskift)"},
      {"Firma \xff", "Regnskabets navn \"Firma \xff\" kan ikke bruges: teksten er ikke gyldig UTF-8"},
  };
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"Firma"});
  // The index is read once Firma exists. Every refused name must leave it as it was and make no
  // folder 2.
  const std::string index = read_file(data / "index.csv");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_error<std::runtime_error>([&] { files.create_book(c.name); }, c.error);
    EXPECT_EQ(read_file(data / "index.csv"), index);
    EXPECT_FALSE(std::filesystem::exists(data / "2"));
  }
}

// Numbers whose path already holds a folder with content, a link or a file are skipped. Only an
// empty folder, as a failed creation leaves it, is taken over, so the new book gets 4.
TEST(talvero_user_files_test, a_new_book_never_takes_over_what_is_already_on_disk) {
  Temporary_folder data;
  Temporary_folder outside;
  Talvero_user_files files(data.path());
  std::filesystem::create_directory(data / "1");
  write_file(data / "1" / "stamdata.csv", "a book whose index entry was lost");
  // The link leads outside the data folder and must not be followed: outside stays empty
  // afterwards.
  std::filesystem::create_directory_symlink(outside.path(), data / "2");
  write_file(data / "3", "a file");
  std::filesystem::create_directory(data / "4");  // empty: left by a creation that failed

  Book_owner owner = files.create_book("Ny");
  EXPECT_EQ(owner.get_folder(), data / "4");
  files.install_book(owner);
  EXPECT_EQ(read_file(data / "1" / "stamdata.csv"), "a book whose index entry was lost");
  EXPECT_TRUE(std::filesystem::is_symlink(data / "2"));
  EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
  EXPECT_EQ(read_file(data / "3"), "a file");
}

// What every kind of holder must see: the book cannot be opened or deleted, and its folder
// and the index stay as they were.
void expect_book_in_use(Talvero_user_files& files, const Temporary_folder& data) {
  // The index is read first, so the end can show that neither the failed open nor the failed
  // delete touched it.
  const std::string index = read_file(data / "index.csv");
  expect_error<Sentinel::lock_failed>([&] { files.open_book("A"); }, lock_failed_text(data / "1"));
  expect_error<Sentinel::lock_failed>([&] { files.delete_book("A"); }, lock_failed_text(data / "1"));
  // All_books_lock reports the busy book by its name as a runtime_error, while open_book and
  // delete_book throw Sentinel::lock_failed naming folder 1.
  expect_error<std::runtime_error>([&] { All_books_lock all(&files); },
                                   "Regnskabet \"A\"\nkunne ikke låses - regnskabet er i brug");
  EXPECT_EQ(read_file(data / "1" / "stamdata.csv"), "A");
  EXPECT_EQ(read_file(data / "index.csv"), index);
  EXPECT_TRUE(files.book_exists("A"));
}

// The lock lasts as long as the Book_owner. While it lives, even the same object in the same
// process is refused; once the scope has ended and the owner is gone, the delete succeeds.
TEST(talvero_user_files_test, a_book_open_in_this_process_cannot_be_opened_again_or_deleted) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"A"});
  write_file(data / "1" / "stamdata.csv", "A");
  {
    const Book_owner open = files.open_book("A");
    expect_book_in_use(files, data);
  }
  files.delete_book("A");
  EXPECT_FALSE(std::filesystem::exists(data / "1"));
}

TEST(talvero_user_files_test, a_book_locked_by_another_process_cannot_be_opened_or_deleted) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"A"});
  write_file(data / "1" / "stamdata.csv", "A");
  {
    // The lock for folder 1 is the file ~1.lock, which stands in the data folder beside the
    // folder, not inside it.
    const Lock_held_elsewhere other(data / "~1.lock");
    // If the helper could not take the lock, the rest would test nothing, so the test stops here.
    ASSERT_TRUE(other.held());
    expect_book_in_use(files, data);
  }
  // The killed copy left its lock file behind, but no lock.
  EXPECT_NO_THROW(files.open_book("A"));
}

TEST(talvero_user_files_test, rename_changes_only_the_index) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"A", "B"});
  const Book_owner owner = files.open_book("A");

  expect_error<std::runtime_error>([&] { files.rename_book(owner, "B"); },
                                   "Et regnskab med navnet \"B\" findes allerede");
  // Renaming rewrites only the row of folder 1. The folder is not moved.
  files.rename_book(owner, "A 2");
  EXPECT_EQ(read_file(data / "index.csv"), heading_row + "\"1\";\"A 2\"\n\"2\";\"B\"\n");
  // The Book_owner still gives the name A and folder 1, so it keeps pointing to the same book.
  EXPECT_EQ(owner.get_name(), "A");
  EXPECT_EQ(owner.get_folder(), data / "1");
  // The owner's old name is gone from the index until the book takes the new one.
  expect_error<std::runtime_error>([&] { files.rename_book(owner, "A 3"); },
                                   "Intern fejl: Kunne ikke finde regnskabet \"A\" i indeksfil");
  // The empty name is refused before the owner's row is looked up: the message is about the name,
  // although A is no longer listed.
  expect_error<std::runtime_error>([&] { files.rename_book(owner, ""); }, "Regnskabets navn må ikke være tomt");
  EXPECT_EQ(read_file(data / "index.csv"), heading_row + "\"1\";\"A 2\"\n\"2\";\"B\"\n");
}

// A restored or edited data folder may hold links; the book's files must never be read,
// written or removed outside the data folder through them.
TEST(talvero_user_files_test, symbolic_links_never_lead_a_book_out_of_the_data_folder) {
  Temporary_folder data;
  Temporary_folder outside;
  write_file(outside / "behold.txt", "uden for datamappen");
  Talvero_user_files files(data.path());
  // Folder 1 of the book Link is itself a link to outside. Folder 2 of Bog is a real folder that
  // holds a link named bilag leading outside.
  std::filesystem::create_directory_symlink(outside.path(), data / "1");
  std::filesystem::create_directory(data / "2");
  std::filesystem::create_directory_symlink(outside.path(), data / "2" / "bilag");
  write_file(data / "index.csv", heading_row + "\"1\";\"Link\"\n\"2\";\"Bog\"\n");
  // Without a checksum file, the hand-written index is read as it is.
  std::filesystem::remove(data / "index.csv.checksum");

  const std::string refusal =
      "Mappen \"" + (data / "1").string() + "\" til regnskabet \"Link\" er ikke en almindelig mappe";
  // Opening refuses a book folder that is a link, and All_books_lock puts the same refusal after
  // the book's name.
  expect_error<std::runtime_error>([&] { files.open_book("Link"); }, refusal);
  expect_error<std::runtime_error>([&] { All_books_lock all(&files); }, "Regnskabet \"Link\"\nkunne ikke låses:" + refusal);

  // Deleting removes the link itself and the real folder with the link inside it, without going
  // into outside, whose file stays.
  files.delete_book("Link");
  files.delete_book("Bog");
  // symlink_status looks at the link itself, so a link left behind would count as existing even
  // though the target is not checked.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(data / "1")));
  EXPECT_FALSE(std::filesystem::exists(data / "2"));
  EXPECT_EQ(read_file(outside / "behold.txt"), "uden for datamappen");
  EXPECT_EQ(read_file(data / "index.csv"), heading_row);
}

// Writes a settings file as another copy of the program would have left it.
void write_settings(const Temporary_folder& data, const std::string& rows) {
  // write_fingerprinted_file also writes the matching checksum, so the settings are read and not
  // put aside as damaged.
  write_fingerprinted_file(data / "indstillinger.csv", rows);
}

// From the cases: 0.8 and 1.4 are kept, 0.5 and anything that is not a plain decimal fall back to
// 1.0, and 1000 is lowered to 3.0.
TEST(talvero_user_files_test, zoom_is_read_as_a_sane_text_size_factor) {
  struct Case {
    const char* stored;  // null: no "zoom" row
    double zoom;
  };
  const Case cases[] = {
      {"0,8", 0.8},   // the smallest size offered
      {"1,4", 1.4},   //
      {"1.2", 1.2},   // a decimal point reads too
      {"0,5", 1.0},   // too small to read
      {"abc", 1.0},   //
      {"-2", 1.0},    //
      {"1e2", 1.0},   // only plain decimals
      {"nan", 1.0},   //
      {"inf", 1.0},   //
      {"", 1.0},      //
      {"1000", 3.0},  // windows would not fit any screen
      {nullptr, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(ingen)");
    Temporary_folder data;
    // A case without zoom still stores another row, so the file exists and the missing key alone
    // must give 1.0.
    write_settings(data, c.stored ? std::string("\"zoom\";\"") + c.stored + "\"\n" : "\"backup\";\"\"\n");
    const Talvero_user_files files(data.path());
    // Doubles are compared exactly, so "1,2" must read as the same double as the literal 1.2.
    EXPECT_EQ(files.get_zoom(), c.zoom);
  }
}

// When stored, values that are too small or not finite become 1, and 50 is lowered to 3. 0.5 is
// kept even though get_zoom reads it back as 1.0.
TEST(talvero_user_files_test, set_zoom_stores_a_usable_factor_with_a_decimal_comma) {
  struct Case {
    double factor;
    const char* stored;
  };
  const Case cases[] = {
      {1.2, "1,2"},                                       //
      {1.0, "1"},                                         //
      {0.5, "0,5"},                                       // kept, though it reads as 1.0
      {0.4, "1"},                                         //
      {-2.0, "1"},                                        //
      {std::numeric_limits<double>::quiet_NaN(), "1"},    //
      {std::numeric_limits<double>::infinity(), "1"},     //
      {50.0, "3"},                                        // capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    Temporary_folder data;
    Talvero_user_files files(data.path());
    files.set_zoom(c.factor);
    // The file holds exactly one zoom row, with a decimal comma and no trailing zeros, so 1.0 is
    // written as 1. set_zoom writes the file and its checksum at once.
    EXPECT_EQ(read_file(data / "indstillinger.csv"), std::string("\"zoom\";\"") + c.stored + "\"\n");
    EXPECT_EQ(read_file(data / "indstillinger.csv.checksum"), compute_fingerprint(data / "indstillinger.csv"));
  }
}

TEST(talvero_user_files_test, remembers_only_folders_that_exist_and_can_be_stored) {
  Temporary_folder data;
  Temporary_folder chosen;
  std::filesystem::create_directory(chosen / "bilag");
  std::filesystem::create_directory(chosen / "navn\xff");
  {
    Talvero_user_files files(data.path());
    files.set_zoom(1.2);
    files.set_remembered_folder("backup", chosen / "bilag");
    // A folder that does not exist is not remembered, so reading its key gives an empty path.
    files.set_remembered_folder("kopi_bilag", chosen / "findes ikke");
    // Not UTF-8: stored, it would make the whole settings file unreadable.
    files.set_remembered_folder("læs_bilag", chosen / "navn\xff");
    // These setters store under the keys restore and pdf_udskrift, as the reads after reopening
    // show.
    files.set_restore_folder(chosen.path());
    files.set_pdf_print_folder(chosen / "bilag");
    EXPECT_EQ(files.get_remembered_folder("kopi_bilag"), std::filesystem::path());
    EXPECT_EQ(files.get_remembered_folder("læs_bilag"), std::filesystem::path());
  }
  // A second object over the same data folder reads what the first one stored, so the values are
  // on disk once the first object is gone.
  Talvero_user_files reopened(data.path());
  EXPECT_EQ(reopened.get_zoom(), 1.2);
  EXPECT_EQ(reopened.get_remembered_folder("backup"), chosen / "bilag");
  EXPECT_EQ(reopened.get_remembered_folder("restore"), chosen.path());
  // The PDF folder of the last run is where the next run's print dialogue starts.
  EXPECT_EQ(reopened.get_remembered_folder("pdf_udskrift"), chosen / "bilag");
  EXPECT_EQ(reopened.get_pdf_print_folder(), chosen / "bilag");
  // A key that was never stored gives an empty path.
  EXPECT_EQ(reopened.get_remembered_folder("ukendt"), std::filesystem::path());

  // The existence check also runs on each read: once bilag is removed, the stored backup folder
  // reads as empty.
  std::filesystem::remove(chosen / "bilag");
  EXPECT_EQ(reopened.get_remembered_folder("backup"), std::filesystem::path());
}

TEST(talvero_user_files_test, a_damaged_settings_file_costs_only_its_own_content) {
  Temporary_folder data;
  Temporary_folder chosen;
  write_file(data / "indstillinger.csv", "\"zoom\";\"1,2\"\n\"backup\";\"" + chosen.path().string() + "\"\n");
  // The checksum does not match the content, so the whole settings file counts as damaged.
  write_file(data / "indstillinger.csv.checksum", "00000000000000000000000000000000");
  const std::string index = heading_row + "\"1\";\"A\"\n";
  write_file(data / "index.csv", index);

  Talvero_user_files files(data.path());
  // Damaged settings give the defaults rather than an error. The index has no checksum file, which
  // is accepted, so it is read normally.
  EXPECT_EQ(files.get_zoom(), 1.0);
  EXPECT_EQ(files.get_remembered_folder("backup"), std::filesystem::path());
  EXPECT_EQ(files.read_index_file(), (std::vector<Book_index_entry>{{1, "A"}}));

  // The next store writes the settings anew: the file holds only the new row, and the old zoom and
  // backup rows are gone.
  files.set_remembered_folder("skriv_kladdeposter", chosen.path());
  EXPECT_EQ(read_file(data / "indstillinger.csv"), "\"skriv_kladdeposter\";\"" + chosen.path().string() + "\"\n");
  EXPECT_EQ(read_file(data / "indstillinger.csv.checksum"), compute_fingerprint(data / "indstillinger.csv"));
  // get_post_close_entries_folder reads the folder stored under the key skriv_kladdeposter.
  EXPECT_EQ(files.get_post_close_entries_folder(), chosen.path());
  // Settings and index are separate files: the rewrite of the settings leaves the index as it was.
  EXPECT_EQ(read_file(data / "index.csv"), index);
}

TEST(talvero_user_files_test, a_settings_file_that_cannot_be_replaced_is_reported_by_save_only) {
  Temporary_folder data;
  std::filesystem::create_directory(data / "indstillinger.csv");  // where the file should be
  Talvero_user_files files(data.path());
  // Construction tolerates the folder in the settings file's place and gives the default zoom.
  EXPECT_EQ(files.get_zoom(), 1.0);
  // set_zoom does not throw here. The write failure comes up only when save_settings is called.
  files.set_zoom(1.4);
  expect_error<std::runtime_error>([&] { files.save_settings(); },
                                   "Kunne ikke opdatere fil med indstillinger\nFejl ved skrivning af filen \"" +
                                       (data / "indstillinger.csv").string() +
                                       "\"\nDer står en mappe med samme navn.");
  // The failed save leaves the folder in place; it does not remove it to make room for the file.
  EXPECT_TRUE(std::filesystem::is_directory(data / "indstillinger.csv"));
}

// The automatic backup's folder must not seem stored when the settings file could not take
// it: the next start would back nothing up.
TEST(talvero_user_files_test, a_folder_that_cannot_be_stored_is_reported_and_not_remembered) {
  Temporary_folder data;
  Temporary_folder chosen;
  Talvero_user_files files(data.path());
  // store_remembered_folder writes at once and throws if the write fails, unlike
  // set_remembered_folder.
  files.store_remembered_folder("autokopi", chosen.path());
  // A folder in the file's place makes the next write fail.
  std::filesystem::remove(data / "indstillinger.csv");
  std::filesystem::create_directory(data / "indstillinger.csv");  // where the file should be
  expect_error<std::runtime_error>([&] { files.store_remembered_folder("autokopi", {}); },
                                   "Kunne ikke opdatere fil med indstillinger\nFejl ved skrivning af filen \"" +
                                       (data / "indstillinger.csv").string() +
                                       "\"\nDer står en mappe med samme navn.");
  // The failed store keeps the earlier value in the object, so the getter still gives the folder
  // stored before.
  EXPECT_EQ(files.get_remembered_folder("autokopi"), chosen.path());
  // The quiet setter still only logs.
  files.set_remembered_folder("autokopi", {});
  // After the failed write, the quiet setter also leaves the earlier folder in place.
  EXPECT_EQ(files.get_remembered_folder("autokopi"), chosen.path());
}

// A data folder that does not exist breaks a precondition. The process then exits with code 1
// after printing the condition. EXPECT_EXIT runs this in a child process, so the test itself goes
// on.
TEST(talvero_user_files_death_test, a_data_folder_that_is_missing_is_a_broken_contract) {
  Temporary_folder data;
  EXPECT_EXIT(Talvero_user_files(data / "mangler"), ::testing::ExitedWithCode(1),
              "indgangsbetingelse ikke opfyldt:\nstd::filesystem::exists\\(user_file_dir\\)");
}

// What a change, a write or the making of a book that was cut off left is removed by the next
// one to take the index lock; a book still being made elsewhere, whose lock is held, stays.
TEST(talvero_user_files_test, taking_the_index_lock_removes_what_cut_off_work_left) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"A"});
  const std::string index = read_file(data / "index.csv");
  // A temporary index file and a leftover new checksum are what an index write leaves when it is
  // cut off; both must be removed.
  write_file(data / ".index.csv.4242-7.tmp", "halv");
  write_file(data / "index.csv.checksum.new", "ikke indeksets fingeraftryk");
  for (const char* folder : {"2", "3", "gendannelse1"}) std::filesystem::create_directories(data / folder / "bilag");
  // A making cut off between the folder and its mark.
  std::filesystem::create_directory(data / "4");
  // The .oprettes mark in folders 2 and 3 shows that a book is still being made. Folder 2 has no
  // lock holder, so it is removed together with its content.
  write_file(data / "2" / ".oprettes", "");
  write_file(data / "2" / "kontoplan.csv", "halvfærdig");
  write_file(data / "3" / ".oprettes", "");
  write_file(data / "gendannelse1" / "bilag" / "x.pdf", "x");
  // Holding a Sentinel on folder 3 keeps that folder and its lock file ~3.lock, as for a book
  // being made in another process.
  const Sentinel being_made(data / "3", 1);

  // get_book_names takes the index lock, and that starts the cleanup. The index itself is not
  // changed.
  EXPECT_EQ(files.get_book_names(), std::vector<std::string>{"A"});

  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) left.insert(entry.path().filename());
  // Only folder 1, the listed book, and folder 3, which is still locked, are left. The empty
  // folder 4, folder 2, gendannelse1 and the temporary files are gone.
  EXPECT_EQ(left, (std::set<std::string>{"1", "3", "index.csv", "index.csv.checksum", "~3.lock"}));
  EXPECT_EQ(read_file(data / "index.csv"), index);
}

// The folder of a new book is made and its name synced before anything goes into it; a sync
// that fails is told in Danish, and the book is not made.
TEST(talvero_user_files_test, a_new_book_whose_folder_cannot_be_synced_is_refused_in_danish) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  // Fails the sync of the data folder once the book's folder has been made in it.
  class Failing_sync : public platform::File_calls {
  public:
    // make_folder notes once a folder is made directly in the data folder. Only after that does a
    // sync of the data folder fail with EIO, so earlier syncs pass through.
    explicit Failing_sync(std::filesystem::path data) : data_(std::move(data)) {}
    int make_folder(const std::filesystem::path& path, mode_t mode) override {
      made_ = made_ || path.parent_path() == data_;
      return File_calls::make_folder(path, mode);
    }
    int sync(int descriptor) override {
      // /proc/self/fd turns the descriptor into its path. data_ is canonical, so the two paths can
      // be compared.
      if (made_ && std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor)) == data_) {
        errno = EIO;
        return -1;
      }
      return File_calls::sync(descriptor);
    }

  private:
    std::filesystem::path data_;
    bool made_ = false;
  } calls(std::filesystem::canonical(data.path()));
  {
    // Scoped_file_calls puts the failing calls in place only until the scope ends, so only
    // create_book runs with them.
    const platform::Scoped_file_calls in_place(calls);
    // EIO is reported as a read or write error of the drive, naming the data folder whose sync
    // failed.
    expect_error<platform::File_system_error>(
        [&] { files.create_book("Ny"); },
        "Mappen \"" + data.path().string() + "\" kunne ikke skrives til disken\n"
        "Drevet meldte en læse- eller skrivefejl.");
  }
  // The folder made before the failed sync is gone again, and no book is listed.
  EXPECT_FALSE(std::filesystem::exists(data / "1"));
  EXPECT_TRUE(files.get_book_names().empty());
}

}  // namespace
}  // namespace valnor
