/*
 * Tests Installation, which finds the resource folder beside the program or one folder up, checks
 * that each listed resource is there, and then makes or accepts the user's data folder. It also
 * tests standard_user_data_folder, which picks the data folder from the environment. The resource
 * trees are built from empty files in temporary folders. start_error turns a failed construction
 * into its message, so each case can compare texts. Environment_variable puts back each variable
 * it changes when it ends, so no case leaves settings behind for the next one.
 */
#include "talvero_engine/data_folder/installation.h"

#include "platform/program_path.h"
#include "support/temporary_folder.h"
#include "support/unwritable_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace valnor {
namespace {

using testing::Temporary_folder;
using testing::write_file;

// The folders and files of a complete resource tree. make_resources builds a tree from these two
// lists, and names_the_first_missing_resource removes or swaps some of them.
const char* const resource_folders[] = {"help", "kontoplaner", "fakturaskabelon"};
const char* const resource_files[] = {
    "help/Talvero.html",
    "momskoder.csv",
    "betingelser.txt",
    "tredjepartslicenser.txt",
    "versionshistorik.txt",
    "fakturaskabelon/toptekst.txt",
    "fakturaskabelon/adresse.txt",
    "fakturaskabelon/udsteder.txt",
    "fakturaskabelon/betaling_overf.txt",
    "fakturaskabelon/betaling_fik.txt",
    "fakturaskabelon/bundtekst.txt",
    "ERST_kontoplan.csv",
};

// A complete resource tree with empty files.
void make_resources(const std::filesystem::path& folder) {
  // The folders are made first so the files in help and fakturaskabelon have a parent to go in.
  for (const char* name : resource_folders) std::filesystem::create_directories(folder / name);
  for (const char* name : resource_files) write_file(folder / name, "");
}

// The text of the error that stops the start, or "" when the start goes through. An error of
// the data folder is of a type of its own, which the start shows the user as such.
template <class Error = std::runtime_error>
std::string start_error(const std::string& program, const std::filesystem::path& data_folder) {
  // The Installation is built only for its checks and dropped at once. An exception of any type
  // other than Error passes on to the test and fails it.
  try {
    Installation installation(program, data_folder);
  } catch (const Error& error) {
    return error.what();
  }
  return {};
}

TEST(installation_test, finds_the_resources_beside_the_program_or_one_folder_up) {
  struct Case {
    const char* description;
    bool beside;
    bool above;
    const char* expected_folder;  // relative to the test folder; null: not installed
  };
  // The resource folder is looked for as bin/Resources and then as bin/../Resources. The second is
  // reported as found, without normalising it.
  const Case cases[] = {
      {"beside the program", true, false, "bin/Resources"},
      {"beside the program's folder, kept as found", false, true, "bin/../Resources"},
      {"in both places: beside the program wins", true, true, "bin/Resources"},
      {"in neither place", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Temporary_folder root;
    Temporary_folder data;
    std::filesystem::create_directory(root / "bin");
    if (c.beside) make_resources(root / "bin" / "Resources");
    if (c.above) make_resources(root / "Resources");
    const std::string program = (root / "bin" / "talvero").string();
    // With no tree in either place, the error names the help folder at the place beside the
    // program, and the check makes nothing there.
    if (c.expected_folder == nullptr) {
      EXPECT_EQ(start_error(program, data / "Talvero"),
                "Talvero er ikke korrekt installeret:\nFolderen '" + (root / "bin/Resources/help").string() +
                    "' blev ikke fundet");
      EXPECT_FALSE(std::filesystem::exists(root / "bin" / "Resources"));
      continue;
    }
    const Installation installation(program, data / "Talvero");
    const std::filesystem::path folder = root / c.expected_folder;
    EXPECT_EQ(installation.help_folder(), folder / "help");
    EXPECT_EQ(installation.help_page(), folder / "help" / "Talvero.html");
    EXPECT_EQ(installation.chart_templates_folder(), folder / "kontoplaner");
    EXPECT_EQ(installation.vat_codes_file(), folder / "momskoder.csv");
    EXPECT_EQ(installation.conditions_file(), folder / "betingelser.txt");
    EXPECT_EQ(installation.licences_file(), folder / "tredjepartslicenser.txt");
    EXPECT_EQ(installation.version_history_file(), folder / "versionshistorik.txt");
    EXPECT_EQ(installation.invoice_templates_folder(), folder / "fakturaskabelon");
    EXPECT_EQ(installation.erst_chart_file(), folder / "ERST_kontoplan.csv");
    EXPECT_EQ(installation.user_data_folder(), data / "Talvero");
  }
}

TEST(installation_test, names_the_first_missing_resource) {
  struct Case {
    std::vector<const char*> removed;
    const char* replaced_by_other_kind;  // a file where a folder belongs, or the reverse
    const char* message;
  };
  // A case with two resources missing shows the order of the checks: with ERST_kontoplan.csv and
  // versionshistorik.txt both gone, versionshistorik.txt is named. The swapped cases show that an
  // entry of the wrong kind counts as missing.
  const Case cases[] = {
      {{"help/Talvero.html"}, nullptr, "Filen '<R>/help/Talvero.html' blev ikke fundet"},
      {{}, "kontoplaner", "Folderen '<R>/kontoplaner' blev ikke fundet"},
      {{}, "momskoder.csv", "Filen '<R>/momskoder.csv' blev ikke fundet"},
      {{"fakturaskabelon/betaling_fik.txt"}, nullptr, "Filen '<R>/fakturaskabelon/betaling_fik.txt' blev ikke fundet"},
      {{"ERST_kontoplan.csv", "versionshistorik.txt"}, nullptr, "Filen '<R>/versionshistorik.txt' blev ikke fundet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Temporary_folder root;
    Temporary_folder data;
    const std::filesystem::path resources = root / "Resources";
    make_resources(resources);
    for (const char* name : c.removed) std::filesystem::remove(resources / name);
    if (c.replaced_by_other_kind != nullptr) {
      const std::filesystem::path replaced = resources / c.replaced_by_other_kind;
      const bool was_folder = std::filesystem::is_directory(replaced);
      std::filesystem::remove_all(replaced);
      if (was_folder)
        write_file(replaced, "");
      else
        std::filesystem::create_directory(replaced);
    }
    std::string expected = std::string("Talvero er ikke korrekt installeret:\n") + c.message;
    // "<R>" marks where the resource folder's path goes in the expected message.
    expected.replace(expected.find("<R>"), 3, resources.string());
    EXPECT_EQ(start_error((root / "talvero").string(), data / "Talvero"), expected);
    // A failed resource check stops the start before the data folder is made.
    EXPECT_FALSE(std::filesystem::exists(data / "Talvero"));
  }
}

TEST(installation_test, makes_a_missing_data_folder_for_its_owner_only_and_leaves_an_existing_one) {
  Temporary_folder root;
  make_resources(root / "Resources");
  const std::string program = (root / "talvero").string();
  Temporary_folder data;

  // The whole missing chain .local/share/Talvero is made. The last folder gets exactly owner_all,
  // with no bits for group or others.
  const Installation fresh(program, data / ".local" / "share" / "Talvero");
  EXPECT_EQ(std::filesystem::status(data / ".local/share/Talvero").permissions(), std::filesystem::perms::owner_all);

  std::filesystem::create_directory(data / "eksisterende");
  write_file(data / "eksisterende" / "index.csv", "bøger");
  // An existing data folder is taken as it is, and its index file is left unchanged.
  const Installation existing(program, data / "eksisterende");
  EXPECT_EQ(testing::read_file(data / "eksisterende" / "index.csv"), "bøger");

  // A regular file where the data folder should be is refused with data_folder_error, whose text
  // names the folder and the cause.
  write_file(data / "fil", "");
  EXPECT_EQ(start_error<Installation::data_folder_error>(program, data / "fil"),
            "Talvero kunne ikke oprette mappe til regnskabsfiler\nMappenavn: \"" + (data / "fil").string() +
                "\"\nFejlbeskrivelse: der findes en fil med det navn");
  // A folder below a file cannot be made. The cause there comes from the file system, so only the
  // start of the text is compared.
  const std::string inside_file = start_error<Installation::data_folder_error>(program, data / "fil" / "Talvero");
  EXPECT_TRUE(inside_file.starts_with("Talvero kunne ikke oprette mappe til regnskabsfiler\nMappenavn: \"" +
                                      (data / "fil" / "Talvero").string() + "\"\nFejlbeskrivelse: "))
      << inside_file;
}

// A data folder in which no file can be made would fail at the first lock of the list of
// books; the start says what is wrong with the folder instead.
TEST(installation_test, a_data_folder_that_takes_no_file_is_named_with_the_cause) {
  Temporary_folder root;
  make_resources(root / "Resources");
  Temporary_folder data;
  std::filesystem::create_directory(data / "Talvero");
  const testing::Unwritable_folder unwritable(data / "Talvero");
  // When Unwritable_folder cannot take write access away, the test is skipped rather than passed.
  if (!unwritable.unwritable()) GTEST_SKIP() << "ingen måde at gøre en mappe uskrivbar her";
  EXPECT_EQ(start_error<Installation::data_folder_error>((root / "talvero").string(), data / "Talvero"),
            "Talvero kan ikke skrive i mappen til regnskabsfiler\nMappenavn: \"" + (data / "Talvero").string() +
                "\"\nFejlbeskrivelse: Der er ikke adgang til at skrive her.\n\nGiv adgang til at skrive i "
                "mappen, og start Talvero igen.");
}

// The build puts the programs and a copy of the shipped resources side by side.
TEST(installation_test, the_built_tests_find_the_shipped_resources) {
  Temporary_folder data;
  // program_path is the running test program, so the resources must sit beside the built tests.
  const Installation installation(platform::program_path().string(), data / "Talvero");
  EXPECT_TRUE(std::filesystem::is_regular_file(installation.erst_chart_file()));
  EXPECT_FALSE(std::filesystem::is_empty(installation.chart_templates_folder()));
}

// Sets or clears an environment variable for one test and puts the old value back.
class Environment_variable {
public:
  // Saves the variable's old value, if it has one, before setting it. A null value unsets the
  // variable.
  Environment_variable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Puts back the saved value, or unsets the variable if it had none before.
  ~Environment_variable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

private:
  // Only the caller's pointer is kept, so the name must outlive the object. The string literals
  // passed here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(installation_test, the_standard_data_folder_follows_the_environment) {
  struct Case {
    const char* appdata;
    const char* xdg_data_home;
    const char* home;
    const char* expected;  // null: refused
  };
  // The search order is APPDATA, then XDG_DATA_HOME if it is absolute, then HOME with
  // .local/share. Each base gets "Talvero" added to it.
  const Case cases[] = {
      {"/a", "/x", "/h", "/a/Talvero"},                          // the tests' own folder first
      {nullptr, "/x", "/h", "/x/Talvero"},                       //
      {"", "/x", "/h", "/x/Talvero"},                            // empty counts as unset
      {nullptr, "relativ", "/h", "/h/.local/share/Talvero"},     // a relative XDG_DATA_HOME is ignored
      {nullptr, nullptr, "/h", "/h/.local/share/Talvero"},       //
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "(ingen)");
    // All three variables are set in every case and put back in reverse order at the end of the
    // loop body, so each case sees only its own values.
    const Environment_variable appdata("APPDATA", c.appdata);
    const Environment_variable xdg("XDG_DATA_HOME", c.xdg_data_home);
    const Environment_variable home("HOME", c.home);
    if (c.expected) {
      EXPECT_EQ(standard_user_data_folder(), std::filesystem::path(c.expected));
      continue;
    }
    // With no base at all the call must throw runtime_error. If it returns, the test fails.
    try {
      standard_user_data_folder();
      ADD_FAILURE() << "a folder without any base";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(),
                   "Mappen til regnskabsfiler kan ikke findes: hverken APPDATA, XDG_DATA_HOME eller HOME er sat");
    }
  }
}

}  // namespace
}  // namespace valnor
