#include "talvero_engine/ledger/erst_report_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/file_calls.h"
#include "support/abandoned_temporaries.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/temporary_folder.h"
#include "talvero_engine/ledger/balance_test_support.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::expect_runtime_error;
using testing::Faulty_file_calls;
using testing::kr;
using testing::ledger_account;
using testing::names_in;
using testing::read_file;
using testing::balance_erst_chart;
using testing::Temporary_folder;
using testing::write_file;

// 1.000,40, -500,50 and -499,90 round to 1.000, -501 and -500, so the rounding row takes +1;
// two standard accounts are at zero, one of them with a ";" in its text.
Erst_account_records example_records() {
  Erst_mapping mapping(balance_erst_chart());
  mapping.add_account(ledger_account(1100, "Salg", Account_type::income, 1010), kr("1000,40"));
  mapping.add_account(ledger_account(1210, "Varekøb", Account_type::expense, 1610), kr("0"));
  mapping.add_account(ledger_account(5310, "Bank", Account_type::asset, 6480), kr("-500,50"));
  mapping.add_account(ledger_account(5710, "Kassekredit", Account_type::liability, 7330), kr("-499,90"));
  mapping.add_account(ledger_account(5810, "Salgsmoms", Account_type::liability, 7680), kr("0"));
  return mapping.get_account_records();
}

// No byte-order mark, LF line ends, no quotes, whole kroner; the ";" of a text would make a
// fourth field and becomes ",".
const std::string example_report =
    "KONTONUMMER_20230131;KONTONAVN_20230131;VAERDI_20230131\n"
    "1010;Salg af varer og ydelser;1000\n"
    "1610;Varekøb;0\n"
    "2720;Øreafrunding/kassedifferencer;1\n"
    "6480;Likvide beholdninger;-501\n"
    "7330;Gæld til pengeinstitutter;-500\n"
    "7680;Skyldig moms, salg;0\n";

TEST(erst_report_file_test, writes_the_report_byte_for_byte) {
  const Temporary_folder folder;
  const fs::path path = folder / "indberetning.csv";
  write_file(path, "an earlier, longer report that must not show through at the end\n");
  write_erst_report_file(path, example_records());
  EXPECT_EQ(read_file(path), example_report);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"indberetning.csv"});
}

TEST(erst_report_file_test, a_report_without_accounts_holds_the_rounding_row) {
  EXPECT_EQ(erst_report_text(Erst_mapping(balance_erst_chart()).get_account_records()),
            "KONTONUMMER_20230131;KONTONAVN_20230131;VAERDI_20230131\n"
            "2720;Øreafrunding/kassedifferencer;0\n");
}

// Wherever the write fails, the error names the report file and why, the file is not there (or
// keeps what it held), and nothing half-written is left beside it.
TEST(erst_report_file_test, a_failed_write_leaves_no_report) {
  const Temporary_folder folder;
  const std::string lead = "Fejl ved oprettelse af indberetningsfil:\n";

  const fs::path missing = folder / "mangler" / "indberetning.csv";
  expect_runtime_error([&] { write_erst_report_file(missing, example_records()); },
                       lead + "Kunne ikke åbne filen \"" + missing.string() + "\"\nFilen eller mappen findes ikke.");
  EXPECT_TRUE(names_in(folder.path()).empty());

  // A folder that cannot be replaced by a file stands where the file should go.
  const fs::path occupied = folder / "optaget.csv";
  fs::create_directory(occupied);
  expect_runtime_error([&] { write_erst_report_file(occupied, example_records()); },
                       lead + "Fejl ved skrivning af filen \"" + occupied.string() + "\"\nDer står en mappe med samme navn.");
  EXPECT_TRUE(fs::is_directory(occupied));
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"optaget.csv"});
  fs::remove(occupied);

  // The temporary file cannot be made, a full disk at the write, an I/O error at the sync or
  // at the rename; each says why.
  const std::string io_error = "Drevet meldte en læse- eller skrivefejl.";
  const fs::path path = folder / "indberetning.csv";
  write_file(path, "forrige\n");
  struct Case {
    long call;
    std::string message;
  };
  const Case cases[] = {
      {1, "Kunne ikke åbne filen \"" + path.string() + "\"\n" + io_error},
      {2, "Fejl ved skrivning af filen \"" + path.string() + "\"\nDer er ikke mere plads på drevet."},
      {3, "Fejl ved skrivning af filen \"" + path.string() + "\"\n" + io_error},
      {4, "Fejl ved skrivning af filen \"" + path.string() + "\"\n" + io_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Faulty_file_calls calls(c.call);
    const platform::Scoped_file_calls in_place(calls);
    expect_runtime_error([&] { write_erst_report_file(path, example_records()); }, lead + c.message);
    EXPECT_TRUE(calls.reached());
    EXPECT_EQ(read_file(path), "forrige\n");
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"indberetning.csv"});
  }
}

// Once the report has taken the file's place it is whole; a folder that cannot be synced
// after that is no reason to tell the user that no report was made.
TEST(erst_report_file_test, a_report_in_place_is_made_though_its_folder_cannot_be_synced) {
  const Temporary_folder folder;
  const fs::path path = folder / "indberetning.csv";
  write_file(path, "forrige\n");
  Faulty_file_calls calls(5);  // the sync of the folder after the rename
  {
    const platform::Scoped_file_calls in_place(calls);
    EXPECT_NO_THROW(write_erst_report_file(path, example_records()));
  }
  EXPECT_TRUE(calls.reached());
  EXPECT_EQ(calls.calls(), 5);
  EXPECT_EQ(read_file(path), example_report);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"indberetning.csv"});
}

TEST(erst_report_file_test, proposes_a_safe_name_and_warns_of_one_not_ending_in_csv) {
  EXPECT_EQ(proposed_erst_report_file_name("20250301T101500", "Min/Firma: 2024"),
            "20250301T101500 - MinFirma 2024 - indberetning");

  struct Case {
    const char* path;
    bool warned;
  };
  const Case cases[] = {
      {"/tmp/indberetning.csv", false},
      {"/tmp/indberetning.CSV", true},
      {"/tmp/indberetning.txt", true},
      // A full stop in the book's name makes the rest an extension.
      {"/tmp/20250301T101500 - Firma 2024.1 - indberetning", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    const std::string warning = erst_report_file_name_warning(test.path);
    if (test.warned)
      EXPECT_EQ(warning, std::string("Du har valgt filnavnet '") + test.path +
                             "'\nDette filnavn slutter ikke på '.csv', hvilket gør, at Erhvervsstyrelsens "
                             "indberetningsløsning formentlig ikke kan\ngenkende filen som en csv-fil.");
    else
      EXPECT_EQ(warning, "");
  }
}

// A report killed while it was written leaves its temporary file in the user's folder; the
// next report there removes it, and only it.
TEST(erst_report_file_test, a_report_tidies_what_killed_writes_left_in_the_folder) {
  const Temporary_folder folder;
  const testing::Abandoned_temporaries leftovers(folder.path(), "indberetning.csv");
  write_erst_report_file(folder / "indberetning.csv", example_records());
  EXPECT_EQ(leftovers.names_besides({"indberetning.csv"}), leftovers.kept());
}

}  // namespace
}  // namespace valnor
