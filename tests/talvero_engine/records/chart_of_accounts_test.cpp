/*
 * Tests the chart of accounts: parsing and writing its CSV form, saving and loading a book's file
 * under a checksum, and reading an installation template without one. Adding, updating and
 * deleting accounts keep one letter-case-blind index of names and shortcuts, from which headings
 * are kept out. Many tests compare the written text before and after a refused change to show
 * nothing moved. Death tests check that a broken precondition ends the process and that a save cut
 * off by a file size limit leaves the previous file loadable. Queries cover navigation among
 * posting accounts and turning typed text into an account or invoice number.
 */
#include "talvero_engine/records/chart_of_accounts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "talvero_engine/account_test_support.h"
#include "core/fingerprint_protected_file.h"
#include "support/expect_error.h"
#include "support/full_disk_buffer.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::account;
using testing::expect_runtime_error;
using testing::Full_disk_buffer;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

// The header the writer always emits, with all eight column names quoted. Its length decides where
// the first-row failure begins in the full-buffer case.
const std::string header_line =
    "\"Kontonummer\";\"Tekst\";\"Kontotype\";\"Genvej\";\"Momskode\";\"Sum fra\";\"Saldo i kladdevindue\";"
    "\"ERST kontonummer\"\n";

Chart_of_accounts read_text(const std::string& text) {
  std::istringstream input(text);
  return read_chart_of_accounts(input);
}

std::string written(const Chart_of_accounts& chart) {
  std::ostringstream output;
  write_chart_of_accounts(output, chart);
  return output.str();
}

// Adds in the given order, so a duplicate number or name throws from add_account just as it would
// for a caller.
Chart_of_accounts chart_of(const std::vector<Account_description>& accounts) {
  Chart_of_accounts chart;
  for (const Account_description& a : accounts) chart.add_account(a);
  return chart;
}

// account_descriptions iterates in ascending number order, which the expected vectors rely on.
std::vector<int> numbers_in(const Chart_of_accounts& chart) {
  std::vector<int> numbers;
  for (const auto& [number, a] : chart.account_descriptions()) numbers.push_back(static_cast<int>(number.value()));
  return numbers;
}

// An unmatched text gives a default description whose number value is 0, so 0 stands for not
// found.
int number_for(const Chart_of_accounts& chart, const std::string& text) {
  return static_cast<int>(chart.find_account_by_text(text).number().value());
}

// --- Reading and writing "kontoplan.csv" ---

TEST(chart_of_accounts_test, reads_nothing_from_an_empty_file_or_a_lone_header) {
  const char* const texts[] = {
      "",                                  // no line at all
      "Kontonummer;Tekst;Kontotype\n",     // only the header
      "1000;Salg;i\n",                     // line 1 is a header whatever it holds
      "konto;navn\n\n;;;\n \n",            // blank lines and lines of separators only
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(read_text(text).account_descriptions().empty());
  }
}

TEST(chart_of_accounts_test, reports_a_bad_row_with_its_line_counting_skipped_lines) {
  const std::string tab_header = "konto\tnavn\ttype\tgenvej\tmoms\tsumfra\tvis\n";
  struct Case {
    const char* label;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a blank line and a line of separators count",
       "h\n1000;Salg;i\n\n;;\n2000;Andet;z\n", "Fejl ved behandling af linie 5 af kontoplan: Ukendt kontotype \"z\""},
      {"the nameless row after a blank line, with TAB between fields",
       tab_header + "\n5\t\tt\t\tS\t\t\n1000\tsalg1\ti\to\tS\t\t\n",
       "Fejl ved behandling af linie 3 af kontoplan: Kontonavn mangler"},
      {"a VAT cell of one blank reads as empty, so the missing sum-from is what fails",
       tab_header + "5\ttekst\tt\t\t\t\t\n1000\tsalg1\ti\to\tS\t\t\n1996\tsum omsæt\tsi\t\t \t\t\n",
       "Fejl ved behandling af linie 4 af kontoplan: Ugyldigt eller manglende sum-fra felt for sumkonto"},
      {"the same number twice", "h\n1000;Salg;i\n1000;Andet;i\n",
       "Fejl ved behandling af linie 3 af kontoplan: Konto 1000 findes allerede i kontoplanen"},
      {"a number below the one before", "h\n2000;Salg;i\n1000;Andet;i\n",
       "Fejl ved behandling af linie 3 af kontoplan: kontonummer er ude af sekvens"},
      {"a name used before", tab_header + "1000\tsalg1\ti\to\tS\t\t\n1001\tsalg1\ti\tp\tS\t\t\n",
       "Fejl ved behandling af linie 3 af kontoplan: Navnet \"salg1\" er allerede brugt til konto 1000"},
      {"a shortcut that is another account's name",
       tab_header + "1000\tsalg1\ti\to\tS\t\t\n1001\tsalg2\ti\tsalg1\tS\t\t\n",
       "Fejl ved behandling af linie 3 af kontoplan: Navnet \"salg1\" er allerede brugt til konto 1000"},
      {"a name that is another account's shortcut, in other letters", "h\n1000;salg1;i;o\n1001;O;i\n",
       "Fejl ved behandling af linie 3 af kontoplan: Navnet \"O\" er allerede brugt til konto 1000"},
      {"a shortcut equal to its own name", "h\n1000;Bank;a;BANK\n",
       "Fejl ved behandling af linie 2 af kontoplan: Navnet \"BANK\" er allerede brugt til konto 1000"},
      // The CSV reader's own errors carry their own line and are not wrapped again.
      {"a quoted field left open", "h\n1000;\"Bank\n",
       "fejl ved læsning af data i csv-format, linje 2:\nposition 11: uafsluttet felt ved linjeslut"},
      {"a control character", "h\n1000;Salg;i\n1001;Ba\x1bnk;i\n", "Uventet kontroltegn i filen, linje 3: 1bH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expect_runtime_error([&] { read_text(c.text); }, c.message);
  }
}

TEST(chart_of_accounts_test, writes_quoted_rows_that_read_back_unchanged) {
  // Old type codes and stray sum-from and balance marks are read, and written back cleaned.
  const std::string text =
      "konto;navn;type;genvej;moms;sumfra;vis;erst\n"
      "5;\"tekst;,æø \"\"citat\"\"\";t;;;1;x\n"
      "\n"
      "7400;små;u;s;K;12;;1610\n"
      "58000;Bank;a;b;;;ja;6480\n"
      "58995;sum3;sa;;;54999;x\n";
  const Chart_of_accounts chart = read_text(text);
  EXPECT_EQ(numbers_in(chart), (std::vector<int>{5, 7400, 58000, 58995}));

  // Every non-empty field is quoted with inner quotes doubled, empty fields stay bare, "u" becomes
  // "o" and "ja" becomes "x".
  const std::string expected = header_line +
                               "\"5\";\"tekst;,æø \"\"citat\"\"\";\"t\";;;;;\n"
                               "\"7400\";\"små\";\"o\";\"s\";\"K\";;;\"1610\"\n"
                               "\"58000\";\"Bank\";\"a\";\"b\";;;\"x\";\"6480\"\n"
                               "\"58995\";\"sum3\";\"sa\";;;\"54999\";;\n";
  EXPECT_EQ(written(chart), expected);
  // Writing what was read gives the same bytes again, so the written form is stable.
  EXPECT_EQ(written(read_text(expected)), expected);
}

TEST(chart_of_accounts_test, every_kind_of_account_survives_writing_and_reading) {
  // One account of every type, including ERST numbers, shortcuts with '&' and a show-balance flag,
  // so each column takes part in the round trip.
  const Chart_of_accounts chart = chart_of({
      account(5, "tekst;,æø", Account_type::text),
      Account_description(Account_number(1000), "salg1", Account_type::income, "o", "S", Account_number(), false,
                          Erst_account_number(1010)),
      account(1996, "sum omsæt", Account_type::income_sum, "", 10),
      Account_description(Account_number(7400), "små", Account_type::expense, "s", "K", Account_number(), true,
                          Erst_account_number()),
      account(7995, "sum kontor", Account_type::expense_sum, "", 5700),
      Account_description(Account_number(58000), "bank", Account_type::asset, "b", "", Account_number(), true,
                          Erst_account_number(6480)),
      account(58995, "sum3", Account_type::asset_sum, "", 54999),
      account(86000, "salgsmoms", Account_type::liability),
      account(86100, "sum passiver", Account_type::liability_sum, "&sp", 86000),
      account(99999, "balancekontrol", Account_type::sum_check, "", 1),
  });
  const Chart_of_accounts again = read_text(written(chart));
  ASSERT_EQ(numbers_in(again), numbers_in(chart));
  for (const auto& [number, original] : chart.account_descriptions()) {
    SCOPED_TRACE(original.name());
    const Account_description& read_back = again.account_descriptions().at(number);
    // account_to_row compares every column at once. show_balance is checked separately alongside
    // it.
    EXPECT_EQ(account_to_row(read_back), account_to_row(original));
    EXPECT_EQ(read_back.show_balance(), original.show_balance());
  }
  // Shortcut lookup ignores letter case: "B" finds the shortcut "b", and "&SP" finds "&sp".
  EXPECT_EQ(number_for(again, "B"), 58000);
  EXPECT_EQ(number_for(again, "&SP"), 86100);
}

TEST(chart_of_accounts_test, writer_reports_a_stream_that_stopped_taking_data) {
  const Chart_of_accounts one_account = chart_of({account(1000, "Salg", Account_type::income)});
  struct Case {
    const char* label;
    const Chart_of_accounts& chart;
    std::size_t room;
    const char* message;
  };
  const Chart_of_accounts empty;
  // Full_disk_buffer takes a fixed number of bytes and then refuses more. Ten bytes fail inside
  // the header, with the header's own message. The header plus five bytes lets the header through
  // and fails within the first row, with the row message.
  const Case cases[] = {
      // With no rows to follow, only the header's own test can notice.
      {"header of an empty chart", empty, 10, "Fejl under skrivning af kontoplan"},
      {"header", one_account, 10, "Fejl under skrivning af kontoplan"},
      {"first row", one_account, header_line.size() + 5, "Fejl ved skrivning af kontoplan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Full_disk_buffer buffer(c.room);
    std::ostream output(&buffer);
    expect_runtime_error([&] { write_chart_of_accounts(output, c.chart); }, c.message);
  }
  Full_disk_buffer roomy(1000);
  std::ostream output(&roomy);
  // With room for everything the writer returns the stream, still good.
  EXPECT_TRUE(write_chart_of_accounts(output, one_account).good());
}

// --- The file of a book and the installation's templates ---

TEST(chart_of_accounts_test, saved_file_loads_back_with_its_checksum) {
  // The save writes the file and a checksum file holding its fingerprint; loading it gives back
  // the same chart.
  const Temporary_folder folder;
  const fs::path path = folder / "kontoplan.csv";
  const Chart_of_accounts chart = chart_of({
      account(1000, "Salg", Account_type::income, "s"),
      Account_description(Account_number(5310), "Bank", Account_type::asset, "&bank", "", Account_number(), true,
                          Erst_account_number(6480)),
  });
  write_chart_of_accounts_file(path, chart);
  EXPECT_EQ(read_file(checksum_path(path)), compute_fingerprint(path));
  const Chart_of_accounts loaded = read_chart_of_accounts_file(path);
  EXPECT_EQ(written(loaded), written(chart));

  // Saving again replaces the whole file.
  write_chart_of_accounts_file(path, Chart_of_accounts());
  EXPECT_EQ(read_file(path), header_line);
  EXPECT_TRUE(read_chart_of_accounts_file(path).account_descriptions().empty());
}

TEST(chart_of_accounts_test, load_refuses_a_file_its_checksum_does_not_vouch_for) {
  const Temporary_folder folder;
  const fs::path path = folder / "kontoplan.csv";
  const std::string prefix = "Fejl ved læsning af fil med kontoplan, \"" + path.string() + "\":\n";
  write_chart_of_accounts_file(path, chart_of({account(1000, "Salg", Account_type::income)}));

  // The data is replaced without updating the checksum. A stale checksum, a missing checksum and a
  // missing file all give the same consistency-check error.
  write_file(path, header_line + "\"1000\";\"Salg\";\"i\";;;;;\n\"1001\";\"Mere salg\";\"i\";;;;;\n");
  expect_runtime_error([&] { read_chart_of_accounts_file(path); },
                       prefix + "Konsistenscheck fejlede for filen \"" + path.string() + "\"");
  fs::remove(checksum_path(path));
  expect_runtime_error([&] { read_chart_of_accounts_file(path); },
                       prefix + "Konsistenscheck fejlede for filen \"" + path.string() + "\"");
  fs::remove(path);
  expect_runtime_error([&] { read_chart_of_accounts_file(path); },
                       prefix + "Konsistenscheck fejlede for filen \"" + path.string() + "\"");
}

TEST(chart_of_accounts_test, save_that_cannot_write_says_so_and_creates_nothing) {
  const Temporary_folder folder;
  const Chart_of_accounts chart = chart_of({account(1000, "Salg", Account_type::income)});
  struct Case {
    const char* label;
    fs::path path;
    std::string reason;  // what follows the quoted path
  };
  const fs::path removed_folder = folder / "fjernet" / "kontoplan.csv";
  const fs::path folder_in_the_way = folder / "mappe";
  fs::create_directory(folder_in_the_way);
  // A missing folder fails while creating the file. A folder at the file's path fails only at the
  // switch-over, with its own reason.
  const Case cases[] = {
      {"book folder removed", removed_folder, ": filen kunne ikke oprettes\nFilen eller mappen findes ikke."},
      {"a folder where the file belongs", folder_in_the_way, "\nDer står en mappe med samme navn."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expect_runtime_error([&] { write_chart_of_accounts_file(c.path, chart); },
                         "Fejl ved skrivning af kontoplan til filen \"" + c.path.string() + "\"" + c.reason);
  }
  // The save creates no missing folders.
  EXPECT_FALSE(fs::exists(removed_folder.parent_path()));
  EXPECT_TRUE(fs::is_directory(folder_in_the_way));
  // The refused save leaves no checksum file beside the folder in the way.
  EXPECT_FALSE(fs::exists(checksum_path(folder_in_the_way)));
}

// Runs in a forked child: writes beyond a small size limit fail as on a full disk.
[[noreturn]] void save_beyond_size_limit(const fs::path& path, const Chart_of_accounts& chart,
                                         const std::string& expected) {
  // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of killing the
  // child.
  std::signal(SIGXFSZ, SIG_IGN);
  // A 4096-byte file size limit, far below the chart the death test saves.
  rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
  try {
    write_chart_of_accounts_file(path, chart);
  } catch (const std::runtime_error& error) {
    // The limit is lifted before reporting. The child exits 0 only for the expected message, 2 for
    // any other error, and 3 if the save did not fail.
    limit = {RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::fputs(error.what(), stderr);
    std::_Exit(error.what() == expected ? 0 : 2);
  }
  std::_Exit(3);
}

// The chart is larger than what the stream hands the disk at a time, so its writer meets the
// failed stream and gives up in its own words; the user still learns why.
TEST(chart_of_accounts_death_test, a_save_cut_off_half_way_leaves_the_previous_chart) {
  // The 5000 rows are well over the 4096-byte limit. EXPECT_EXIT also matches the start of the
  // message on stderr, and the final load checks that the previous chart and its checksum survive.
  const Temporary_folder folder;
  const fs::path path = folder / "kontoplan.csv";
  const Chart_of_accounts previous = chart_of({account(1000, "Salg", Account_type::income)});
  write_chart_of_accounts_file(path, previous);
  Chart_of_accounts large;
  for (int number = 1; number <= 5000; ++number)
    large.add_account(account(number, "Konto nummer " + std::to_string(number), Account_type::expense));
  EXPECT_EXIT(save_beyond_size_limit(path, large,
                                     "Fejl ved skrivning af kontoplan til filen \"" + path.string() +
                                         "\"\nFilen bliver større end drevet tillader."),
              ::testing::ExitedWithCode(0), "Fejl ved skrivning af kontoplan til filen");
  EXPECT_EQ(written(read_chart_of_accounts_file(path)), written(previous));
}

TEST(chart_of_accounts_test, template_is_read_without_a_checksum) {
  const Temporary_folder folder;
  const fs::path path = folder / "Standard.csv";
  // A template may start with a UTF-8 byte order mark and use commas and CRLF line ends; its
  // header line is skipped like any other.
  write_file(path, "\xEF\xBB\xBFKontonummer,Tekst,Kontotype\r\n1000,Salg,i\r\n5310,Bank,a\r\n");
  EXPECT_EQ(numbers_in(Chart_of_accounts(path)), (std::vector<int>{1000, 5310}));

  const std::string prefix = "Fejl ved læsning af fil med kontoplan, \"" + path.string() + "\":\n";
  // Row errors are wrapped with the template path, and a missing template gives its own message
  // instead of a checksum failure.
  write_file(path, "h\n1000;Salg;i\n1000;Salg;i\n");
  expect_runtime_error(
      [&] { Chart_of_accounts{path}; },
      prefix + "Fejl ved behandling af linie 3 af kontoplan: Konto 1000 findes allerede i kontoplanen");
  fs::remove(path);
  expect_runtime_error([&] { Chart_of_accounts{path}; }, prefix + "filen kunne ikke åbnes");
}

// --- Changing the chart ---

// Names and shortcuts of the fixture: "Salg"/"s", "Æbler", "Bank"/"b"; "AKTIVER" is a heading.
Chart_of_accounts small_chart() {
  // Account 5000 is a text account, so "AKTIVER" is not in the index; the lookup tests below
  // depend on that.
  return chart_of({
      account(1000, "Salg", Account_type::income, "s"),
      account(2100, "Æbler", Account_type::expense),
      account(5000, "AKTIVER", Account_type::text),
      account(5310, "Bank", Account_type::asset, "b"),
  });
}

TEST(chart_of_accounts_test, add_refuses_a_number_or_key_in_use_and_leaves_no_trace) {
  struct Case {
    const char* label;
    Account_description account;
    const char* message;
  };
  // Each key is checked against the whole index ignoring letter case, Danish letters included, and
  // a sum account's name and shortcut are checked like any other.
  const Case cases[] = {
      {"number in use", account(1000, "Andet", Account_type::income), "Konto 1000 findes allerede i kontoplanen"},
      {"name in use, in capitals", account(2000, "BANK", Account_type::expense),
       "Navnet \"BANK\" er allerede brugt til konto 5310"},
      {"name in use, Danish letters in capitals", account(2000, "ÆBLER", Account_type::expense),
       "Navnet \"ÆBLER\" er allerede brugt til konto 2100"},
      {"name that is another account's shortcut", account(2000, "S", Account_type::expense),
       "Navnet \"S\" er allerede brugt til konto 1000"},
      {"shortcut that is another account's name", account(2000, "Renter", Account_type::expense, "salg"),
       "Navnet \"salg\" er allerede brugt til konto 1000"},
      {"shortcut equal to its own name", account(2000, "Renter", Account_type::expense, "RENTER"),
       "Navnet \"RENTER\" er allerede brugt til konto 2000"},
      {"a sum account's keys count too", account(2000, "Sum", Account_type::expense_sum, "b", 1000),
       "Navnet \"b\" er allerede brugt til konto 5310"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Chart_of_accounts chart = small_chart();
    const std::string before = written(chart);
    expect_runtime_error([&] { chart.add_account(c.account); }, c.message);
    EXPECT_EQ(written(chart), before);
    // A refused add leaves the index unchanged as well: "Renter", used by the refused cases, was
    // never entered.
    EXPECT_FALSE(chart.account_number_for_name_or_shortcut("renter").is_valid());
  }
}

TEST(chart_of_accounts_test, headings_are_not_indexed) {
  Chart_of_accounts chart = small_chart();
  // Headings are not put in the index, so two headings may share a name and a posting account may
  // take a heading's name.
  chart.add_account(account(6000, "AKTIVER", Account_type::text));   // two headings alike
  chart.add_account(account(7000, "aktiver", Account_type::liability));  // a heading's name is free
  EXPECT_EQ(number_for(chart, "Aktiver"), 7000);
  EXPECT_EQ(numbers_in(chart), (std::vector<int>{1000, 2100, 5000, 5310, 6000, 7000}));
}

TEST(chart_of_accounts_test, update_moves_keys_with_the_account) {
  struct Case {
    const char* label;
    Account_description updated;
    // Each text and the account it must mean afterwards (0: none).
    std::vector<std::pair<std::string, int>> lookups;
  };
  // The old name and shortcut leave the index and the new ones enter it. A heading drops both
  // keys, while a heading turned into an account enters them at once. A renamed heading stays
  // unindexed, so "salg" still means 1000.
  const Case cases[] = {
      {"renamed: the old name is free", account(5310, "Bankkonto", Account_type::asset, "b"),
       {{"bank", 0}, {"BANKKONTO", 5310}, {"b", 5310}}},
      {"new shortcut: the old one is free", account(5310, "Bank", Account_type::asset, "bk"),
       {{"b", 0}, {"bk", 5310}, {"bank", 5310}}},
      {"shortcut removed", account(5310, "Bank", Account_type::asset), {{"b", 0}, {"bank", 5310}}},
      {"made a heading: name and shortcut are free at once", account(5310, "Bank", Account_type::text),
       {{"bank", 0}, {"b", 0}}},
      {"a heading made an account: its name is found at once", account(5000, "AKTIVER", Account_type::asset, "akt"),
       {{"aktiver", 5000}, {"AKT", 5000}}},
      {"a heading renamed stays unindexed", account(5000, "Salg", Account_type::text), {{"salg", 1000}}},
      {"other fields only", account(1000, "Salg", Account_type::expense, "s"), {{"salg", 1000}, {"s", 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Chart_of_accounts chart = small_chart();
    chart.update_account(c.updated);
    // The stored description is replaced as a whole by the updated one.
    EXPECT_EQ(account_to_row(chart.account_descriptions().at(c.updated.number())), account_to_row(c.updated));
    for (const auto& [text, number] : c.lookups) {
      SCOPED_TRACE(text);
      // An expected number of 0 means the text finds nothing; value() of an unset number is 0.
      EXPECT_EQ(chart.account_number_for_name_or_shortcut(text).value(), number);
    }
  }
  // What a heading set free can be taken by another account.
  Chart_of_accounts chart = small_chart();
  // Once Bank is a heading its name and shortcut are free, so another account may take them in
  // capitals.
  chart.update_account(account(5310, "Bank", Account_type::text));
  chart.add_account(account(5320, "BANK", Account_type::asset, "B"));
  EXPECT_EQ(number_for(chart, "bank"), 5320);
}

TEST(chart_of_accounts_test, update_refuses_a_key_in_use_even_its_own_and_leaves_the_chart) {
  struct Case {
    const char* label;
    Account_description updated;
    const char* message;
  };
  // Update checks against the full index, including the account's own current keys, so even
  // changing only the letter case of its own name is refused. A new name and shortcut that match
  // each other also clash.
  const Case cases[] = {
      {"only the letter case changed", account(5310, "BANK", Account_type::asset, "b"),
       "Navnet \"BANK\" er allerede brugt til konto 5310"},
      {"another account's name", account(5310, "Salg", Account_type::asset, "b"),
       "Navnet \"Salg\" er allerede brugt til konto 1000"},
      {"a new name equal to its own shortcut", account(5310, "B", Account_type::asset, "b"),
       "Navnet \"B\" er allerede brugt til konto 5310"},
      {"a new shortcut equal to its own name", account(5310, "Bank", Account_type::asset, "bank"),
       "Navnet \"bank\" er allerede brugt til konto 5310"},
      {"new name and new shortcut alike", account(5310, "Kasse", Account_type::asset, "kasse"),
       "Navnet \"kasse\" er allerede brugt til konto 5310"},
      {"a heading made an account whose name is taken", account(5000, "æbler", Account_type::asset),
       "Navnet \"æbler\" er allerede brugt til konto 2100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Chart_of_accounts chart = small_chart();
    const std::string before = written(chart);
    expect_runtime_error([&] { chart.update_account(c.updated); }, c.message);
    EXPECT_EQ(written(chart), before);
    // After a refused update the old name and shortcut still point at 5310 and nothing was indexed
    // for "kasse".
    EXPECT_EQ(number_for(chart, "bank"), 5310);
    EXPECT_EQ(number_for(chart, "b"), 5310);
    EXPECT_EQ(number_for(chart, "kasse"), 0);
  }
}

TEST(chart_of_accounts_test, delete_removes_the_account_and_frees_its_keys) {
  Chart_of_accounts chart = small_chart();
  const std::string before = written(chart);
  // Deleting a number that is not in the chart, or an unset one, changes nothing.
  chart.delete_account(Account_number(4000));  // not in the chart
  chart.delete_account(Account_number());
  EXPECT_EQ(written(chart), before);

  chart.delete_account(Account_number(5310));
  chart.delete_account(Account_number(5000));
  EXPECT_EQ(numbers_in(chart), (std::vector<int>{1000, 2100}));
  // Deleting 5310 freed "bank" and "b", so a new account may use them, here with name and shortcut
  // swapped.
  chart.add_account(account(5310, "B", Account_type::asset, "bank"));
  EXPECT_EQ(number_for(chart, "bank"), 5310);
}

TEST(chart_of_accounts_death_test, changes_against_the_contract_end_the_program) {
  Chart_of_accounts chart = small_chart();
  // A broken precondition prints the failing condition and exits with code 1. The '.' in each
  // pattern matches whatever single character precedes the condition text.
  EXPECT_EXIT(chart.add_account(Account_description()), ::testing::ExitedWithCode(1),
              "Fejl detekteret i add_account: indgangsbetingelse ikke opfyldt:.new_account.is_valid\\(\\)");
  EXPECT_EXIT(chart.update_account(Account_description()), ::testing::ExitedWithCode(1),
              "Fejl detekteret i update_account: indgangsbetingelse ikke opfyldt:.updated_account.is_valid\\(\\)");
  EXPECT_EXIT(chart.update_account(account(4000, "Ny", Account_type::asset)), ::testing::ExitedWithCode(1),
              "Fejl detekteret i update_account: indgangsbetingelse ikke opfyldt:.old != "
              "account_descriptions.end\\(\\)");
}

TEST(chart_of_accounts_test, plausibility_warning_names_the_first_operating_account_after_a_status_account) {
  const std::string lead = "Der er muligvis et problem i kontoplanen:\nStatuskonto ";
  const std::string tail = "\"\nDette kan give problemer ved afslutning af regnskabet!\n";
  struct Case {
    const char* label;
    Chart_of_accounts chart;
    std::string warning;
  };
  // Only the first income or expense account after an asset or liability is reported, together
  // with the last status account before it; sums and headings are passed over. In the second case
  // 5100 and 6000 are named, and 7000 goes unreported.
  const Case cases[] = {
      {"expense after an asset",
       chart_of({account(1000, "Indtægt", Account_type::income), account(5000, "Aktiv", Account_type::asset),
                 account(6000, "Omkostning", Account_type::expense)}),
       lead + "\"5000, Aktiv\"\nefterfølges af en driftkonto \"6000, Omkostning" + tail},
      {"only the first pair, naming the last status account before it",
       chart_of({account(5000, "Aktiv", Account_type::asset), account(5100, "Passiv", Account_type::liability),
                 account(5200, "I alt", Account_type::liability_sum, "", 5000),
                 account(5300, "Overskrift", Account_type::text), account(6000, "Salg", Account_type::income),
                 account(7000, "Køb", Account_type::expense)}),
       lead + "\"5100, Passiv\"\nefterfølges af en driftkonto \"6000, Salg" + tail},
      {"operating accounts first, sums and headings anywhere",
       chart_of({account(1000, "Salg", Account_type::income), account(1100, "Sum", Account_type::income_sum, "", 1000),
                 account(2000, "Køb", Account_type::expense), account(5000, "Bank", Account_type::asset),
                 account(9000, "Kontrol", Account_type::sum_check, "", 1)}),
       ""},
      {"empty chart", Chart_of_accounts(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.chart.plausibility_warning(), c.warning);
  }
}

// --- Questions asked of the chart ---

// Posting accounts 1000 and 5000 around a sum and a heading; 5000's shortcut reads as a number.
Chart_of_accounts query_chart() {
  // Only 1000 and 5000 take postings; 1100 is a sum and 2000 a heading. Shortcut "10" reads as a
  // number, and "f17" looks like an invoice number.
  return chart_of({
      account(1000, "Salg", Account_type::income, "f17"),
      account(1100, "Salg i alt", Account_type::income_sum, "", 1000),
      account(2000, "Balance", Account_type::text),
      account(5000, "Kasse", Account_type::asset, "10"),
  });
}

TEST(chart_of_accounts_test, navigation_skips_accounts_that_take_no_postings) {
  const Chart_of_accounts chart = query_chart();
  const Chart_of_accounts empty;
  struct Case {
    const char* label;
    Account_number result;
    int expected;
  };
  // Navigation finds neighbours even from numbers not in the chart, such as 1050 or 99999.
  // previous_account_number counts accounts of every kind, so before 5000 it gives the heading
  // 2000.
  const Case cases[] = {
      {"next after 1000", chart.next_posting_account(Account_number(1000)), 5000},
      {"next after 1050, between accounts", chart.next_posting_account(Account_number(1050)), 5000},
      {"next after the last", chart.next_posting_account(Account_number(5000)), 0},
      {"previous before 5000", chart.previous_posting_account(Account_number(5000)), 1000},
      {"previous before the first", chart.previous_posting_account(Account_number(1000)), 0},
      {"previous before a number above all", chart.previous_posting_account(Account_number(99999)), 5000},
      {"first", chart.first_posting_account(), 1000},
      {"last", chart.last_posting_account(), 5000},
      {"previous account of any kind before 5000", chart.previous_account_number(Account_number(5000)), 2000},
      {"previous account before 1001", chart.previous_account_number(Account_number(1001)), 1000},
      {"previous account before the first", chart.previous_account_number(Account_number(1000)), 0},
      {"previous account before unset", chart.previous_account_number(Account_number()), 0},
      {"first in an empty chart", empty.first_posting_account(), 0},
      {"last in an empty chart", empty.last_posting_account(), 0},
      {"previous account in an empty chart", empty.previous_account_number(Account_number(10)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // An empty result has value 0 and is not valid, and a found one is valid.
    EXPECT_EQ(c.result.value(), c.expected);
    EXPECT_EQ(c.result.is_valid(), c.expected != 0);
  }
}

TEST(chart_of_accounts_test, typed_text_means_a_name_or_shortcut_before_a_number) {
  const Chart_of_accounts chart = query_chart();
  struct Case {
    const char* text;
    int account;
  };
  // Text is trimmed and matched against names and shortcuts first, ignoring letter case, and only
  // then read as a number, so "10" gives 5000. Headings are found by number but not by name.
  const Case cases[] = {
      {" SALG ", 1000},   // name, any case, blanks around
      {"F17", 1000},      // shortcut
      {"1000", 1000},     // number
      {"1100", 1100},     // a sum account is found, only navigation skips it
      {"2000", 2000},     // a heading by its number
      {"Balance", 0},     // but not by its name
      {"10", 5000},       // a shortcut wins over the number it reads as
      {"999", 0},         // no such account
      {"nemo", 0},        // neither name nor number
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Account_description found = chart.find_account_by_text(c.text);
    EXPECT_EQ(found.number().value(), c.account);
    if (c.account == 0) {
      // A miss returns a default description, not a partly filled one.
      EXPECT_EQ(account_to_row(found), account_to_row(Account_description()));
    }
  }
  // An invoice number never matches an account, even when its value equals an account number.
  EXPECT_EQ(chart.find_account(Account_or_invoice_number(Invoice_number(1000))).number().value(), 0);
  EXPECT_EQ(Chart_of_accounts().find_account_by_text("1000").number().value(), 0);
}

TEST(chart_of_accounts_test, account_field_holds_an_invoice_only_where_invoices_are_allowed) {
  const Chart_of_accounts chart = query_chart();
  struct Case {
    const char* text;
    bool allow_invoice;
    Account_or_invoice_number expected;
  };
  const Case cases[] = {
      {"F17", true, Account_or_invoice_number(Invoice_number(17))},  // whatever the chart holds
      {"f5", true, Account_or_invoice_number(Invoice_number(5))},
      {"F99999999", true, Account_or_invoice_number(Invoice_number())},  // out of range: an unset invoice
      {"F17", false, Account_or_invoice_number(Account_number(1000))},   // the shortcut "f17"
      {"F18", false, Account_or_invoice_number(Account_number())},
      {"kasse", true, Account_or_invoice_number(Account_number(5000))},
      {"1100", false, Account_or_invoice_number(Account_number(1100))},
      {"4000", true, Account_or_invoice_number(Account_number())},       // no such account
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Account_or_invoice_number result = chart.account_or_invoice_number_from_text(c.text, c.allow_invoice);
    EXPECT_EQ(result, c.expected);
    // Validity follows the expected value, so an unset invoice or account number counts as not
    // valid.
    EXPECT_EQ(result.is_valid(), c.expected.is_valid());
  }
}

}  // namespace
}  // namespace valnor
