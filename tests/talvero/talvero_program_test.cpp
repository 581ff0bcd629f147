// The built program, started as a user starts it: on an X server of the test's own, with a
// data folder of its own.

#include "core/sentinel.h"
#include "gui_support/private_display.h"
#include "support/started_program.h"
#include "support/temporary_folder.h"
#include "support/unwritable_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/daybook_entry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Environment_change;
using testing::Private_display;
using testing::Started_program;
using testing::Temporary_folder;

constexpr double bound_seconds = 60.0;

const std::string version_lines = "Talvero version 1.0.0.0 t1, Linux 64bit\nUdgivet af Talvero-projektet\n";

// A user's data folder of the test's own; the remote backup's configuration host is one that
// answers nothing.
std::vector<Environment_change> environment_for(const Temporary_folder& data, const std::string& display) {
  return {{"APPDATA", data.path().string()},
          {"DISPLAY", display},
          {"TALVERO_BACKUP_CONFIG_HOST", "127.0.0.1"},
          {"TALVERO_BACKUP_CONFIG_PORT", "9"}};
}

std::string log_of(const Temporary_folder& data) { return testing::read_file(data / "talvero.log"); }

TEST(talvero_program_test, help_and_version_print_and_end_with_1_without_a_display) {
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  };
  const Case cases[] = {
      {{"--version"}, version_lines},
      {{"--help"}, version_lines + "\nusage: talvero {--large} {--log <logfile>} {--debug|--trace}\n"},
      {{"--large", "--help", "--throw"}, version_lines + "\nusage: talvero {--large} {--log <logfile>} {--debug|--trace}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    Started_program program(TALVERO_PROGRAM, c.arguments, {{"DISPLAY", std::nullopt}});
    EXPECT_EQ(program.wait(bound_seconds), 1);
    EXPECT_EQ(program.output(), c.output);
    EXPECT_EQ(program.errors(), "");
  }
}

TEST(talvero_program_test, a_log_named_before_the_version_is_opened_and_one_after_it_is_not) {
  Temporary_folder folder;
  const std::string before = (folder / "før.log").string();
  const std::string after = (folder / "efter.log").string();
  Started_program program(TALVERO_PROGRAM, {"--log", before, "--version", "--log", after}, {{"DISPLAY", std::nullopt}});
  EXPECT_EQ(program.wait(bound_seconds), 1);
  EXPECT_EQ(program.output(), version_lines);
  EXPECT_TRUE(std::filesystem::exists(before));
  EXPECT_FALSE(std::filesystem::exists(after));
}

// What ends the start in the internal-error box: the box is answered as a user closes it,
// and the program ends with exit code 1 after logging the text it showed.
TEST(talvero_program_test, failures_at_start_end_in_the_internal_error_box) {
  struct Case {
    const char* description;
    std::vector<std::string> arguments;
    bool without_data_folder;
    std::string log_line;
    std::string box_text;
  };
  const Case cases[] = {
      {"--throw", {"--throw"}, false, "talvero main exception: du bad selv om det!", "du bad selv om det!"},
      {"--trap",
       {"--trap"},
       false,
       "talvero main unknown exception",
       "Noget gik helt galt (formentlig pointerfejl)...  Talvero lukkes"},
      {"--trap before --throw",
       {"--throw", "--trap"},
       false,
       "talvero main unknown exception",
       "Noget gik helt galt (formentlig pointerfejl)...  Talvero lukkes"},
      {"no place for the data folder",
       {},
       true,
       "talvero main exception: Mappen til regnskabsfiler kan ikke findes",
       "Mappen til regnskabsfiler kan ikke findes: hverken APPDATA, XDG_DATA_HOME eller HOME er sat"},
  };
  Private_display display;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Temporary_folder data;
    std::vector<std::string> arguments{"--log", (data / "talvero.log").string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::vector<Environment_change> environment = environment_for(data, display.name());
    if (c.without_data_folder) {
      environment.push_back({"APPDATA", std::nullopt});
      environment.push_back({"XDG_DATA_HOME", std::nullopt});
      environment.push_back({"HOME", std::nullopt});
    }
    Started_program program(TALVERO_PROGRAM, arguments, environment);

    const std::optional<unsigned long> box = display.wait_for_window("Ups... Intern fejl! - Talvero lukkes");
    ASSERT_TRUE(box.has_value()) << "ingen fejlboks; vinduer: " << ::testing::PrintToString(display.window_titles());
    if (c.arguments == std::vector<std::string>{"--throw"}) display.save_screenshot(*box, "talvero_intern_fejl");
    display.close_window(*box);

    EXPECT_EQ(program.wait(bound_seconds), 1);
    const std::string log = log_of(data);
    EXPECT_NE(log.find(c.log_line), std::string::npos) << log;
    EXPECT_NE(log.find("Internal error: " + c.box_text), std::string::npos) << log;
    EXPECT_NE(program.errors().find("Intern fejl: " + c.box_text), std::string::npos) << program.errors();
  }
}

// A data folder in which no file can be made: the box names the folder and the cause, as an
// error of the user's to mend, and the run ends with 1 when the box is closed, by the user or
// by a signal asking the program to end.
TEST(talvero_program_test, a_data_folder_that_cannot_be_written_is_named_and_ends_the_start) {
  Private_display display;
  const std::string box_title = "Fejl ved start af Talvero";
  for (const bool by_signal : {false, true}) {
    SCOPED_TRACE(by_signal ? "signal" : "lukkeknap");
    Temporary_folder data;
    std::filesystem::create_directory(data / "Talvero");
    const testing::Unwritable_folder unwritable(data / "Talvero");
    if (!unwritable.unwritable()) GTEST_SKIP() << "ingen måde at gøre en mappe uskrivbar her";
    Started_program program(TALVERO_PROGRAM, {"--log", (data / "talvero.log").string()},
                            environment_for(data, display.name()));
    const std::optional<unsigned long> box = display.wait_for_window(box_title);
    ASSERT_TRUE(box.has_value()) << ::testing::PrintToString(display.window_titles()) << log_of(data);
    if (by_signal) {
      program.send_signal(SIGTERM);
    } else {
      display.save_screenshot(*box, "talvero_datamappe_skrivebeskyttet");
      display.close_window(*box);
    }
    EXPECT_EQ(program.wait(bound_seconds), 1) << program.errors();
    const std::string text = "Talvero kan ikke skrive i mappen til regnskabsfiler\nMappenavn: \"" +
                             (data / "Talvero").string() +
                             "\"\nFejlbeskrivelse: Der er ikke adgang til at skrive her.\n\nGiv adgang til at "
                             "skrive i mappen, og start Talvero igen.";
    EXPECT_NE(log_of(data).find("talvero main exception: " + text), std::string::npos) << log_of(data);
    EXPECT_NE(program.errors().find(box_title + ": " + text), std::string::npos) << program.errors();
  }
}

TEST(talvero_program_test, starts_on_the_book_list_and_closes_with_0) {
  Private_display display;
  Temporary_folder data;
  // Another running copy holds the remote backup's authority, so this one queues its work
  // for it and talks to no server.
  std::filesystem::create_directories(data / "Talvero" / "up");
  const Sentinel upload_authority(data / "Talvero" / "up" / "owner", 1);

  Started_program program(TALVERO_PROGRAM, {"--log", (data / "talvero.log").string(), "--purge-upload_data"},
                          environment_for(data, display.name()));
  const std::optional<unsigned long> window = display.wait_for_window("Talvero - Vælg regnskab");
  ASSERT_TRUE(window.has_value()) << "intet hovedvindue; vinduer: " << ::testing::PrintToString(display.window_titles())
                                  << "\n" << log_of(data);
  display.save_screenshot(*window, "talvero_start");
  EXPECT_TRUE(display.has_property(*window, "_NET_WM_ICON"));
  display.close_window(*window);

  EXPECT_EQ(program.wait(bound_seconds), 0) << program.errors();
  const std::string log = log_of(data);
  for (const char* line : {"Talvero version 1.0.0.0 t1, Linux 64bit", "POST: all tests passed!",
                           "user_agent_string is \"Talvero regnskab - testversion/1.0.0.0 t1\"",
                           "no upload authority!", "Fl::run() ended, retval 0", "returning from main, retval 0"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "Talvero" / "index.csv"));
}

// A data folder with one book, "Firma", made by the engine.
struct Data_folder_with_book {
  Data_folder_with_book() {
    std::filesystem::create_directories(data_folder());
    Talvero_user_files user_files(data_folder());
    const Backup_settings backup_settings;
    Temporary_settings temporary_settings;
    const std::filesystem::path resources = VALNOR_RESOURCES_DIR;
    Book(&user_files, &backup_settings, &temporary_settings, "Firma", Simple_date(2024, 1, 1),
         Simple_date(2024, 12, 31), Chart_of_accounts(resources / "kontoplaner" / "Servicevirksomhed, enkeltmand.csv"),
         Vat_codes(resources / "momskoder.csv"), {}, {}, {}, {}, {}, {});
  }
  std::filesystem::path data_folder() const { return appdata / "Talvero"; }

  Temporary_folder appdata;
};

// The program on the book "Firma" of a data folder of its own, its daybook shown with a line
// typed as the user clicks into its text and types, and not yet handed to the book. No backup
// service: nothing to wait for but the program's own work.
class Typed_daybook_run {
public:
  Typed_daybook_run()
      : program_(TALVERO_PROGRAM, {"--log", (data_.appdata / "talvero.log").string(), "--debug"},
                 {{"APPDATA", data_.appdata.path().string()},
                  {"HOME", data_.appdata.path().string()},
                  {"DISPLAY", display_.name()},
                  {"TMPDIR", temporary_.path().string()},
                  {"TALVERO_BACKUP_CONFIG_HOST", std::nullopt}}) {}

  // Empty when the daybook did not come.
  std::optional<unsigned long> type_line(const std::string& text) {
    const std::optional<unsigned long> book_list = display_.wait_for_window("Talvero - Vælg regnskab");
    if (!book_list) return {};
    display_.press_key(*book_list, "Return");
    const std::optional<unsigned long> advice = display_.wait_for_window("Sikkerhedskopiering anbefales");
    if (!advice) return {};
    display_.close_window(*advice);
    const std::optional<unsigned long> daybook = display_.wait_for_window("Talvero - Firma - Kassekladde");
    if (!daybook) return {};
    display_.click(*daybook, 278, 87);
    display_.type_text(*daybook, text);
    display_.press_key(*daybook, "Return");
    return daybook;
  }

  std::string saved_text() const {
    const std::filesystem::path file = data_.data_folder() / "1" / "kassekladde.csv";
    if (!std::filesystem::exists(file)) return {};
    const std::vector<Daybook_entry> saved = read_daybook_file(file, "kassekladde");
    return saved.empty() ? std::string() : saved.front().tekst;
  }

  std::string log() const { return log_of(data_.appdata); }
  std::string windows() { return ::testing::PrintToString(display_.window_titles()); }
  const Temporary_folder& temporary() const { return temporary_; }
  Private_display& display() { return display_; }
  Started_program& program() { return program_; }

private:
  Private_display display_;
  Data_folder_with_book data_;
  Temporary_folder temporary_;
  Started_program program_;
};

// A logout, a kill or ^C ends the program as its close button does, also while a dialogue is
// open: the lines typed into the daybook are saved, and the run's temporary folder goes.
TEST(talvero_program_test, a_signal_ends_the_run_in_order_and_keeps_the_typed_lines) {
  Typed_daybook_run run;
  const std::optional<unsigned long> daybook = run.type_line("Husleje marts");
  ASSERT_TRUE(daybook.has_value()) << run.windows() << run.log();
  // The about box, from the menu, which leaves the daybook on screen as it is.
  run.display().press_key(*daybook, "h", Private_display::alt_held);
  run.display().press_key(*daybook, "o");
  const std::optional<unsigned long> about = run.display().wait_for_window("Talvero - Om Talvero");
  ASSERT_TRUE(about.has_value()) << run.windows();
  run.display().save_screenshot(*about, "talvero_om_talvero_ved_signal");

  run.program().send_signal(SIGTERM);
  EXPECT_EQ(run.program().wait(bound_seconds), 0) << run.program().errors() << run.log();
  EXPECT_EQ(run.saved_text(), "Husleje marts") << run.log();
  // Nothing of the run is left in the temporary folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(run.temporary().path()))
    EXPECT_TRUE(entry.is_directory()) << entry.path();
  const std::string log = run.log();
  for (const char* line : {"Fl::run() ended, retval 0", "no remote backup configured"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// The desktop's file chooser runs a loop of its own, which a signal does not reach: the
// first request still saves the typed lines, closes the chooser as its close box does, and
// the program ends.
TEST(talvero_program_test, a_signal_while_a_file_chooser_is_open_saves_the_lines_and_ends_the_run) {
  Typed_daybook_run run;
  const std::optional<unsigned long> daybook = run.type_line("Husleje marts");
  ASSERT_TRUE(daybook.has_value()) << run.windows() << run.log();
  // F4 opens the voucher files, and F4 there their "Tilføj fil(er)".
  run.display().press_key(*daybook, "F4");
  const std::optional<unsigned long> vouchers =
      run.display().wait_for_window("Talvero - Firma - Bilagsfiler hørende til kassekladden");
  ASSERT_TRUE(vouchers.has_value()) << run.windows();
  run.display().press_key(*vouchers, "F4");
  const std::optional<unsigned long> chooser =
      run.display().wait_for_window("Vælg fil(er), der skal tilføjes som bilag");
  ASSERT_TRUE(chooser.has_value()) << run.windows();
  run.display().save_screenshot(*chooser, "talvero_filvaelger_ved_signal");

  run.program().send_signal(SIGTERM);
  EXPECT_EQ(run.program().wait(bound_seconds), 0) << run.windows() << run.program().errors() << run.log();
  EXPECT_EQ(run.saved_text(), "Husleje marts") << run.log();
}

}  // namespace
}  // namespace valnor
