#include "talvero_engine/backup/system_backup.h"

#include "support/expect_error.h"
#include "talvero_engine/backup_test_support.h"
#include "talvero_engine/data_folder/user_cancel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>

namespace valnor {
namespace {

using testing::add_voucher_with_too_long_name;
using testing::Backup_environment;
using testing::folder_contents;
using testing::read_file;
using testing::stored_metadata;
using testing::thrown_by;
using testing::unpack_archive;
using testing::with_paths;
using testing::write_file;

constexpr const char* last_backup = "Senest sikkerhedskopieret";

TEST(system_backup_test, holds_the_index_and_every_book_each_with_the_same_stamp) {
  Backup_environment environment;
  environment.add_book("A");
  environment.add_book("B");
  environment.add_book("C");
  environment.user_files().delete_book("B");  // leaves the books in folders 1 and 3
  environment.user_files().set_zoom(1.5);     // a settings file, which is no part of it
  std::filesystem::create_directories(environment.data() / "up" / "1");
  write_file(environment.data() / "up" / "1" / "f", "upload job");
  const std::filesystem::path archive = environment.target / "system.talsysbak";
  int done = 0;

  backup_system(environment.user_files(), archive, nullptr, [&] { ++done; });

  EXPECT_EQ(done, 1);
  const std::string stamp = stored_metadata(environment.data() / "1", last_backup);
  EXPECT_NE(stamp, "");
  EXPECT_EQ(stored_metadata(environment.data() / "3", last_backup), stamp);
  auto expected = folder_contents(environment.data());
  std::erase_if(expected, [](const auto& file) {
    return !file.first.starts_with("index.csv") && !file.first.starts_with("1/") && !file.first.starts_with("3/");
  });
  EXPECT_EQ(expected.size(), 2 * folder_contents(environment.data() / "1").size() + 2);
  EXPECT_EQ(folder_contents(unpack_archive(archive, environment.target.path())), expected);
  // The index comes first, right after the 128-byte preamble.
  EXPECT_EQ(std::string(read_file(archive).c_str() + 128), "index.csv");
  EXPECT_TRUE(environment.temporary.is_empty());
}

TEST(system_backup_test, of_an_empty_data_folder_holds_the_index_alone) {
  Backup_environment environment;
  const std::filesystem::path archive = environment.target / "system.talsysbak";
  backup_system(environment.user_files(), archive, nullptr, nullptr);
  const auto contents = folder_contents(unpack_archive(archive, environment.target.path()));
  EXPECT_EQ(contents.size(), 2u);
  EXPECT_EQ(contents.count("index.csv"), 1u);
  EXPECT_EQ(contents.count("index.csv.checksum"), 1u);
}

// Every stamp is written only after the archive is complete, so a system backup that does not
// get that far leaves every book as it was, and an older archive of the same name too.
TEST(system_backup_test, a_backup_that_fails_or_is_stopped_changes_no_book_and_no_older_archive) {
  struct Case {
    const char* description;
    std::function<void(Backup_environment&, std::optional<Book>& open_book, const std::filesystem::path& archive)>
        prepare;
    bool stopped;
    const char* type;
    std::string message;  // "<data>" and "<archive>" stand for the paths
  };
  const Case cases[] = {
      // the user stopped it before it began
      {"stopped", [](auto&, auto&, const auto&) {}, true, typeid(user_cancel).name(), "afbrudt af bruger"},
      // a book open in the program: refused before anything is written
      {"book in use", [](Backup_environment& environment, auto& open_book, const auto&) {
         open_book.emplace(environment.books.open("B"));
       },
       false, typeid(std::runtime_error).name(), "Regnskabet \"B\"\nkunne ikke låses - regnskabet er i brug"},
      // the second book fails half-way, after the first was archived and both were stamped
      {"member name too long",
       [](Backup_environment& environment, auto&, const auto&) { add_voucher_with_too_long_name(environment.data() / "2"); },
       false, typeid(std::runtime_error).name(),
       "Fejl under sikkerhedskopiering af regnskabet \"B\":\nIntern fejl: filnavn er for langt: \"2/bilag/" +
           std::string(95, 'x') + ".pdf\""},
      // the second book's master data fail their checksum
      {"master data damaged",
       [](Backup_environment& environment, auto&, const auto&) {
         write_file(environment.data() / "2" / "stamdata.csv", "\"Regnskabsnavn\";\"B\"\n");
       },
       false, typeid(std::runtime_error).name(),
       "Fejl under sikkerhedskopiering af regnskabet \"B\":\nFejl ved læsning af metadata fil "
       "\"<data>/2/stamdata.csv\": Konsistenscheck fejlede for filen \"<data>/2/stamdata.csv\""},
      // the finished archive cannot take the target's place
      {"target is a folder",
       [](auto&, auto&, const std::filesystem::path& archive) {
         std::filesystem::remove(archive);
         std::filesystem::create_directory(archive);
         write_file(archive / "x", "x");
       },
       false, typeid(std::runtime_error).name(),
       "Fejl under behandling af filen \"<archive>\"\nDer står en mappe med samme navn."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Backup_environment environment;
    environment.add_book("A");
    environment.add_book("B");
    const std::filesystem::path archive = environment.target / "system.talsysbak";
    write_file(archive, "den forrige systemsikkerhedskopi");
    std::optional<Book> open_book;
    c.prepare(environment, open_book, archive);
    const auto data_before = folder_contents(environment.data());
    const auto target_before = folder_contents(environment.target.path());

    const std::atomic<bool> stop{c.stopped};
    int done = 0;
    const testing::Thrown error =
        thrown_by([&] { backup_system(environment.user_files(), archive, &stop, [&] { ++done; }); });

    EXPECT_EQ(error.type, c.type);
    EXPECT_EQ(error.message, with_paths(c.message, {{"<data>", environment.data()}, {"<archive>", archive}}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(folder_contents(environment.data()), data_before);
    EXPECT_EQ(folder_contents(environment.target.path()), target_before);
    EXPECT_TRUE(environment.temporary.is_empty());
  }
}

}  // namespace
}  // namespace valnor
