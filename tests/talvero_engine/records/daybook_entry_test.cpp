/*
 * Tests daybook entries. An entry holds eight texts and has rules for when it is empty and when it
 * has content; equality compares all eight texts. The file also covers conversion to and from
 * rows, and the quoted, semicolon-separated text that write_daybook writes and read_daybook reads.
 * Writing checks every text before any output, so a refused entry leaves the stream empty. Reading
 * accepts blank lines, CR LF line ends, short and long rows, and other separators. The file tests
 * write with write_daybook_file, then damage the data or its checksum and expect read_daybook_file
 * to refuse it with the role named in the message.
 */
#include "talvero_engine/records/daybook_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "core/fingerprint_protected_file.h"
#include "core/message_builder.h"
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

using Entries = std::vector<Daybook_entry>;

// The first thing the writer puts out: eight quoted column names separated by semicolons, ending
// in a single line feed.
const std::string header =
    "\"bilag\";\"dato\";\"tekst\";\"konto\";\"moms\";\"til (debet)\";\"fra (kredit)\";\"modkonto\"\n";

// Three lines chosen to stress the format: a semicolon inside a text, an all-empty entry in the
// middle, and quotes next to non-ASCII letters.
const Entries some_lines = {
    {"1", "2024-01-05", "Husleje; januar", "1010", "I25", "1.000,00", "", "5800"},
    {},
    {"2", "", "Sagt \"ja\" til æbler", "", "", "", "50", "1010"},
};

// An entry with one text typed and the others empty.
Daybook_entry with(std::string Daybook_entry::*field, std::string text) {
  Daybook_entry entry;
  // The text is chosen by member pointer, so one helper serves all eight columns.
  entry.*field = std::move(text);
  return entry;
}

std::string written(const Entries& entries) {
  std::ostringstream output;
  write_daybook(output, entries);
  return output.str();
}

Entries read_text(const std::string& text) {
  std::istringstream input(text);
  return read_daybook(input);
}

TEST(daybook_entry_test, content_means_more_than_a_voucher_number_or_a_date) {
  struct Case {
    const char* what;
    Daybook_entry entry;
    bool empty;
    bool content;
  };
  // A voucher number or a date alone makes an entry non-empty, yet it still has no content; text,
  // debit or contra account each count as content.
  const Case cases[] = {
      {"nothing", {}, true, false},
      {"voucher number only", with(&Daybook_entry::bilag, "12"), false, false},
      {"date only", with(&Daybook_entry::dato, "5/1"), false, false},
      {"text only", with(&Daybook_entry::tekst, "Kaffe"), false, true},
      {"debit only", with(&Daybook_entry::til_debet, "10"), false, true},
      {"contra account only", with(&Daybook_entry::modkonto, "5800"), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.entry.is_empty(), c.empty);
    EXPECT_EQ(c.entry.has_content(), c.content);
  }
}

TEST(daybook_entry_test, entries_differ_when_any_one_text_differs) {
  const Daybook_entry entry = some_lines[0];
  EXPECT_EQ(entry, some_lines[0]);
  // Appending "x" to each of the eight texts in turn shows that operator== compares every one; a
  // text left out of the comparison would make its own case fail.
  for (std::string Daybook_entry::*field :
       {&Daybook_entry::bilag, &Daybook_entry::dato, &Daybook_entry::tekst, &Daybook_entry::konto, &Daybook_entry::moms,
        &Daybook_entry::til_debet, &Daybook_entry::fra_kredit, &Daybook_entry::modkonto}) {
    Daybook_entry changed = entry;
    changed.*field += "x";
    // Streaming the entry into the failure message uses the same operator<< that Message_builder
    // relies on below.
    EXPECT_FALSE(changed == entry) << changed;
  }
}

TEST(daybook_entry_test, a_line_in_a_message_shows_its_eight_texts) {
  // The eight texts are joined by ", " without quoting, so the empty credit column shows as ", ,
  // ".
  EXPECT_EQ(std::string(Message_builder() << some_lines[0]),
            "1, 2024-01-05, Husleje; januar, 1010, I25, 1.000,00, , 5800");
}

TEST(daybook_entry_test, rows_keep_the_column_order) {
  EXPECT_EQ(daybook_entry_to_row(some_lines[0]),
            (std::vector<std::string>{"1", "2024-01-05", "Husleje; januar", "1010", "I25", "1.000,00", "", "5800"}));
  // Converting to a row and back gives an equal entry.
  EXPECT_EQ(daybook_entry_from_row(daybook_entry_to_row(some_lines[0])), some_lines[0]);
}

TEST(daybook_entry_test, writes_quoted_rows_under_the_header_and_reads_them_back) {
  const std::string text = written(some_lines);
  // Non-empty texts are quoted, with inner quotes doubled; empty texts are written bare, so the
  // all-empty entry becomes seven semicolons.
  EXPECT_EQ(text, header +
                      "\"1\";\"2024-01-05\";\"Husleje; januar\";\"1010\";\"I25\";\"1.000,00\";;\"5800\"\n"
                      ";;;;;;;\n"
                      "\"2\";;\"Sagt \"\"ja\"\" til æbler\";;;;\"50\";\"1010\"\n");
  // The empty line in the middle survives too.
  EXPECT_EQ(read_text(text), some_lines);
  // An empty list still produces the header.
  EXPECT_EQ(written({}), header);
}

TEST(daybook_entry_test, reads_what_other_writers_leave) {
  const Daybook_entry coffee = {"1", "2024-01-05", "Kaffe", "1010", "", "25,00", "", "5800"};
  struct Case {
    const char* what;
    std::string text;
    Entries expected;
  };
  // The first line is taken as the header, even without a line end. The TAB and comma cases use
  // their separator in that header too, and the comma case must quote "25,00" or its comma would
  // split the amount.
  const Case cases[] = {
      {"an empty file", "", {}},
      {"a header alone", header, {}},
      {"a header without a line end", "bilag;dato", {}},
      {"blank lines between rows", header + "\n1;2024-01-05;Kaffe;1010;;25,00;;5800\n\n", {coffee}},
      {"CR LF line ends", header + "1;2024-01-05;Kaffe;1010;;25,00;;5800\r\n", {coffee}},
      {"fewer than eight columns", header + "1;2024-01-05;Kaffe\n", {{"1", "2024-01-05", "Kaffe", "", "", "", "", ""}}},
      {"more than eight columns", header + "1;2024-01-05;Kaffe;1010;;25,00;;5800;9;10\n", {coffee}},
      {"TAB between fields", "bilag\tdato\ttekst\n1\t2024-01-05\tKaffe\t1010\t\t25,00\t\t5800\n", {coffee}},
      {"commas between fields", "bilag,dato,tekst\n1,2024-01-05,Kaffe,1010,,\"25,00\",,5800\n", {coffee}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_text(c.text), c.expected);
  }
}

TEST(daybook_entry_test, text_that_would_not_read_back_unchanged_is_refused_before_writing) {
  const std::string control = "teksten indeholder et kontroltegn (fx tabulator eller linjeskift)";
  struct Case {
    const char* what;
    Daybook_entry second_line;
    std::string expected;
  };
  const Case cases[] = {
      {"a TAB", with(&Daybook_entry::tekst, "Husleje\tjanuar"), "Kassekladde linje 2, kolonne \"tekst\": " + control},
      {"a line break", with(&Daybook_entry::modkonto, "58\n00"),
       "Kassekladde linje 2, kolonne \"modkonto\": " + control},
      {"a leading blank", with(&Daybook_entry::konto, " 1010"),
       "Kassekladde linje 2, kolonne \"konto\": teksten begynder eller slutter med mellemrum"},
      {"more than a field holds", with(&Daybook_entry::tekst, std::string(257, 'k')),
       "Kassekladde linje 2, kolonne \"tekst\": teksten er længere end 256 tegn"},
      {"not UTF-8", with(&Daybook_entry::bilag, "\xC3"),
       "Kassekladde linje 2, kolonne \"bilag\": teksten er ikke gyldig UTF-8"},
      // Each field fits, but with every quote doubled the line is longer than the reader keeps.
      {"a line too long",
       {std::string(256, '"'), std::string(256, '"'), std::string(256, '"'), std::string(256, '"'),
        std::string(256, '"'), std::string(256, '"'), std::string(256, '"'), std::string(256, '"')},
       "Kassekladde linje 2: rækken fylder mere end 4096 tegn i filen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream output;
    expect_runtime_error([&] { write_daybook(output, {some_lines[0], c.second_line}); }, c.expected);
    EXPECT_EQ(output.str(), "");
  }
}

TEST(daybook_entry_test, a_stream_that_fails_is_reported) {
  std::ostringstream output;
  // A stream that already has failbit set stands for a device that refuses every write.
  output.setstate(std::ios_base::failbit);
  expect_runtime_error([&] { write_daybook(output, some_lines); }, "Skrivefejl");
  EXPECT_NO_THROW(write_daybook(output, {}));  // the header alone is not tested
}

TEST(daybook_entry_test, daybook_files_read_back_as_written) {
  const Temporary_folder folder;
  struct Case {
    const char* name;
    const char* role;
    Entries entries;
  };
  // One daybook with lines and one empty daybook, each under its own role.
  const Case cases[] = {
      {"kassekladde.csv", "kassekladde", some_lines},
      {"efterposteringer.csv", "efterposteringer", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / c.name;
    write_daybook_file(path, c.entries);
    // The checksum file beside the data holds the fingerprint of exactly the bytes written.
    EXPECT_EQ(read_file(checksum_path(path)), compute_fingerprint(path));
    EXPECT_EQ(read_daybook_file(path, c.role), c.entries);
  }
  // An empty daybook file holds only the header.
  EXPECT_EQ(read_file(folder / "efterposteringer.csv"), header);
}

TEST(daybook_entry_test, damaged_daybook_files_are_refused_with_their_role) {
  const Temporary_folder folder;
  const fs::path path = folder / "efterposteringer.csv";
  // Every refusal starts with this prefix, which names the role "efterposteringer" and the path,
  // followed by a line feed and the cause.
  const std::string prefix = "Fejl ved læsning af fil med efterposteringer, \"" + path.string() + "\":\n";
  const std::string refused = prefix + "Konsistenscheck fejlede for filen \"" + path.string() + "\"";
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string expected;
  };
  // "a line added" changes the data without updating the checksum. The last three cases use
  // write_fingerprinted_file, so the checksum matches and the content checks themselves must catch
  // the fault.
  const Case cases[] = {
      {"no checksum file", [&] { fs::remove(checksum_path(path)); }, refused},
      {"a line added", [&] { write_file(path, read_file(path) + "3;;Ekstra\n"); }, refused},
      {"an unfinished quoted field", [&] { write_fingerprinted_file(path, header + "1;2\n\"3;4\n"); },
       prefix + "fejl ved læsning af data i csv-format, linje 3:\nposition 5: uafsluttet felt ved linjeslut"},
      {"a control character", [&] { write_fingerprinted_file(path, header + "1;2\n3;\x01\n"); },
       prefix + "Uventet kontroltegn i filen, linje 3: 1H"},
      {"not UTF-8",
       [&] {
         // The string is split after "\xE6" because d and e are hex digits, and a single escape
         // would otherwise swallow them.
         write_fingerprinted_file(path, header +
                                            "1;K\xE6"
                                            "de\n");
       },
       prefix + "Filen er ikke i utf8-format! Linje 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round first restores a good file and checksum, so each damage acts alone.
    write_daybook_file(path, some_lines);
    c.damage();
    expect_runtime_error([&] { read_daybook_file(path, "efterposteringer"); }, c.expected);
  }
}

TEST(daybook_entry_test, a_failed_write_is_reported_and_keeps_the_stored_daybook) {
  const Temporary_folder folder;
  // The folder "fjernet" is never created, so the file cannot be opened.
  const fs::path missing = folder / "fjernet" / "kassekladde.csv";
  expect_runtime_error(
      [&] { write_daybook_file(missing, some_lines); },
      "Fejl ved skrivning af kassekladde til filen \"" + missing.string() + "\": filen kunne ikke oprettes"
      "\nFilen eller mappen findes ikke.");

  const fs::path path = folder / "kassekladde.csv";
  write_daybook_file(path, some_lines);
  // A write refused for its content must leave the stored daybook readable as before.
  expect_runtime_error([&] { write_daybook_file(path, {with(&Daybook_entry::tekst, "To\nlinjer")}); },
                       "Fejl ved skrivning af kassekladde til filen \"" + path.string() +
                           "\": Kassekladde linje 1, kolonne \"tekst\": teksten indeholder et kontroltegn (fx "
                           "tabulator eller linjeskift)");
  EXPECT_EQ(read_daybook_file(path, "kassekladde"), some_lines);
  // Exactly two entries remain in the folder, the daybook and its checksum, so neither failed
  // write left a file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace valnor
