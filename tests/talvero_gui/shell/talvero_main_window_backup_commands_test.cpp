#include "talvero_gui/shell/talvero_main_window.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/pixels.h"
#include "held_worker_files.h"
#include "support/closed_path.h"
#include "support/file_faults.h"
#include "main_window_fixture.h"
#include "platform/file_calls.h"
#include "support/folder_sync_faults.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/backup/backup_commands.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/backup_test_support.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/dialogues/file_choosers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::clicking;
using testing::pressing;
using V = Now_showing_type;

constexpr const char* book_list_title = "Vælg regnskab, der skal sikkerhedskopieres";

// The files a restore leaves as the backup had them: all but the master data and the journal,
// which records the restore.
std::map<std::string, std::string> kept_by_restore(std::map<std::string, std::string> contents) {
  std::erase_if(contents, [](const auto& file) {
    return file.first.starts_with("stamdata.csv") || file.first.starts_with("posteringer.csv");
  });
  return contents;
}

// Everything in the data folder but the settings, the locks and the remote backup's jobs,
// which come and go with use.
std::map<std::string, std::string> books_in(const fs::path& data_folder) {
  std::map<std::string, std::string> contents = testing::folder_contents(data_folder);
  std::erase_if(contents, [](const auto& file) {
    const std::string name = fs::path(file.first).filename().string();
    return name.starts_with("~") || name.starts_with("indstillinger") || file.first.starts_with("up/");
  });
  return contents;
}

// Every file chooser cancelled, and counted.
class Cancelled_choosers {
public:
  Cancelled_choosers()
      : previous_(replace_file_chooser([this](const File_chooser_request&) {
          ++shown;
          return File_chooser_answer{};
        })) {}
  ~Cancelled_choosers() { replace_file_chooser(previous_); }
  Cancelled_choosers(const Cancelled_choosers&) = delete;
  Cancelled_choosers& operator=(const Cancelled_choosers&) = delete;

  int shown = 0;

private:
  File_chooser_function previous_;
};

class Backup_commands_test : public testing::Main_window_test {
protected:
  void run(Command command) { command_in(window().commands(), command)(); }

  // The texts of the boxes shown, each as "<title>: <text>".
  static std::vector<std::string> boxes_of(const testing::Shown_boxes& shown) {
    std::vector<std::string> boxes;
    for (const Message_box& box : shown.boxes) boxes.push_back(box.title + ": " + box.message);
    return boxes;
  }

  fs::path target(const std::string& name) const { return archives_ / name; }
  const fs::path& archive_folder() const { return archives_.path(); }

  // A backup command of the book "Firma" that fails: what the user answers before its error
  // box, and the box's title and the words its text begins with.
  struct Failed_backup {
    Command command;
    std::string archive;
    std::vector<testing::Modal_answers::Step> before_the_box;
    std::string title;
    std::string lead;
  };
  static std::vector<Failed_backup> failed_backups() {
    return {{Command::book_backup, "firma.talbak", {{book_list_title, pressing(FL_Enter)}},
             "Fejl ved backup af regnskab", "Backup af regnskabet \"Firma\" mislykkedes:\n"},
            {Command::system_backup, "system.talsysbak", {}, "Fejl ved systemsikkerhedskopiering",
             "Fejl under sikkerhedskopiering af regnskabet \"Firma\":\n"}};
  }

  // Runs the backup into its archive in the test's folder and gives the texts of the error box
  // it ends with, saved as a screenshot of that name.
  std::vector<std::string> error_box_of(const Failed_backup& backup, const std::string& screenshot) {
    const testing::Chosen_file chosen(target(backup.archive).string());
    std::vector<testing::Modal_answers::Step> steps = backup.before_the_box;
    std::vector<std::string> box;
    steps.push_back({backup.title, [&box, &screenshot](Fl_Window& window) {
                       box = testing::shown_texts(window);
                       testing::save_screenshot(window, screenshot);
                       clicking("Luk")(window);
                     }});
    const testing::Modal_answers user(steps);
    run(backup.command);
    EXPECT_EQ(user.windows_answered(), steps.size());
    return box;
  }

  // The daybook's one line typed and handed to the book as the daybook view does on leaving.
  void type_daybook_line(const std::string& text) {
    window().show_daybook();
    testing::type_into(daybook_panel().text(), text);
  }

private:
  testing::Temporary_folder archives_;
};

// A daybook voucher whose file has gone from the book's folder cannot be in the archive: the
// backup is made all the same, and its box names the voucher instead of a plain success.
TEST_F(Backup_commands_test, a_backup_whose_book_lacks_a_voucher_file_says_which) {
  Book& book = open_new_book("Firma");
  testing::write_file(target("kvittering.pdf"), "%PDF-1.4\n");
  book.add_daybook_voucher(Transaction_or_invoice_number("1"), target("kvittering.pdf"));
  fs::remove(target("kvittering.pdf"));
  const Daybook_vouchers& list = book.daybook_vouchers();
  fs::remove(list.voucher_folder() / list.voucher_list().begin()->stored_filename);
  const testing::Shown_boxes shown;
  const testing::Chosen_file chosen(target("firma.talbak").string());
  const testing::Modal_answers user({{book_list_title, pressing(FL_Enter)}});
  run(Command::book_backup);
  EXPECT_EQ(boxes_of(shown),
            std::vector<std::string>{
                "Sikkerhedskopien mangler bilagsfiler: Sikkerhedskopiering er udført\n\nSikkerhedskopien mangler dog "
                "disse bilagsfiler, som regnskabet har registreret, men som ikke findes som almindelige filer i "
                "regnskabets mappe:\n\nRegnskabet \"Firma\":\nKladdebilag 1: \"kvittering.pdf\"\n\n"
                "Læg filerne på plads igen, og tag derefter en ny sikkerhedskopi."});
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].icon, "!");
  EXPECT_TRUE(fs::is_regular_file(target("firma.talbak")));
}

// The real box, at the largest text size, still fits the screen.
TEST_F(Backup_commands_test, the_box_of_a_backup_lacking_a_voucher_fits_the_screen_at_the_largest_text_size) {
  Book& book = open_new_book("Firma");
  testing::write_file(target("kvittering for husleje marts.pdf"), "%PDF-1.4\n");
  book.add_daybook_voucher(Transaction_or_invoice_number("1"), target("kvittering for husleje marts.pdf"));
  const Daybook_vouchers& list = book.daybook_vouchers();
  fs::remove(list.voucher_folder() / list.voucher_list().begin()->stored_filename);
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  const testing::Chosen_file chosen(target("firma.talbak").string());
  const testing::Modal_answers user({{book_list_title, pressing(FL_Enter)},
                                     {"Sikkerhedskopien mangler bilagsfiler", [](Fl_Window& box) {
                                        EXPECT_LE(box.w(), 1280);
                                        EXPECT_LE(box.h(), 1024);
                                        testing::save_screenshot(box, "sikkerhedskopi_mangler_bilag_stor_tekst");
                                        testing::click_button_or_close(box, "Luk");
                                      }}});
  run(Command::book_backup);
  EXPECT_EQ(user.windows_answered(), 2u);
}

TEST_F(Backup_commands_test, a_book_backed_up_and_restored_through_the_commands_comes_back_as_it_was) {
  open_new_book("Firma");
  testing::show_and_wait(window());
  type_daybook_line("Husleje marts");
  std::map<std::string, std::string> backed_up;
  {
    const testing::Shown_boxes shown;
    const testing::Chosen_file chosen(target("firma.talbak").string());
    const testing::Modal_answers user({{book_list_title, pressing(FL_Enter)}});
    run(Command::book_backup);
    EXPECT_EQ(user.windows_answered(), 1u);
    EXPECT_EQ(boxes_of(shown), std::vector<std::string>{"Talvero: Sikkerhedskopiering er udført"});
    EXPECT_EQ(chosen.start_folders, std::vector<fs::path>{fs::path()});
  }
  // The typed line went into the book before the backup was made of it, and the book closed.
  EXPECT_EQ(window().showing(), V::select);
  EXPECT_FALSE(window().book().is_valid());
  ASSERT_TRUE(fs::is_regular_file(target("firma.talbak")));
  const fs::path folder = window().user_files().get_book_folder("Firma");
  backed_up = testing::folder_contents(folder);
  EXPECT_NE(backed_up.at("kassekladde.csv").find("Husleje marts"), std::string::npos);
  EXPECT_EQ(window().user_files().get_remembered_folder(backup_folder_key), archive_folder());

  // Changed after the backup.
  open_book("Firma");
  type_daybook_line("Husleje april");
  {
    testing::Shown_boxes shown;
    shown.answers["Talvero"] = 2;  // "&Overskriv"
    const testing::Chosen_file chosen(target("firma.talbak").string());
    run(Command::book_restore);
    ASSERT_EQ(shown.boxes.size(), 2u);
    EXPECT_EQ(shown.boxes[0].message, "Regnskabet \"Firma\" findes allerede\nSkal det eksisterende regnskab overskrives?");
    EXPECT_EQ(shown.boxes[0].buttons[0], "Nej, fortryd (Esc)");
    EXPECT_EQ(shown.boxes[0].buttons[1], "&Overskriv");
    EXPECT_EQ(shown.boxes[1].message, "Sikkerhedskopi af regnskabet\n\"Firma\"\nindlæst");
  }
  // The restored book is open on its daybook, as it was backed up.
  EXPECT_EQ(window().showing(), V::daybook);
  ASSERT_TRUE(window().book().is_valid());
  EXPECT_STREQ(daybook_panel().text().value(), "Husleje marts");
  EXPECT_EQ(kept_by_restore(testing::folder_contents(window().book().folder())), kept_by_restore(backed_up));
  EXPECT_EQ(window().user_files().get_remembered_folder(restore_folder_key), archive_folder());
}

// The book is stamped in a change of its own once its archive is made. When that change stands
// but the book's folder cannot be synced after it, the backup is made all the same: the user
// reads so, and the next one to take the book finishes its stamp, the archive's.
TEST_F(Backup_commands_test, a_backup_whose_stamp_stands_unfinished_is_reported_as_made) {
  create_book("Firma");
  testing::show_and_wait(window());
  const fs::path folder = window().user_files().get_book_folder("Firma");
  {
    const testing::Shown_boxes shown;
    const testing::Chosen_file chosen(target("firma.talbak").string());
    const testing::Modal_answers user({{book_list_title, pressing(FL_Enter)}});
    // The first sync of the book folder makes the staged stamp last; the record's fails.
    testing::Failing_folder_syncs syncs(folder, 2);
    const platform::Scoped_file_calls in_place(syncs);
    run(Command::book_backup);
    EXPECT_GT(syncs.failed(), 0);
    EXPECT_EQ(boxes_of(shown), std::vector<std::string>{"Talvero: Sikkerhedskopiering er udført"});
  }
  EXPECT_EQ(window().showing(), V::select);
  const fs::path unpacked = testing::unpack_archive(target("firma.talbak"), archive_folder());
  const std::string archived_stamp = read_book_metadata(unpacked / "stamdata.csv").last_backup();
  EXPECT_NE(archived_stamp, "");
  EXPECT_EQ(open_book("Firma").metadata().last_backup(), archived_stamp);
}

// A file that does not restore leaves every book as it was, also the book of the same name that
// the user chose to overwrite, and no book open.
TEST_F(Backup_commands_test, a_backup_that_does_not_restore_leaves_the_books_as_they_were) {
  create_book("Firma");
  Talvero_user_files user_files(data_folder());
  back_up_book(user_files, "Firma", target("firma.talbak"), nullptr, nullptr);
  // Its master data read, but its chart of accounts was damaged after it was made.
  const fs::path unpacked = testing::unpack_archive(target("firma.talbak"), archive_folder());
  testing::write_file(unpacked / "kontoplan.csv", testing::read_file(unpacked / "kontoplan.csv") + "x");
  tar::archive_folder(unpacked, target("skadet.talbak"), nullptr, "talbak - Talvero sikkerhedskopi");
  testing::write_file(target("tekst.talbak"), "Dette er ikke en sikkerhedskopi\n");
  const std::map<std::string, std::string> before = books_in(data_folder());

  struct Case {
    fs::path archive;
    std::string text_start;
  };
  const Case cases[] = {
      // the book's name is not known yet
      {target("tekst.talbak"), "Indlæsning af sikkerhedskopi fra filen\n\"" + target("tekst.talbak").string() +
                                   "\" mislykkedes:\n"},
      // the name was read, and the user said "&Overskriv"
      {target("skadet.talbak"), "Indlæsning af sikkerhedskopi af regnskabet\n\"Firma\"\nfra filen\n\"" +
                                    target("skadet.talbak").string() + "\" mislykkedes:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive.string());
    open_book("Firma");
    window().show_daybook();
    testing::Shown_boxes shown;
    shown.answers["Talvero"] = 2;
    const testing::Chosen_file chosen(c.archive.string());
    run(Command::book_restore);
    ASSERT_FALSE(shown.boxes.empty());
    const Message_box& error = shown.boxes.back();
    EXPECT_EQ(error.title, "Fejl ved indlæsning af sikkerhedskopi");
    EXPECT_TRUE(error.message.starts_with(c.text_start) && error.message.size() > c.text_start.size())
        << error.message;
    EXPECT_EQ(window().showing(), V::select);
    EXPECT_FALSE(window().book().is_valid());
    EXPECT_EQ(books_in(data_folder()), before);
  }
}

// The whole data folder into one archive; one book comes back from it, and then all of them.
TEST_F(Backup_commands_test, a_system_backup_gives_back_one_book_or_all_of_them) {
  create_book("Anden");
  create_book("Firma");
  testing::show_and_wait(window());
  {
    const testing::Shown_boxes shown;
    const testing::Chosen_file chosen(target("system.talsysbak").string());
    run(Command::system_backup);
    EXPECT_EQ(boxes_of(shown), std::vector<std::string>{"Talvero: Systemsikkerhedskopiering er udført"});
  }
  const std::map<std::string, std::string> anden = testing::folder_contents(window().user_files().get_book_folder("Anden"));
  window().user_files().delete_book("Anden");
  {
    // The list offers the books of the backup; the first is taken.
    const testing::Shown_boxes shown;
    const testing::Chosen_file chosen(target("system.talsysbak").string());
    const testing::Modal_answers user({{"Vælg regnskab, der skal indlæses fra systemsikkerhedskopi",
                                        [](Fl_Window& list) {
                                          testing::save_screenshot(list, "indlaes_fra_systemsikkerhedskopi");
                                          testing::press_key(list, FL_Enter);
                                        }}});
    run(Command::book_restore_from_system_backup);
    EXPECT_EQ(user.windows_answered(), 1u);
    EXPECT_EQ(boxes_of(shown), std::vector<std::string>{"Talvero: Sikkerhedskopi af regnskabet\n\"Anden\"\nindlæst"});
  }
  EXPECT_EQ(window().showing(), V::daybook);
  EXPECT_EQ(window().book().name(), "Anden");
  EXPECT_EQ(kept_by_restore(testing::folder_contents(window().book().folder())), kept_by_restore(anden));

  create_book("Ny efter sikkerhedskopien");
  {
    testing::Shown_boxes shown;
    shown.answers["Talvero"] = 2;  // "Ja, Sle&t"
    const testing::Chosen_file chosen(target("system.talsysbak").string());
    run(Command::system_restore);
    EXPECT_EQ(boxes_of(shown), (std::vector<std::string>{"Talvero: ALLE eksisterende regnskaber slettes!",
                                                          "Talvero: Indlæsning af systemsikkerhedskopi er udført"}));
  }
  EXPECT_EQ(window().showing(), V::select);
  EXPECT_EQ(window().user_files().get_book_names(), (std::vector<std::string>{"Anden", "Firma"}));
}

// Whatever the user cancels, nothing is written, and the book list follows.
TEST_F(Backup_commands_test, cancelling_a_question_a_list_or_a_chooser_does_nothing) {
  create_book("Firma");
  const std::map<std::string, std::string> before = books_in(data_folder());
  struct Case {
    const char* description;
    Command command;
    int key_in_book_list;  // 0: no book list comes
    int choosers;
  };
  const Case cases[] = {
      {"the book list of a backup", Command::book_backup, FL_Escape, 0},
      {"the chooser of a backup", Command::book_backup, FL_Enter, 1},
      {"the chooser of a system backup", Command::system_backup, 0, 1},
      {"the chooser of a restore", Command::book_restore, 0, 1},
      {"the chooser of a restore from a system backup", Command::book_restore_from_system_backup, 0, 1},
      {"the question of a system restore", Command::system_restore, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    open_book("Firma");
    window().show_daybook();
    const testing::Shown_boxes shown;
    const Cancelled_choosers choosers;
    std::optional<testing::Modal_answers> user;
    if (c.key_in_book_list)
      user.emplace(std::vector<testing::Modal_answers::Step>{{book_list_title, pressing(c.key_in_book_list)}});
    else
      user.emplace(std::map<std::string, std::string>{});
    run(c.command);
    EXPECT_EQ(user->windows_answered(), c.key_in_book_list ? 1u : 0u);
    EXPECT_EQ(choosers.shown, c.choosers);
    EXPECT_EQ(boxes_of(shown), c.command == Command::system_restore
                                   ? std::vector<std::string>{"Talvero: ALLE eksisterende regnskaber slettes!"}
                                   : std::vector<std::string>{});
    EXPECT_EQ(window().showing(), V::select);
    EXPECT_FALSE(window().book().is_valid());
    EXPECT_TRUE(fs::is_empty(archive_folder()));
    EXPECT_EQ(books_in(data_folder()), before);
  }
}

// A system backup that the user stops leaves no archive behind.
TEST_F(Backup_commands_test, a_stopped_system_backup_leaves_no_file) {
  create_book("Firma");
  testing::show_and_wait(window());
  const testing::Shown_boxes shown;
  const testing::Chosen_file chosen(target("system.talsysbak").string());
  testing::Held_worker_files held;
  const testing::Modal_answers user({{"Systemsikkerhedskopiering udføres",
                                      [&held](Fl_Window& indicator) {
                                        ASSERT_TRUE(held.wait_until_held());
                                        clicking("Afbryd (Esc)")(indicator);
                                      }},
                                     {"Operationen afbrydes", [&held](Fl_Window& window) {
                                        testing::save_screenshot(window, "systemsikkerhedskopi_afbrydes");
                                        held.release();
                                      }}});
  run(Command::system_backup);
  EXPECT_EQ(user.windows_answered(), 2u);
  EXPECT_EQ(boxes_of(shown), std::vector<std::string>{"Fejl ved systemsikkerhedskopiering: afbrudt af bruger"});
  EXPECT_TRUE(fs::is_empty(archive_folder()));
  EXPECT_EQ(window().showing(), V::select);
}

// Closing the book backup's indicator asks first; "Nej (Esc)" lets the backup go on.
TEST_F(Backup_commands_test, a_book_backup_goes_on_when_the_user_does_not_confirm_the_stop) {
  create_book("Firma");
  testing::show_and_wait(window());
  testing::Held_worker_files held;
  std::vector<std::string> questions;
  const Message_box_function previous = replace_message_box([&](const Message_box& box) {
    questions.push_back(box.message);
    return 1;  // "Nej (Esc)", and OK of the box that follows
  });
  const testing::Chosen_file chosen(target("firma.talbak").string());
  const testing::Modal_answers user({{book_list_title, pressing(FL_Enter)},
                                     {"Sikkerhedskopiering udføres",
                                      [](Fl_Window& window) {
                                        testing::save_screenshot(window, "sikkerhedskopiering_udfoeres");
                                        clicking("Afbryd (Esc)")(window);
                                      }},
                                     {"Sikkerhedskopiering udføres", [&held](Fl_Window&) { held.release(); }}});
  run(Command::book_backup);
  replace_message_box(previous);
  EXPECT_EQ(user.windows_answered(), 3u);
  EXPECT_EQ(questions, (std::vector<std::string>{"Afbryd sikkerhedskopiering?", "Sikkerhedskopiering er udført"}));
  EXPECT_TRUE(fs::is_regular_file(target("firma.talbak")));
}

// A medium that fills up during a backup: the box tells that the backup's file could not be
// written, and why, not which file of the book was being added; no half backup is left.
TEST_F(Backup_commands_test, a_backup_onto_a_full_medium_names_the_backup_and_the_reason) {
  create_book("Firma");
  testing::show_and_wait(window());
  for (const Failed_backup& c : failed_backups()) {
    SCOPED_TRACE(c.archive);
    // Room for the start of the archive, not for the whole book.
    testing::Full_disk_calls medium([&](const fs::path& made) { return made.parent_path() == archive_folder(); },
                                    3000);
    const platform::Scoped_file_calls in_place(medium);
    const std::vector<std::string> box =
        error_box_of(c, "mediet_er_fuldt_" + fs::path(c.archive).stem().string());
    EXPECT_TRUE(medium.refused());
    const std::string expected = c.lead + "Fejl ved skrivning af sikkerhedskopien til filen \"" +
                                 target(c.archive).string() + "\"\nDer er ikke mere plads på drevet.";
    EXPECT_NE(std::find(box.begin(), box.end(), expected), box.end()) << ::testing::PrintToString(box);
    EXPECT_TRUE(fs::is_empty(archive_folder()));
  }
}

// A voucher folder or file its user may not read: the box names it with the reason for what the
// backup tried, in Danish, as the worker thread that made the backup met it.
TEST_F(Backup_commands_test, a_voucher_folder_or_file_the_user_may_not_read_is_named_with_the_reason) {
  create_book("Firma");
  const fs::path book = data_folder() / "1";
  fs::create_directories(book / "bilag");
  testing::write_file(book / "bilag" / "1-1-kvittering.pdf", "%PDF-1.4\n");
  testing::show_and_wait(window());
  const testing::Without_file_privileges user;
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  int shown = 0;
  for (const testing::Unreadable_voucher& unreadable : testing::unreadable_vouchers(book)) {
    const testing::Closed_path closed(unreadable.closed);
    for (const Failed_backup& c : failed_backups()) {
      SCOPED_TRACE(c.archive + ", " + unreadable.description);
      const std::vector<std::string> box = error_box_of(c, "ingen_adgang_" + std::to_string(++shown));
      const std::string expected = c.lead + unreadable.told;
      EXPECT_NE(std::find(box.begin(), box.end(), expected), box.end()) << ::testing::PrintToString(box);
      EXPECT_TRUE(fs::is_empty(archive_folder()));
    }
  }
}

// A book another running copy of the program holds is neither backed up nor replaced.
TEST_F(Backup_commands_test, a_book_in_use_elsewhere_is_named_and_left_alone) {
  create_book("Firma");
  Talvero_user_files user_files(data_folder());
  back_up_book(user_files, "Firma", target("firma.talbak"), nullptr, nullptr);
  const Book_owner elsewhere = user_files.open_book("Firma");
  testing::show_and_wait(window());
  struct Case {
    Command command;
    std::string file;
    std::string box;
  };
  const Case cases[] = {
      {Command::book_backup, target("ny.talbak").string(),
       "Fejl ved backup af regnskab: Regnskabet \"Firma\" kunne ikke indlæses\nRegnskabet er i brug"},
      {Command::book_restore, target("firma.talbak").string(),
       "Fejl ved indlæsning af sikkerhedskopi: Regnskabet \"Firma\" kunne ikke indlæses\nRegnskabet er i brug"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testing::Shown_boxes shown;
    shown.answers["Talvero"] = 2;
    const testing::Chosen_file chosen(c.file);
    const testing::Modal_answers user({{book_list_title, pressing(FL_Enter)}});
    run(c.command);
    ASSERT_FALSE(shown.boxes.empty());
    EXPECT_EQ(boxes_of(shown).back(), c.box);
    EXPECT_FALSE(fs::exists(target("ny.talbak")));
    EXPECT_EQ(window().showing(), V::select);
  }
}

}  // namespace
}  // namespace valnor
