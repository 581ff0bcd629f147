/*
 * Tests the VAT code table: reading it from CSV text, finding the specification valid on a date,
 * telling which codes are defined, writing it back, and loading and saving files with and without
 * a checksum. Reading trims and upper-cases the codes and groups the specifications under each
 * code. A lookup picks the latest specification that has started, and "-" always answers with a
 * default. A failed read throws and leaves the earlier table untouched, and file errors are
 * prefixed with the path.
 */
#include "talvero_engine/records/vat_codes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "core/fingerprint_protected_file.h"
#include "platform/durable_file.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::Temporary_folder;
using testing::Thrown;
using testing::thrown_by;
using testing::write_file;

const std::string header_line = "momskode;momskonto;gyldig fra;procentsats;fradragsfaktor;kommentar\n";
// The writer quotes every header field, while the reader accepts the plain form in header_line.
const std::string written_header =
    "\"momskode\";\"momskonto\";\"gyldig fra\";\"procentsats\";\"fradragsfaktor\";\"kommentar\"\n";

// One code with two rates, the second with a decimal comma and a comment; another code in a
// typed date form; a blank line and a line too short to be a specification.
const std::string sample = header_line +
                           "i25 ;6601;2019-01-01;25\n"
                           "\n"
                           "I25;6601;2021-01-01;20;0,5;Halv sats\n"
                           "U25;6602;1/1 2020;25\n"
                           "kun;tre;felter\n";

Vat_codes read_text(const std::string& text) {
  std::istringstream input(text);
  return read_vat_codes(input);
}

std::string written(const Vat_codes& codes) {
  std::ostringstream output;
  write_vat_codes(output, codes);
  return output.str();
}

// Arguments follow the file's columns: code, VAT account, valid-from date, rate, factor and
// comment.
Vat_code_spec spec(std::string code, std::string account, Simple_date from, float rate, float factor,
                   std::string comment = "") {
  return Vat_code_spec{std::move(code), std::move(account), from, rate, factor, std::move(comment)};
}

// spec_for picks the specification whose valid-from date is the latest one not after the date
// asked. On 2020-12-31 the 2019 rate of 25 applies, and from 2021-01-01 the rate of 20 with factor
// 0.5 applies. The sample's "i25 " line lands under I25. Before the first date, and for "-" even
// in an empty table, the answer is a default with the code as asked, no account or date, rate 0
// and factor 1.
TEST(vat_codes_test, gives_the_specification_valid_on_a_date) {
  const Vat_codes codes = read_text(sample);
  const Vat_code_spec first = spec("I25", "6601", Simple_date(2019, 1, 1), 25, 1);
  const Vat_code_spec second = spec("I25", "6601", Simple_date(2021, 1, 1), 20, 0.5, "Halv sats");
  struct Case {
    std::string code;
    Simple_date date;
    Vat_code_spec expected;
  };
  const Case cases[] = {
      {"I25", Simple_date(2020, 12, 31), first},                      // the day before the change
      {"I25", Simple_date(2021, 1, 1), second},                       // the day of the change
      {"i25", Simple_date(2030, 6, 1), second},                       // any case finds the code
      {"I25", Simple_date(2018, 12, 31), spec("I25", "", {}, 0, 1)},  // before the code existed
      {"i25", Simple_date(2018, 12, 31), spec("i25", "", {}, 0, 1)},  // ... with the code as asked
      {"U25", Simple_date(2020, 1, 1), spec("U25", "6602", Simple_date(2020, 1, 1), 25, 1)},
      {"-", Simple_date(2020, 1, 1), spec("-", "", {}, 0, 1)},        // no VAT, never looked up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + " " + c.date.to_iso_text());
    EXPECT_EQ(codes.spec_for(c.code, c.date), c.expected);
  }
  EXPECT_EQ(Vat_codes().spec_for("-", Simple_date(2020, 1, 1)), spec("-", "", {}, 0, 1));
  // Lookup upper-cases the code but neither trims it nor drops inner blanks, so these all miss and
  // throw a runtime_error quoting the code as given.
  for (const std::string unknown : {"X1", " I25", "I 25"}) {
    SCOPED_TRACE(unknown);
    const Thrown error = thrown_by([&] { codes.spec_for(unknown, Simple_date(2020, 1, 1)); });
    EXPECT_EQ(error.type, typeid(std::runtime_error).name());
    EXPECT_EQ(error.message, "Momskode \"" + unknown + "\" er ikke defineret");
  }
}

TEST(vat_codes_test, knows_which_codes_are_defined) {
  const Vat_codes codes = read_text(sample);
  struct Case {
    std::string code;
    bool expected;
  };
  const Case cases[] = {
      {"-", true},      // always, even in an empty table
      {"I25", true},    // as stored
      {"i25", true},    // upper-cased before the look-up
      {" I25", false},  // but not trimmed
      {"I25 ", false},
      {"X1", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(codes.is_defined(c.code), c.expected);
  }
  EXPECT_TRUE(Vat_codes().is_defined("-"));
}

// ";;" has only three fields and is skipped. Upper-casing makes "a" equal "A", so the repeated
// code and date keeps the first line. The five-character limit counts characters, not UTF-8 bytes,
// and a comma-separated file reads like a semicolon one.
TEST(vat_codes_test, reads_lines_of_four_to_six_fields) {
  struct Case {
    const char* comment;
    std::string text;
    Vat_codes::Specs_per_code expected;
  };
  const Simple_date from(2019, 1, 1);
  const Case cases[] = {
      {"only the header", header_line, {}},
      {"blank lines and short lines are skipped", header_line + "\nA;1;2019-01-01\n;;\n", {}},
      {"four fields: factor 1, no comment", header_line + "A;1;2019-01-01;25\n", {{"A", {spec("A", "1", from, 25, 1)}}}},
      {"five fields: the factor without a comment, as written",
       header_line + "A;1;2019-01-01;25;0,5\n",
       {{"A", {spec("A", "1", from, 25, 0.5)}}}},
      {"the same code and date twice: the first stays",
       header_line + "A;1;2019-01-01;25;1;først\na;1;2019-01-01;12;1;senere\n",
       {{"A", {spec("A", "1", from, 25, 1, "først")}}}},
      {"five letters with Æ, Ø and Å are five characters",
       header_line + "æøåab;1;2019-01-01;25\n",
       {{"ÆØÅAB", {spec("ÆØÅAB", "1", from, 25, 1)}}}},
      {"an empty code is kept", header_line + ";1;2019-01-01;0\n", {{"", {spec("", "1", from, 0, 1)}}}},
      {"comma-separated", "momskode,momskonto,gyldig fra,procentsats\nA,1,2019-01-01,25\n",
       {{"A", {spec("A", "1", from, 25, 1)}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    EXPECT_EQ(read_text(c.text).all_specs(), c.expected);
  }
}

// The same text fills both the rate and the factor column, so each case checks that both are
// parsed alike.
TEST(vat_codes_test, reads_rates_and_factors_as_decimal_numbers) {
  struct Case {
    std::string rate_text;
    float expected;
  };
  const Case cases[] = {
      {"25", 25},          // whole
      {"12,5", 12.5f},     // decimal comma
      {"12.5", 12.5f},     // decimal point
      {"+5", 5},           // a plus sign
      {"-99,5", -99.5f},   // just above the lowest rate there can be
      {"25%", 25},         // text after the number is ignored
      {"2.5e1", 25},       // exponent
      {"0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate_text);
    const Vat_codes codes = read_text(header_line + "A;1;2019-01-01;" + c.rate_text + ";" + c.rate_text + "\n");
    const Vat_code_spec read = codes.spec_for("A", Simple_date(2019, 1, 1));
    EXPECT_EQ(read.rate, c.expected);
    EXPECT_EQ(read.fradragsfaktor, c.expected);
  }
}

TEST(vat_codes_test, refuses_a_bad_line_and_keeps_nothing_of_the_file) {
  const std::string good_line = "A;1;2019-01-01;25\n";
  const std::string not_a_number = "invalid stof argument";
  struct Case {
    const char* comment;
    std::string line;
    const std::type_info& type;
    std::string message;
  };
  const Case cases[] = {
      {"the reserved code", "-;1;2019-01-01;0\n", typeid(std::runtime_error),
       "momskode '-' er reserveret til specielle formål og kan ikke benyttes"},
      {"another VAT account than before", "a;2;2020-01-01;25\n", typeid(std::runtime_error),
       "Momskonto er forskellig fra tidligere definitioner for denne momskode"},
      {"six letters", "abcdef;1;2019-01-01;25\n", typeid(std::runtime_error), "Momskode \"ABCDEF\" er for lang; max 5 tegn"},
      {"six letters, Danish", "æøåabc;1;2019-01-01;25\n", typeid(std::runtime_error),
       "Momskode \"ÆØÅABC\" er for lang; max 5 tegn"},
      {"no date", "B;1;;25\n", typeid(Simple_date::bad_date), "Datoen er ikke valid"},
      {"an impossible date", "B;1;2019-02-29;25\n", typeid(Simple_date::bad_date), "Datoen er ikke valid"},
      {"a rate that is text", "B;1;2019-01-01;fuld\n", typeid(std::invalid_argument), not_a_number},
      {"an empty rate", "B;1;2019-01-01;\"\"\n", typeid(std::invalid_argument), not_a_number},
      {"a rate that is not a number", "B;1;2019-01-01;nan\n", typeid(std::invalid_argument), not_a_number},
      {"an infinite rate", "B;1;2019-01-01;inf\n", typeid(std::invalid_argument), not_a_number},
      {"an infinite rate, spelt out", "B;1;2019-01-01;-Infinity\n", typeid(std::invalid_argument), not_a_number},
      {"a hexadecimal rate", "B;1;2019-01-01;0x19\n", typeid(std::invalid_argument), not_a_number},
      {"two signs", "B;1;2019-01-01;+-5\n", typeid(std::invalid_argument), not_a_number},
      {"a rate beyond any float", "B;1;2019-01-01;1e39\n", typeid(std::out_of_range), "stof argument out of range"},
      {"a rate of -100 % would divide by zero", "B;1;2019-01-01;-100\n", typeid(std::runtime_error),
       "Procentsatsen \"-100\" er ugyldig; den skal være større end -100"},
      {"a rate below -100 %", "B;1;2019-01-01;-150,5\n", typeid(std::runtime_error),
       "Procentsatsen \"-150,5\" er ugyldig; den skal være større end -100"},
      {"an infinite factor", "B;1;2019-01-01;25;inf;x\n", typeid(std::invalid_argument), not_a_number},
      {"the rate is read before the code is checked", "-;1;2019-01-01;fuld\n", typeid(std::invalid_argument),
       not_a_number},
      {"an unterminated quote on line 3", "\"B;1;2019-01-01;25\n", typeid(std::runtime_error),
       "fejl ved læsning af data i csv-format, linje 3:\nposition 19: uafsluttet felt ved linjeslut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    Vat_codes codes = read_text(header_line + good_line);
    const Thrown error = thrown_by([&] { codes = read_text(header_line + good_line + c.line); });
    EXPECT_EQ(error.type, c.type.name());
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(codes.all_specs(), read_text(header_line + good_line).all_specs());
  }
}

TEST(vat_codes_test, writes_exact_numbers_and_reads_back_the_same_codes) {
  const Vat_codes codes = read_text(header_line +
                                    "S25;5810;2019-01-01;25;1;Salg\n"
                                    "khalv;5820;1/1 2019;25;0,5\n"
                                    "R;5830;2019-01-01;12.3456789;0.333333343;\"med \"\"citat\"\"; og semikolon\"\n"
                                    "R;5830;2018-01-01;-99.5;1\n");
  const std::string text = written(codes);
  EXPECT_EQ(text, written_header +
                      "\"KHALV\";\"5820\";\"2019-01-01\";\"25\";\"0.5\";\n"
                      "\"R\";\"5830\";\"2018-01-01\";\"-99.5\";\"1\";\n"
                      "\"R\";\"5830\";\"2019-01-01\";\"12.345679\";\"0.33333334\";\"med \"\"citat\"\"; og semikolon\"\n"
                      "\"S25\";\"5810\";\"2019-01-01\";\"25\";\"1\";\"Salg\"\n");
  EXPECT_EQ(read_text(text).all_specs(), codes.all_specs());
}

// all_specs is keyed by code, so 14 counts codes in the installed file, not lines; writing the
// table reproduces that file byte for byte.
TEST(vat_codes_test, the_installed_vat_codes_read_and_write_back_unchanged) {
  const fs::path path = fs::path(VALNOR_RESOURCES_DIR) / "momskoder.csv";
  const Vat_codes codes(path);
  EXPECT_EQ(codes.all_specs().size(), 14u);
  const Simple_date today(2024, 6, 1);
  EXPECT_EQ(codes.spec_for("S25", today).rate, 25);
  EXPECT_EQ(codes.spec_for("KHALV", today).fradragsfaktor, 0.5f);
  EXPECT_EQ(codes.spec_for("KFRI", today).fradragsfaktor, 0);
  EXPECT_EQ(written(codes), read_file(path));
}

// Vat_codes built from a path reads a file written without a checksum. A missing file, a folder or
// a bad line each give one runtime_error, with the path, a newline and then the reason.
TEST(vat_codes_test, reading_a_plain_file_names_it_in_every_error) {
  const Temporary_folder folder;
  const fs::path bad = folder / "momskoder.csv";
  write_file(bad, header_line + "-;1;2019-01-01;0\n");
  struct Case {
    fs::path path;
    std::string reason;
  };
  const Case cases[] = {
      {folder / "findes_ikke.csv", "filen kunne ikke åbnes"},
      {folder.path(), "filen kunne ikke åbnes"},  // a folder, which would otherwise read as empty
      {bad, "momskode '-' er reserveret til specielle formål og kan ikke benyttes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Thrown error = thrown_by([&] { Vat_codes{c.path}; });
    EXPECT_EQ(error.type, typeid(std::runtime_error).name());
    EXPECT_EQ(error.message, "Fejl ved læsning af fil med momskoder, \"" + c.path.string() + "\":\n" + c.reason);
  }
}

// write_vat_codes_file stores a checksum file beside the data. A line appended by hand makes the
// next read fail the consistency check, which names the path twice. Saving into a folder that does
// not exist throws Durable_file::write_failed, whose message adds the reason on a second line.
TEST(vat_codes_test, saves_with_checksum_and_loads_back) {
  const Temporary_folder folder;
  const fs::path path = folder / "momskoder.csv";
  const Vat_codes codes = read_text(sample);
  write_vat_codes_file(path, codes);
  EXPECT_TRUE(fs::exists(checksum_path(path)));
  EXPECT_EQ(read_vat_codes_file(path).all_specs(), codes.all_specs());

  write_file(path, read_file(path) + "\"X\";\"1\";\"2019-01-01\";\"25\"\n");
  const Thrown changed = thrown_by([&] { read_vat_codes_file(path); });
  EXPECT_EQ(changed.type, typeid(std::runtime_error).name());
  EXPECT_EQ(changed.message, "Fejl ved læsning af fil med momskoder, \"" + path.string() +
                                 "\":\nKonsistenscheck fejlede for filen \"" + path.string() + "\"");

  const fs::path missing_folder = folder / "borte" / "momskoder.csv";
  const Thrown unwritable = thrown_by([&] { write_vat_codes_file(missing_folder, codes); });
  // The disk refused it, and says so by its type too.
  EXPECT_EQ(unwritable.type, typeid(platform::Durable_file::write_failed).name());
  EXPECT_EQ(unwritable.message,
            "Fejl ved skrivning af momskoder til filen \"" + missing_folder.string() + "\": filen kunne ikke oprettes"
            "\nFilen eller mappen findes ikke.");
}

}  // namespace
}  // namespace valnor
