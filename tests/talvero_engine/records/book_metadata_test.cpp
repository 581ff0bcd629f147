/*
 * Tests Book_metadata, the key-value master data of a book, through string streams and files in a
 * temporary folder. A new book fills a fixed set of keys and derives its identity as a digest of
 * its name and uuids. Reading settles the generation counter and compares the stored "Id" with the
 * recomputed one; a mismatch or a changed identity clears the remote-copy state and restarts the
 * counter. write_book_metadata saves a copy whose generation is raised and puts a checksum file
 * beside it. read_book_metadata refuses a file its checksum does not match, while the path
 * constructor reads without the checksum. The helpers build stored text whose "Id" already
 * matches, so each case starts from a consistent file.
 */
#include "talvero_engine/records/book_metadata.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/md5_sum.h"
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

// Fixed name and uuid1 shared by stored_metadata and the identity checks; the digest of the two is
// the "Id" that reading compares against.
const std::string book_name = "Nordlys Tømrer ApS";
const std::string uuid1 = "3f2b8c1e-5a4d-4e2f-9b7c-1d2e3f4a5b6c";

// getline drops the final newline without adding an empty entry, so the fifteen written rows give
// exactly fifteen lines to match.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream input(text);
  for (std::string line; std::getline(input, line);) lines.push_back(line);
  return lines;
}

// Takes the metadata by value, so writing with the increment raises only this copy's counter and
// the caller's object keeps its generation.
std::string written(Book_metadata metadata, bool increment) {
  std::ostringstream output;
  metadata.write_to_stream(output, increment);
  return output.str();
}

// Parses text through the stream constructor, the same path the file readers take after opening
// the file.
Book_metadata read_from(const std::string& text) {
  std::istringstream input(text);
  return Book_metadata(input);
}

// A stored master-data file whose "Id" matches its name and uuid1, so that reading it keeps
// its generation and remote-copy keys.
std::string stored_metadata(Key_values entries) {
  // Name and uuid1 are always overwritten. try_emplace adds the matching "Id" only when the caller
  // gave none, so a test can store a deliberately wrong one.
  entries["Regnskabsnavn"] = book_name;
  entries["uuid1"] = uuid1;
  entries.try_emplace("Id", MD5Sum(book_name + uuid1).hex_digest());
  std::ostringstream output;
  write_key_value_csv(output, entries);
  return output.str();
}

// A fresh book with all three flags off and no next invoice number; the dates and version string
// reappear verbatim in the written rows.
Book_metadata new_book() {
  return Book_metadata(book_name, Simple_date(2024, 1, 1), Simple_date(2024, 12, 31), "1.0.0.0 t1", false, false, false,
                       Invoice_number());
}

// The expected rows are in byte order of their keys, so lowercase "generation" and "uuid1" follow
// every capitalised key. A key with an empty value is written bare as "Fjernkopieret";. Each row
// is a regex, which is why the dots of the version are escaped.
TEST(book_metadata_test, a_new_book_writes_exactly_its_keys_in_byte_order) {
  Book_metadata metadata = new_book();
  const std::vector<std::string> lines = lines_of(written(metadata, false));
  const std::string hex32 = "[0-9a-f]{32}";
  const std::string uuid = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";
  const std::string local_time = "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d";
  const std::vector<std::string> expected = {
      R"("Afsluttet";"nej")",
      R"("Debitorregnskab i brug";"nej")",
      R"("Filversion";"4")",
      R"("Fjernkopieret";)",
      R"("Id";")" + hex32 + "\"",
      R"("Næste fakturanummer";)",
      R"("Oprettet";")" + local_time + "Z\"",
      R"("Regnskabsnavn";"Nordlys Tømrer ApS")",
      R"("Senest opdateret";")" + local_time + "\"",
      R"("Skrivebeskyttet";"nej")",
      R"("Slutdato";"2024-12-31")",
      R"("Startdato";"2024-01-01")",
      R"("Talvero-version";"1\.0\.0\.0 t1")",
      R"("generation";"0000000001")",
      R"("uuid1";")" + uuid + "\"",
  };
  // ASSERT rather than EXPECT, because the loop below indexes both vectors by the same position.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i])));
  }
  // A new book has no uuid2, so its identity is the digest of the name and uuid1 alone.
  EXPECT_EQ(metadata.id(), MD5Sum(book_name + metadata.get("uuid1")).hex_digest());

  // Row 13 is "generation". written copies the metadata, so the saved text shows 2 while metadata
  // itself still holds 1 until the call below.
  EXPECT_EQ(lines_of(written(metadata, true))[13], R"("generation";"0000000002")");
  // Writing with the increment raises the writer's own counter.
  std::ostringstream ignored;
  metadata.write_to_stream(ignored, true);
  EXPECT_EQ(metadata.generation_text(), "0000000002");
}

TEST(book_metadata_test, a_new_book_stores_its_flags_and_next_invoice_number) {
  // Each true flag is stored as "ja", and invoice number 17 is stored with its letter as "F17".
  const Book_metadata metadata(book_name, Simple_date(2025, 7, 1), Simple_date(2026, 6, 30), "1.0.0.0 t1", true, true,
                               true, Invoice_number(17));
  EXPECT_EQ(metadata.get("Afsluttet"), "ja");
  EXPECT_EQ(metadata.get("Skrivebeskyttet"), "ja");
  EXPECT_EQ(metadata.get("Debitorregnskab i brug"), "ja");
  EXPECT_EQ(metadata.get("Næste fakturanummer"), "F17");
  EXPECT_TRUE(metadata.is_read_only());
  // get on a key that was never set gives an empty string rather than failing.
  EXPECT_EQ(metadata.get("uuid2"), "");
}

TEST(book_metadata_test, the_identity_is_the_digest_of_name_and_both_uuids) {
  // The identity is recomputed whenever the name or either uuid changes, and concatenates name,
  // uuid1 and uuid2 in that order.
  Book_metadata metadata;
  metadata.set_book_name("abc");
  // With neither uuid set, the identity is the digest of the name alone.
  EXPECT_EQ(metadata.id(), "900150983cd24fb0d6963f7d28e17f72");
  metadata.set("uuid1", uuid1);
  EXPECT_EQ(metadata.id(), MD5Sum("abc" + uuid1).hex_digest());
  metadata.renew_uuid2();
  const std::string uuid2 = metadata.get("uuid2");
  // The fixed 4 that opens the third group marks a random version-4 UUID.
  EXPECT_TRUE(std::regex_match(uuid2, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}")));
  EXPECT_EQ(metadata.id(), MD5Sum("abc" + uuid1 + uuid2).hex_digest());
}

TEST(book_metadata_test, a_new_identity_starts_the_remote_copy_state_over) {
  // Generation 17 with a remote copy also made at generation 17, so the copy time counts as
  // current before each change is applied.
  const std::string stored = stored_metadata(
      {{"generation", "0000000017"}, {"Fjernkopieret", "2024-03-01T10:00:00"}, {"fjernkopi generation", "0000000017"}});
  struct Case {
    const char* change;
    std::function<void(Book_metadata&)> apply;
    bool identity_changes;
  };
  // set on "Regnskabsnavn" must act like set_book_name. A name equal to the old one gives the same
  // digest, so identity_changes is false for it.
  const Case cases[] = {
      {"another name", [](Book_metadata& m) { m.set_book_name("Sydhavn Cykler ApS"); }, true},
      {"another name through set", [](Book_metadata& m) { m.set("Regnskabsnavn", "Sydhavn Cykler ApS"); }, true},
      {"a restored copy", [](Book_metadata& m) { m.renew_uuid2(); }, true},
      // The same name gives the same digest: nothing starts over.
      {"the same name", [](Book_metadata& m) { m.set_book_name(book_name); }, false},
      {"a restore stamp alone", [](Book_metadata& m) { m.stamp_restored(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Book_metadata metadata = read_from(stored);
    ASSERT_EQ(metadata.remote_copied_if_current(), "2024-03-01T10:00:00");
    const std::string old_id = metadata.id();
    c.apply(metadata);
    EXPECT_EQ(metadata.id() != old_id, c.identity_changes);
    // A new identity clears the remote-copy time in the entries, not only in the answer of
    // remote_copied_if_current.
    EXPECT_EQ(metadata.get("Fjernkopieret"), c.identity_changes ? "" : "2024-03-01T10:00:00");
    EXPECT_EQ(metadata.remote_copied_if_current(), c.identity_changes ? "" : "2024-03-01T10:00:00");
    // A changed identity restarts the counter at 1, so the save writes 2. Otherwise the stored 17
    // is raised to 18.
    EXPECT_EQ(read_from(written(metadata, true)).generation_text(), c.identity_changes ? "0000000002" : "0000000018");
  }
}

TEST(book_metadata_test, reading_settles_the_generation_counter) {
  struct Case {
    const char* stored;  // nullptr: no "generation" row
    const char* expected;
  };
  // "42 og mere" gives 42 because extraction stops at the first non-digit. 9999999999 does not fit
  // an int, so it is clamped to 2147483647. Zero, negative, empty and unreadable values all become
  // 1.
  const Case cases[] = {
      {"0000000017", "0000000017"}, {"0000000000", "0000000001"},  // 0 becomes 1
      {"", "0000000001"},           {nullptr, "0000000001"},      {"ikke et tal", "0000000001"},
      {"42 og mere", "0000000042"},  // read as a stream extraction reads it
      {"-3", "0000000001"},          // a counter of saves is never below 1
      {"9999999999", "2147483647"},  // too large for the counter: the largest it holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    const Book_metadata metadata =
        read_from(stored_metadata(c.stored ? Key_values{{"generation", c.stored}} : Key_values{}));
    EXPECT_EQ(metadata.generation_text(), c.expected);
  }
}

TEST(book_metadata_test, a_counter_at_the_top_of_its_range_starts_over_instead_of_overflowing) {
  // One more than 2147483647 would overflow an int, so the raised counter wraps to 1 instead.
  Book_metadata metadata = read_from(stored_metadata({{"generation", "2147483647"}}));
  EXPECT_EQ(read_from(written(metadata, true)).generation_text(), "0000000001");
}

TEST(book_metadata_test, a_stored_identity_that_does_not_match_is_recomputed_and_starts_over) {
  struct Case {
    const char* what;
    const char* stored_id;  // nullptr: no "Id" row
  };
  const Case cases[] = {
      {"altered", "0123456789abcdef0123456789abcdef"},
      {"missing", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Besides the bad or missing Id, the file claims generation 17 and a remote copy, so the test
    // can show both being dropped.
    Key_values entries = {{"generation", "0000000017"}, {"Fjernkopieret", "2024-03-01T10:00:00"}};
    if (c.stored_id) entries["Id"] = c.stored_id;
    std::string stored = stored_metadata(entries);
    // stored_metadata always writes an Id row, so the missing case strips it from the text
    // afterwards.
    if (!c.stored_id) stored = std::regex_replace(stored, std::regex("\"Id\";\"[0-9a-f]+\"\n"), "");
    const Book_metadata metadata = read_from(stored);
    // The identity is recomputed from name and uuid1, and the file is then treated as a new
    // identity: no remote-copy time and generation 1.
    EXPECT_EQ(metadata.id(), MD5Sum(book_name + uuid1).hex_digest());
    EXPECT_EQ(metadata.get("Fjernkopieret"), "");
    EXPECT_EQ(metadata.generation_text(), "0000000001");
  }
}

TEST(book_metadata_test, file_version_reads_a_leading_whole_number_or_gives_1) {
  struct Case {
    const char* stored;  // nullptr: key absent
    int expected;
  };
  const Case cases[] = {
      {nullptr, 1},          // absent
      {"", 1},               // stored as the key alone
      {"fire", 1},           // no number
      {"+4", 4},             // a sign accepted
      {"4abc", 4},           // trailing characters ignored
      {"5", 5},              // a newer format is the loader's to refuse
      {"99999999999", 1},    // out of range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    Book_metadata metadata;
    // Reads a one-row file; the absent case keeps the default-constructed metadata, which has no
    // "Filversion" key.
    if (c.stored) metadata = read_from(std::string("\"Filversion\";\"") + c.stored + "\"\n");
    EXPECT_EQ(metadata.file_version(), c.expected);
  }
}

TEST(book_metadata_test, only_ja_makes_a_book_read_only) {
  struct Case {
    const char* value;
    bool expected;
  };
  // The comparison is exact, so any other case or spelling of "ja" leaves the book writable.
  const Case cases[] = {{"ja", true}, {"Ja", false}, {"JA", false}, {"nej", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Book_metadata metadata;
    metadata.set("Skrivebeskyttet", c.value);
    EXPECT_EQ(metadata.is_read_only(), c.expected);
  }
  EXPECT_FALSE(Book_metadata().is_read_only());
}

TEST(book_metadata_test, remote_copy_time_counts_only_for_the_present_generation) {
  // The remote-copy time counts only while "fjernkopi generation" equals "generation": 3 against 4
  // gives an empty answer, and raising it to 4 makes the time visible.
  Book_metadata metadata = read_from(stored_metadata({{"generation", "0000000004"},
                                                      {"Fjernkopieret", "2024-05-02T08:30:00"},
                                                      {"fjernkopi generation", "0000000003"}}));
  EXPECT_EQ(metadata.get_remote_copy_generation(), "0000000003");
  EXPECT_EQ(metadata.remote_copied_if_current(), "");
  metadata.set_remote_copy_generation(4);
  EXPECT_EQ(metadata.get_remote_copy_generation(), "0000000004");
  EXPECT_EQ(metadata.remote_copied_if_current(), "2024-05-02T08:30:00");
  // With no remote-copy generation stored, the getter gives an empty string.
  EXPECT_EQ(Book_metadata().get_remote_copy_generation(), "");
}

TEST(book_metadata_test, text_that_would_not_read_back_unchanged_is_refused) {
  // The shared message tail for a TAB, line feed or other control character.
  const std::string control = "teksten indeholder et kontroltegn (fx tabulator eller linjeskift)";
  struct Case {
    const char* what;
    std::function<void(Book_metadata&)> apply;
    std::string expected;
  };
  const Case cases[] = {
      // A name stored differently from the one the book is known by would keep the book
      // from opening, and would change its identity at every load.
      {"name with a trailing blank", [](Book_metadata& m) { m.set_book_name("Sydhavn Cykler "); },
       "Regnskabets navn kan ikke bruges: teksten begynder eller slutter med mellemrum"},
      {"name over two lines", [](Book_metadata& m) { m.set_book_name("Sydhavn\nCykler"); },
       "Regnskabets navn kan ikke bruges: " + control},
      {"name longer than a field", [](Book_metadata& m) { m.set_book_name(std::string(257, 'x')); },
       "Regnskabets navn kan ikke bruges: teksten er længere end 256 tegn"},
      {"name through set", [](Book_metadata& m) { m.set("Regnskabsnavn", " Sydhavn"); },
       "Værdien af \"Regnskabsnavn\" kan ikke gemmes i regnskabets stamdata: "
       "teksten begynder eller slutter med mellemrum"},
      {"value with a TAB", [](Book_metadata& m) { m.set("bruger", "kasper\tsydhavn"); },
       "Værdien af \"bruger\" kan ikke gemmes i regnskabets stamdata: " + control},
      {"value that is not UTF-8", [](Book_metadata& m) { m.set("filnavn", "bog\xFF"); },
       "Værdien af \"filnavn\" kan ikke gemmes i regnskabets stamdata: teksten er ikke gyldig UTF-8"},
      {"key with a line feed", [](Book_metadata& m) { m.set("bru\nger", "x"); },
       "Nøglen \"bru\nger\" kan ikke gemmes i regnskabets stamdata: " + control},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_metadata metadata = new_book();
    // The snapshot lets each refused change be shown to leave every entry unchanged, not just the
    // one being set.
    const Key_values before = metadata.entries();
    expect_runtime_error([&] { c.apply(metadata); }, c.expected);
    EXPECT_EQ(metadata.entries(), before);
  }
  // The constructor applies the same name check as set_book_name, so a new book cannot start with
  // a bad name.
  expect_runtime_error(
      [] {
        Book_metadata(" Sydhavn", Simple_date(2024, 1, 1), Simple_date(2024, 12, 31), "1.0.0.0 t1", false, false, false,
                      Invoice_number());
      },
      "Regnskabets navn kan ikke bruges: teksten begynder eller slutter med mellemrum");
}

TEST(book_metadata_test, written_file_reads_back_with_the_raised_generation) {
  const Temporary_folder folder;
  const fs::path path = folder / "stamdata.csv";
  Book_metadata metadata = new_book();
  metadata.set("Senest sikkerhedskopieret", "2024-02-03T04:05:06");
  // Saves a raised copy and writes the fingerprint of the file into its checksum file. The
  // metadata passed in is not modified.
  write_book_metadata(path, true, metadata);
  EXPECT_EQ(metadata.generation_text(), "0000000001");  // the caller's copy is not raised
  EXPECT_EQ(read_file(checksum_path(path)), compute_fingerprint(path));

  const Book_metadata read = read_book_metadata(path);
  EXPECT_EQ(read.generation_text(), "0000000002");
  Key_values expected = metadata.entries();
  // A row holding only its key reads back as no entry at all, so empty-valued keys are erased from
  // the expectation.
  std::erase_if(expected, [](const auto& entry) { return entry.second.empty(); });  // stored as the key alone
  expected["generation"] = "0000000002";
  EXPECT_EQ(read.entries(), expected);
  EXPECT_EQ(read.last_backup(), "2024-02-03T04:05:06");
  // The path constructor skips the checksum but must yield the same entries as the checked reader.
  EXPECT_EQ(Book_metadata(path).entries(), expected);

  // Two saves in a row raise it by two.
  write_book_metadata(path, true, read);
  // Each save with the increment adds one, taking 2 through 3 to 4. The save with false keeps 4.
  write_book_metadata(path, true, read_book_metadata(path));
  EXPECT_EQ(read_book_metadata(path).generation_text(), "0000000004");
  write_book_metadata(path, false, read_book_metadata(path));
  EXPECT_EQ(read_book_metadata(path).generation_text(), "0000000004");
}

TEST(book_metadata_test, damaged_files_are_refused_with_the_reason) {
  const Temporary_folder folder;
  const fs::path path = folder / "stamdata.csv";
  // Every read error is wrapped with this prefix naming the file.
  const std::string prefix = "Fejl ved læsning af metadata fil \"" + path.string() + "\": ";
  const std::string refused = prefix + "Konsistenscheck fejlede for filen \"" + path.string() + "\"";
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string expected;
  };
  const Case cases[] = {
      {"no checksum file", [&] { fs::remove(checksum_path(path)); }, refused},
      {"changed after writing", [&] { write_file(path, read_file(path) + "\"Afsluttet\";\"ja\"\n"); }, refused},
      {"not CSV, though its checksum matches",
       [&] { write_fingerprinted_file(path, "\"Regnskabsnavn\";\"Nordlys\"\n\"Filversion\";\"4\n"); },
       prefix + "fejl ved læsning af data i csv-format, linje 2:\nposition 16: uafsluttet felt ved linjeslut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a freshly saved file with its checksum, then damages it.
    write_book_metadata(path, false, new_book());
    c.damage();
    expect_runtime_error([&] { read_book_metadata(path); }, c.expected);
  }
}

TEST(book_metadata_test, the_plain_reader_skips_the_checksum_but_needs_the_file) {
  const Temporary_folder folder;
  const fs::path path = folder / "stamdata.csv";
  // write_file creates no checksum file, yet the path constructor reads the data.
  write_file(path, stored_metadata({{"generation", "0000000009"}}));
  const Book_metadata metadata(path);
  EXPECT_EQ(metadata.book_name(), book_name);
  EXPECT_EQ(metadata.generation_text(), "0000000009");
  // A missing file is still an error for the plain reader.
  expect_runtime_error([&] { Book_metadata(folder / "findes.ikke"); },
                       "Kunne ikke åbne filen med stamdata for regnskabet");
}

TEST(book_metadata_test, a_failed_write_is_reported_with_the_file) {
  const Temporary_folder folder;
  fs::create_directory(folder / "mappe");
  struct Case {
    fs::path path;
    std::string reason;  // what follows the quoted path
  };
  const Case cases[] = {
      // The folder is gone: nothing can be created.
      {folder / "fjernet" / "stamdata.csv", ": filen kunne ikke oprettes\nFilen eller mappen findes ikke."},
      // A folder stands where the file should be: the switch-over fails.
      {folder / "mappe", "\nDer står en mappe med samme navn."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    expect_runtime_error([&] { write_book_metadata(c.path, true, new_book()); },
                         "Fejl ved skrivning af metadata til filen \"" + c.path.string() + "\"" + c.reason);
  }
  // The refused save left nothing inside the folder that stands in the way.
  EXPECT_TRUE(fs::is_empty(folder / "mappe"));
}

TEST(book_metadata_test, log_contents_writes_every_key_at_debug_level_only) {
  const Temporary_folder folder;
  const fs::path log = folder / "talvero.log";
  Book_metadata metadata;
  metadata.set("Regnskabsnavn", "abc");
  // Sets the level, truncates the log, logs the metadata, then closes the log through the
  // logging_control in the block below so the file can be read, and restores info level.
  const auto logged_at = [&](logging::severity_level level) {
    logging::set_level(level);
    logging::set_log_file(std::ios_base::out | std::ios_base::trunc, log);
    metadata.log_contents();
    { logging::logging_control closes_the_log; }
    logging::set_level(logging::severity_level::info);
    return read_file(log);
  };
  const std::string debug = logged_at(logging::severity_level::debug);
  // A default metadata given a name holds exactly three keys, the empty remote-copy time, the Id
  // and the name, and each is logged on its own line between the size line and the end line.
  for (const std::string& text :
       {std::string("book metadata, size 3[$]"), std::string("metadata key \"Fjernkopieret\" value \"\"[$]"),
        std::string("metadata key \"Id\" value \"900150983cd24fb0d6963f7d28e17f72\"[$]"),
        std::string("metadata key \"Regnskabsnavn\" value \"abc\"[$]"), std::string("end metadata[$]")})
    EXPECT_NE(debug.find(text), std::string::npos) << text;
  // With the level set to trace, no line mentioning metadata reaches the log.
  EXPECT_EQ(logged_at(logging::severity_level::trace).find("metadata"), std::string::npos);
}

}  // namespace
}  // namespace valnor
