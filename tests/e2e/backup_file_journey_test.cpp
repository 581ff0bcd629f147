// Where the program's files go, and which come back, through the desktop's own file chooser
// as a user first meets it: a printout and the backups saved under the names the program
// proposes, with no folder remembered yet, and a backup of the whole data folder offered to
// the restore of one book.

#include "e2e/journey_steps.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/backup/backup_commands.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;

using testing::book_list_title;
using testing::choose_path;
using testing::Chooser_field;
using testing::create_book;
using testing::Private_display;
using testing::Talvero_driver;
using testing::User_home;
using testing::wait_until;

// The files directly in the folder whose names end so.
std::vector<fs::path> files_ending(const fs::path& folder, const std::string& ending) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename().string().ends_with(ending)) found.push_back(entry.path());
  return found;
}

// The box with this title, once the program has shown it with this text, answered with Enter.
void expect_message(Talvero_driver& talvero, const std::string& title, const std::string& text) {
  talvero.dialogue(title);
  wait_until([&] { return talvero.last_message(title) == text; }, Talvero_driver::default_bound,
             "\"" + text + "\" i loggen");
  EXPECT_EQ(talvero.last_message(title), text);
  talvero.answer(title, {"Return"});
}

class Backup_file_journey_test : public ::testing::Test {
protected:
  Private_display display;
  User_home home;
};

// No folder is remembered on a first run: each save chooser starts in the home folder, where
// Enter on the proposed name (or on a typed one) saves the file; the desktop's own first list,
// the recently used files, would take no file.
TEST_F(Backup_file_journey_test, with_no_folder_remembered_files_are_saved_in_the_home_folder) {
  // The desktop's chooser as it comes, without the journeys' setting for typing paths.
  fs::remove(home.path() / ".config/gtk-2.0/gtkfilechooser.ini");
  Talvero_driver talvero(display, home);
  const unsigned long daybook = create_book(talvero, "Demo ApS", "1/1 2025", "31/12 2025");
  ASSERT_NE(daybook, 0u);

  // ctrl+p, Enter for "Gem som PDF", a name typed and Enter.
  talvero.keys(daybook, {"ctrl+p"});
  talvero.keys(talvero.window("Talvero - udskrift"), {"Return"});
  const unsigned long pdf_chooser = talvero.window("Vælg destinationsfil");
  talvero.screenshot(pdf_chooser, "filvaelger_uden_husket_mappe");
  talvero.type(pdf_chooser, "kassekladde");
  talvero.keys(pdf_chooser, {"Return"});
  wait_until([&] { return fs::exists(home.path() / "kassekladde.pdf"); }, Talvero_driver::default_bound,
             "udskriften i hjemmemappen");
  talvero.wait_until_gone("Talvero - udskrift");

  // Filer > Opret sikkerhedskopi > Enkelt regnskab, the book, and Enter on the proposed name.
  talvero.menu(daybook, {"alt+f", "i", "r"});
  talvero.answer("Vælg regnskab, der skal sikkerhedskopieres", {"Return"});
  talvero.answer("Vælg filnavn og placering for sikkerhedskopi", {"Return"});
  expect_message(talvero, "Talvero", "Sikkerhedskopiering er udført");
  EXPECT_EQ(files_ending(home.path(), " - Demo ApS.talbak").size(), 1u);

  // Filer > Opret sikkerhedskopi > System, and Enter on the proposed name.
  talvero.menu(talvero.window(book_list_title), {"alt+f", "i", "y"});
  talvero.answer("Vælg filnavn og placering for systemsikkerhedskopi", {"Return"});
  expect_message(talvero, "Talvero", "Systemsikkerhedskopiering er udført");
  EXPECT_EQ(files_ending(home.path(), ".talsysbak").size(), 1u);
  EXPECT_EQ(talvero.close_and_wait(talvero.window(book_list_title)), 0) << talvero.errors();
}

// The backup of the whole data folder chosen where one book's backup is asked for: the box
// says what the file is and where it is restored, and no book is added.
TEST_F(Backup_file_journey_test, a_system_backup_given_to_the_restore_of_one_book_is_named_as_one) {
  const testing::Temporary_folder outside;
  const fs::path archive = outside / "alle regnskaber.talsysbak";
  {
    // The backup of a data folder, as an earlier run made it.
    const testing::Program_temporary_folder temporary;
    fs::create_directories(home.data_folder());
    Talvero_user_files user_files(home.data_folder());
    back_up_system(user_files, archive, nullptr, nullptr);
  }
  Talvero_driver talvero(display, home);
  talvero.window(book_list_title);
  const std::string index = testing::read_file(home.data_folder() / "index.csv");

  // Filer > Indlæs fra sikkerhedskopi > Enkelt regnskab.
  talvero.menu(talvero.window(book_list_title), {"alt+f", "d", "r"});
  choose_path(talvero, "Vælg sikkerhedskopi, der skal indlæses", Chooser_field::empty, archive);
  const std::string title = "Fejl ved indlæsning af sikkerhedskopi";
  talvero.screenshot(talvero.dialogue(title), "systemsikkerhedskopi_som_enkelt_regnskab");
  expect_message(talvero, title,
                 "Indlæsning af sikkerhedskopi fra filen\n\"" + archive.string() +
                     "\" mislykkedes:\nFilen er en systemsikkerhedskopi med alle regnskaberne.\nEt regnskab "
                     "fra den indlæses med \"Filer\" > \"Indlæs fra sikkerhedskopi\"\n> \"Enkelt regnskab fra "
                     "systemsikkerhedskopi\".");
  EXPECT_EQ(testing::read_file(home.data_folder() / "index.csv"), index);
  EXPECT_EQ(talvero.close_and_wait(talvero.window(book_list_title)), 0) << talvero.errors();
}

}  // namespace
}  // namespace valnor
