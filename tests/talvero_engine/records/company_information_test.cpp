/*
 * Tests Company_information, a store of text settings keyed by name, together with the file it is
 * saved to and read from. payment_term reads the "respit" setting as a day count and falls back to
 * 14, while set_payment_term keeps only the number or throws. Every value and key is checked so
 * that it reads back unchanged. Writing produces a CSV file and a checksum file beside it, and
 * reading checks that checksum before it parses the rows.
 */
#include "talvero_engine/records/company_information.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/fingerprint_protected_file.h"
#include "support/expect_error.h"
#include "support/fingerprinted_file.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::expect_runtime_error;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;
using testing::write_fingerprinted_file;

// Fills every kind of value the file format must handle: a quote and a semicolon inside "hilsen",
// and an empty "firmaweb" that is written as the key alone.
Company_information invented_company() {
  Company_information information;
  information.set("firmanavn", "Kildevæld Keramik ApS");
  information.set("cvr", "12345678");
  information.set("firmaadr", "Lergravsvej 3, 8000 Aarhus C");
  information.set("brug-fik", "x");
  information.set("hilsen", "Tak for \"handlen\"; vi ses");
  information.set("respit", "30");
  information.set("firmaweb", "");
  return information;
}

// Anything other than a whole number from 0 to 365 gives the default of 14, so 0 and 365 are the
// edges that are kept and -1 and 366 the ones that are not.
TEST(company_information_test, payment_term_is_a_whole_number_of_days_up_to_a_year_or_14) {
  struct Case {
    const char* respit;  // nullptr: key absent
    int expected;
  };
  // The twenty-digit case overflows any 64-bit integer and must still fall back to 14 instead of
  // throwing.
  const Case cases[] = {
      {nullptr, 14}, {"", 14}, {"otte", 14}, {"-1", 14},
      {"366", 14},   {"0", 0}, {"365", 365}, {"8 dage", 8},  // a number followed by a word gives the number
      {"12345678901234567890", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.respit ? c.respit : "absent");
    Company_information information;
    if (c.respit) information.set("respit", c.respit);
    EXPECT_EQ(information.payment_term(), c.expected);
  }
}

// The term typed in the company dialogue. A number of any length is read without exceptions,
// so twenty digits are refused like any other text that is no term.
TEST(company_information_test, set_payment_term_stores_the_days_or_refuses_the_text) {
  struct Case {
    std::string typed;
    const char* stored;  // nullptr: refused, "respit" keeps its value
  };
  // " +7" shows that a leading blank and a plus sign are accepted, and that only the digits are
  // stored.
  const Case cases[] = {
      {"30", "30"},
      {"30 dage", "30"},  // the number alone
      {" +7", "7"},
      {"0", "0"},
      {"365", "365"},
      {"366", nullptr},
      {"-1", nullptr},
      {"", nullptr},
      {"otte", nullptr},
      {"12345678901234567890", nullptr},  // 20 digits: beyond 64 bits
      {"99999999999999999999999999999999 dage", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Company_information information;
    // "respit" is preset to 21 so a refused call can be shown to leave the earlier value in place.
    information.set("respit", "21");
    if (c.stored) {
      information.set_payment_term(c.typed);
      EXPECT_EQ(information.get("respit"), c.stored);
    } else {
      expect_runtime_error([&] { information.set_payment_term(c.typed); },
                           "\"" + c.typed + "\" er ikke en gyldig værdi for betalingsfrist");
      EXPECT_EQ(information.get("respit"), "21");
    }
  }
}

// Each refusal is checked on two paths: set must throw and leave entries unchanged, and
// construction from a Key_values map holding the same pair must throw the same message.
TEST(company_information_test, text_that_would_not_read_back_unchanged_is_refused) {
  struct Case {
    const char* key;
    std::string value;
    std::string expected;
  };
  // The last case checks the key itself like a value, and its message calls it a key instead of
  // naming the value.
  const Case cases[] = {
      {"firmaadr", "Lergravsvej 3\n8000 Aarhus C",
       "Værdien af \"firmaadr\" kan ikke gemmes i firmadata: teksten indeholder et kontroltegn (fx tabulator eller "
       "linjeskift)"},
      {"firmanavn", "Kildevæld Keramik ApS ",
       "Værdien af \"firmanavn\" kan ikke gemmes i firmadata: teksten begynder eller slutter med mellemrum"},
      {"hilsen", std::string(300, 'h'),
       "Værdien af \"hilsen\" kan ikke gemmes i firmadata: teksten er længere end 256 tegn"},
      {" cvr", "12345678", "Nøglen \" cvr\" kan ikke gemmes i firmadata: teksten begynder eller slutter med mellemrum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Company_information information = invented_company();
    const Key_values before = information.entries();
    expect_runtime_error([&] { information.set(c.key, c.value); }, c.expected);
    EXPECT_EQ(information.entries(), before);
    Key_values entries = before;
    entries[c.key] = c.value;
    expect_runtime_error([&] { Company_information{entries}; }, c.expected);
  }
  // A default-constructed object answers get with an empty string for a key it does not hold.
  EXPECT_EQ(Company_information().get("firmanavn"), "");
}

TEST(company_information_test, the_file_reads_back_as_written) {
  const Temporary_folder folder;
  const fs::path path = folder / "firma.csv";
  const Company_information information = invented_company();
  write_company_information(path, information);
  // The checksum file beside the data must hold the fingerprint of the data file exactly.
  EXPECT_EQ(read_file(checksum_path(path)), compute_fingerprint(path));
  // Rows come in key order, not the order set used. Keys and values are quoted and joined by ';',
  // and the quotes inside "hilsen" are doubled.
  EXPECT_EQ(read_file(path),
            "\"brug-fik\";\"x\"\n\"cvr\";\"12345678\"\n\"firmaadr\";\"Lergravsvej 3, 8000 Aarhus C\"\n"
            "\"firmanavn\";\"Kildevæld Keramik ApS\"\n\"firmaweb\";\n\"hilsen\";\"Tak for \"\"handlen\"\"; vi ses\"\n"
            "\"respit\";\"30\"\n");

  const Company_information read = read_company_information(path);
  Key_values expected = information.entries();
  expected.erase("firmaweb");  // an empty value is stored as the key alone and reads back absent
  EXPECT_EQ(read.entries(), expected);
  EXPECT_EQ(read.payment_term(), 30);
}

TEST(company_information_test, damaged_or_unwritable_files_are_reported_with_the_file) {
  const Temporary_folder folder;
  const fs::path path = folder / "firma.csv";
  write_company_information(path, invented_company());
  // Appending a row after the write leaves the checksum stale, so the read must fail on the
  // consistency check before any row is parsed.
  write_file(path, read_file(path) + "\"cvr\";\"87654321\"\n");
  expect_runtime_error([&] { read_company_information(path); },
                       "Fejl ved læsning af fil med firmadata, \"" + path.string() +
                           "\":\nKonsistenscheck fejlede for filen \"" + path.string() + "\"");

  // write_fingerprinted_file stores a matching checksum, so this failure comes from the CSV
  // parser, whose line and position pass through under the file prefix.
  write_fingerprinted_file(path, "\"firmanavn\";\"Kildevæld\n");
  expect_runtime_error([&] { read_company_information(path); },
                       "Fejl ved læsning af fil med firmadata, \"" + path.string() +
                           "\":\nfejl ved læsning af data i csv-format, linje 1:\nposition 24: uafsluttet felt ved "
                           "linjeslut");

  // The parent folder does not exist, so creating the file fails and the message adds the system's
  // reason after the path.
  const fs::path missing = folder / "fjernet" / "firma.csv";
  expect_runtime_error(
      [&] { write_company_information(missing, invented_company()); },
      "Fejl ved skrivning af firmadata til filen \"" + missing.string() + "\": filen kunne ikke oprettes"
      "\nFilen eller mappen findes ikke.");
}

}  // namespace
}  // namespace valnor
