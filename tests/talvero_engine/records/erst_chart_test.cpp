/*
 * Tests Erst_chart: reading the authority's chart from text or file, and finding its AKTIVER,
 * PASSIVER and rounding rows. Damaged charts are refused with the line number in the message. The
 * chart also checks that accounts of a chart of accounts map to rows of their own section. In the
 * mapping cases, rows numbered below AKTIVER are operating rows, rows between AKTIVER and PASSIVER
 * are asset rows, and rows above PASSIVER are liability rows; the two section rows themselves fit
 * no account type. The last test checks the installed charts against one another.
 */
#include "talvero_engine/records/erst_chart.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "talvero_engine/account_test_support.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::account;
using testing::small_erst_text;
using testing::expect_runtime_error;
using testing::Temporary_folder;
using testing::write_file;

// Wraps the text in a stream for Erst_chart::read.
Erst_chart read_text(const std::string& text) {
  std::istringstream input(text);
  return Erst_chart::read(input);
}

// Builds an account named "Konto <number>" with only its type and ERST mapping set; the other
// arguments are left empty, invalid or false.
Account_description mapped(int number, Account_type type, int erst_number) {
  return Account_description(Account_number(number), "Konto " + std::to_string(number), type, "", "", Account_number(),
                             false, Erst_account_number(erst_number));
}

TEST(erst_chart_test, reads_rows_and_finds_the_three_section_rows) {
  // The leading blank line is skipped, and nine rows are still read.
  const Erst_chart chart = read_text("\n" + small_erst_text);
  EXPECT_EQ(chart.accounts().size(), 9u);
  EXPECT_EQ(chart.assets_row().value(), 1000);
  EXPECT_EQ(chart.liabilities_row().value(), 3000);
  EXPECT_EQ(chart.rounding_row().value(), 800);

  // Row 500 carries a mark in its second column, and get_account returns both the mark and the
  // text.
  const Erst_account marked = chart.get_account(Erst_account_number(500));
  EXPECT_EQ(marked.number.value(), 500);
  EXPECT_EQ(marked.mark, "Sum 10-499");
  EXPECT_EQ(marked.text, "Omsætning i alt");
  EXPECT_TRUE(chart.contains(Erst_account_number(3001)));
  EXPECT_EQ(chart.at(Erst_account_number(3001)).text, "Gæld");

  // For a number that is absent, get_account returns an empty row with an invalid number rather
  // than throwing; at throws out_of_range instead.
  const Erst_account missing = chart.get_account(Erst_account_number(11));
  EXPECT_FALSE(missing.number.is_valid());
  EXPECT_EQ(missing.mark, "");
  EXPECT_EQ(missing.text, "");
  EXPECT_FALSE(chart.contains(Erst_account_number(11)));
  EXPECT_THROW(chart.at(Erst_account_number(11)), std::out_of_range);

  // The separator is found from the first line.
  EXPECT_EQ(read_text("\"10\"\t\t\"Salg\"\n20\t\tAKTIVER\n30\t\tPASSIVER\n40\t\tØreafrunding/kassedifferencer\n")
                .liabilities_row()
                .value(),
            30);
}

TEST(erst_chart_test, refuses_a_damaged_chart_naming_the_line) {
  const std::string sections = "1000;;AKTIVER\n3000;;PASSIVER\n3500;;Øreafrunding/kassedifferencer\n";
  struct Case {
    const char* label;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a header line is a row like any other", "Nummer;Markering;Tekst\n" + sections,
       "Fejl ved behandling af linie 1 af ERST kontoplan: \"Nummer\" er ikke et gyldigt ERST-kontonummer"},
      {"an empty number column, after blank lines that count", "\n10;;Salg\n\n;x;y\n" + sections,
       "Fejl ved behandling af linie 4 af ERST kontoplan: Ugyldigt kontonummer"},
      {"a number out of range", "10000;;Salg\n" + sections,
       "Fejl ved behandling af linie 1 af ERST kontoplan: \"10000\" er ikke et gyldigt ERST-kontonummer"},
      {"the same number twice", "10;;Salg\n10;;Køb\n" + sections,
       "Fejl ved behandling af linie 2 af ERST kontoplan: kontonummer er ude af sekvens"},
      {"a number below the one before", sections + "20;;Salg\n",
       "Fejl ved behandling af linie 4 af ERST kontoplan: kontonummer er ude af sekvens"},
      {"a second PASSIVER row", sections + "4000;;PASSIVER\n",
       "Fejl ved behandling af linie 4 af ERST kontoplan: 'PASSIVER' er allerede defineret - konto 3000"},
      {"a section row in other letters is an ordinary row",
       "1000;;aktiver\n3000;;PASSIVER\n3500;;Øreafrunding/kassedifferencer\n",
       "Problem i ERST kontoplan: 'AKTIVER' ikke fundet"},
      {"no PASSIVER row", "1000;;AKTIVER\n3500;;Øreafrunding/kassedifferencer\n",
       "Problem i ERST kontoplan: 'PASSIVER' ikke fundet"},
      {"no rounding row", "1000;;AKTIVER\n3000;;PASSIVER\n",
       "Problem i ERST kontoplan: 'Øreafrunding/kassedifferencer' ikke fundet"},
      {"an empty file", "", "Problem i ERST kontoplan: 'AKTIVER' ikke fundet"},
      // The CSV reader's own errors pass as it words them.
      {"a quoted field left open", "10;;Salg\n20;\"x\n" + sections,
       "fejl ved læsning af data i csv-format, linje 2:\nposition 6: uafsluttet felt ved linjeslut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expect_runtime_error([&] { read_text(c.text); }, c.message);
  }
}

TEST(erst_chart_test, file_errors_name_the_file_and_leave_the_held_chart) {
  const Temporary_folder folder;
  const fs::path path = folder / "ERST_kontoplan.csv";
  const std::string prefix = "Fejl ved læsning af fil med ERST kontoplan, \"" + path.string() + "\":\n";
  // The nine-row chart that the failed loads below must not disturb.
  Erst_chart held = read_text(small_erst_text);

  // No file exists yet at the path.
  expect_runtime_error([&] { held = Erst_chart(path); }, prefix + "filen kunne ikke åbnes");
  write_file(path, "10;;Salg\n");
  expect_runtime_error([&] { held = Erst_chart(path); }, prefix + "Problem i ERST kontoplan: 'AKTIVER' ikke fundet");
  // After both failures, held still has nine rows and AKTIVER at 1000, because the constructor
  // throws before the assignment happens.
  EXPECT_EQ(held.accounts().size(), 9u);
  EXPECT_EQ(held.assets_row().value(), 1000);

  write_file(path, small_erst_text);
  held = Erst_chart(path);
  EXPECT_EQ(held.accounts().size(), 9u);
}

TEST(erst_chart_test, mapping_check_allows_rows_of_the_account_s_own_section_only) {
  const Erst_chart chart = read_text(small_erst_text);
  struct Case {
    int account_number;
    Account_type type;
    int erst_number;
    const char* refusal;  // empty: allowed
  };
  // With AKTIVER at 1000 and PASSIVER at 3000, income and expense accounts may use rows below
  // 1000, assets rows 1001 to 2999, and liabilities rows above 3000.
  const Case cases[] = {
      // An account need not be mapped.
      {1000, Account_type::income, 0, ""},
      {5000, Account_type::asset, 0, ""},
      {1000, Account_type::income, 999, ""},
      {2000, Account_type::expense, 10, ""},
      {1000, Account_type::income, 1000, "Konto 1000 henviser til ERST-konto 1000, der ikke er en driftkonto."},
      {2000, Account_type::expense, 1001, "Konto 2000 henviser til ERST-konto 1001, der ikke er en driftkonto."},
      {5000, Account_type::asset, 1001, ""},
      {5000, Account_type::asset, 2999, ""},
      {5000, Account_type::asset, 1000, "Konto 5000 henviser til ERST-konto 1000, der ikke er en aktivkonto."},
      {5000, Account_type::asset, 3000, "Konto 5000 henviser til ERST-konto 3000, der ikke er en aktivkonto."},
      {5000, Account_type::asset, 999, "Konto 5000 henviser til ERST-konto 999, der ikke er en aktivkonto."},
      {6000, Account_type::liability, 3001, ""},
      {6000, Account_type::liability, 3000, "Konto 6000 henviser til ERST-konto 3000, der ikke er en passivkonto."},
      {6000, Account_type::liability, 1001, "Konto 6000 henviser til ERST-konto 1001, der ikke er en passivkonto."},
      {1000, Account_type::income, 11, "Konto 1000 henviser til ERST-konto 11, der ikke findes i ERST_kontoplanen"},
      // A marked row is refused before the section is looked at, whatever the type.
      {1000, Account_type::income, 500, "Konto 1000 henviser til ERST-konto 500, der er markeret som 'Sum 10-499'"},
      {5000, Account_type::asset, 500, "Konto 5000 henviser til ERST-konto 500, der er markeret som 'Sum 10-499'"},
      // Sum and text accounts are not tested by section.
      {1190, Account_type::income_sum, 1001, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.account_number << " -> " << c.erst_number);
    const auto check = [&] {
      chart.check_mapping(Account_number(c.account_number), c.type, Erst_account_number(c.erst_number));
    };
    // An empty refusal marks a case that must pass; any other case must throw exactly that
    // message.
    if (*c.refusal == '\0')
      EXPECT_NO_THROW(check());
    else
      expect_runtime_error(check, c.refusal);
  }
}

TEST(erst_chart_test, chart_check_reports_the_first_account_that_fails) {
  const Erst_chart erst = read_text(small_erst_text);
  Chart_of_accounts chart;
  chart.add_account(mapped(1100, Account_type::income, 10));
  // A sum account mapped to the AKTIVER row still passes, since sum accounts are not checked by
  // section.
  chart.add_account(account(1190, "Omsætning i alt", Account_type::income_sum, "", 1000));
  chart.add_account(mapped(5300, Account_type::asset, 1001));
  chart.add_account(mapped(5900, Account_type::liability, 3001));
  EXPECT_NO_THROW(erst.check_chart_of_accounts(chart));
  // check_account checks a single description without a chart.
  EXPECT_NO_THROW(erst.check_account(mapped(5310, Account_type::asset, 2999)));
  expect_runtime_error([&] { erst.check_account(mapped(5310, Account_type::liability, 2999)); },
                       "Konto 5310 henviser til ERST-konto 2999, der ikke er en passivkonto.");

  // 5950 was added first and is refused as well, yet the message names 5400, so the accounts are
  // checked in number order.
  chart.add_account(mapped(5950, Account_type::liability, 10));
  chart.add_account(mapped(5400, Account_type::asset, 4000));
  expect_runtime_error([&] { erst.check_chart_of_accounts(chart); },
                       "Konto 5400 henviser til ERST-konto 4000, der ikke findes i ERST_kontoplanen");
}

// The installation's own files: the authority's chart and the standard charts offered for a
// new book must fit each other, or a new book starts with a chart the program refuses.
TEST(erst_chart_test, installation_charts_read_and_map_to_the_authority_s_chart) {
  const fs::path resources = VALNOR_RESOURCES_DIR;
  const Erst_chart erst(resources / "ERST_kontoplan.csv");
  // These counts and section numbers pin the installed chart; a changed resource file means new
  // expected values here.
  EXPECT_EQ(erst.accounts().size(), 482u);
  struct Section {
    Erst_account_number number;
    int expected;
    const char* text;
  };
  const Section sections[] = {
      {erst.assets_row(), 5001, "AKTIVER"},
      {erst.liabilities_row(), 6500, "PASSIVER"},
      {erst.rounding_row(), 2720, "Øreafrunding/kassedifferencer"},
  };
  for (const Section& s : sections) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(s.number.value(), s.expected);
    EXPECT_EQ(erst.get_account(s.number).text, s.text);
  }

  int charts = 0;
  // Every .csv file in kontoplaner is taken as a standard chart; other files are skipped.
  for (const fs::directory_entry& entry : fs::directory_iterator(resources / "kontoplaner")) {
    if (entry.path().extension() != ".csv") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++charts;
    // A throw from one chart becomes a failure tagged with its file name by SCOPED_TRACE, and the
    // loop goes on to the next chart.
    try {
      const Chart_of_accounts chart(entry.path());
      EXPECT_GT(chart.account_descriptions().size(), 10u);
      erst.check_chart_of_accounts(chart);
      EXPECT_EQ(chart.plausibility_warning(), "");
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
  }
  // At least two charts must be found, so an empty or wrong folder cannot pass without notice.
  EXPECT_GE(charts, 2);
}

}  // namespace
}  // namespace valnor
