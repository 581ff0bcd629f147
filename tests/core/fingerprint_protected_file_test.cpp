/*
 * Tests a checksum-guarded file pair: a data file plus a sibling checksum file holding the hex MD5
 * of a fixed prefix followed by the content. Writes go through fingerprint_protected_ofile, which
 * leaves the old pair in place until commit and then puts the data first and the checksum last, by
 * way of a pending checksum file. Reads go through fingerprint_protected_ifile as a stream, or
 * through read_fingerprint_protected_file block by block; both refuse content that matches no
 * checksum. Injected file faults, a process file-size limit and withheld read permission reproduce
 * full disks, cut-off writes and unreadable files.
 */
#include "core/fingerprint_protected_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <system_error>
#include <set>
#include <string_view>
#include <vector>
#include <sys/resource.h>

#include "core/logging.h"
#include "core/md5_sum.h"
#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::expect_error;
using testing::expect_runtime_error;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

// The message every refused read carries, whether a byte changed, the checksum word is malformed
// or the data file is gone.
std::string refusal_of(const fs::path& path) {
  return "Konsistenscheck fejlede for filen \"" + path.string() + "\"";
}

// The failure names the file, and the disk's reason below it.
std::string write_error_of(const fs::path& path, const std::string& reason) {
  return "Fejl ved skrivning af filen \"" + path.string() + "\"\n" + reason;
}

std::string fingerprint_of(const std::string& content) {
  // The prefix goes into the hash, so even empty content has its own 32-digit checksum;
  // hex_digest's lower-case digits are the only form accepted, as the upper-case case shows.
  return MD5Sum("./Talvero/" + content).hex_digest();
}

void write_protected(const fs::path& path, const std::string& content) {
  // Truncating without append is required; append mode is a precondition failure that ends the
  // program.
  fingerprint_protected_ofile file(std::ios::binary | std::ios::trunc, path);
  ASSERT_TRUE(file.is_open());
  file << content;
  // Until commit nothing replaces the existing pair; a stream dropped without it leaves the old
  // content loadable.
  file.commit();
}

std::string read_protected(const fs::path& path, bool missing_checksum_acceptable = false) {
  // A true flag lets a data file without a checksum file load; a wrong checksum is refused either
  // way.
  fingerprint_protected_ifile file(std::ios::binary, missing_checksum_acceptable, path);
  // Reads to the end of the stream; a refusal surfaces as a runtime_error from opening or reading.
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The same file read in one pass, the blocks joined; the end of the file comes as an empty block.
std::string read_in_one_pass(const fs::path& path) {
  std::string content;
  bool ended = false;
  read_fingerprint_protected_file(path, [&](std::string_view block) {
    EXPECT_FALSE(ended);
    // The last call passes an empty block; EXPECT_FALSE(ended) fails if any block comes after it.
    ended = block.empty();
    content += block;
  });
  EXPECT_TRUE(ended);
  return content;
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  // Non-recursive, so it shows whether a pending checksum or temporary file was left beside the
  // pair.
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The only names a settled write may leave in the folder.
const std::set<std::string> data_and_checksum = {"kontoplan.csv", "kontoplan.csv.checksum"};

TEST(fingerprint_protected_file_test, written_file_reads_back_with_the_salted_md5_beside_it) {
  struct Case {
    const char* label;
    std::string content;
    const char* checksum;
  };
  const Case cases[] = {
      {"ordinary content", "konto;navn\n1000;Kasse\n", "d6cdc49f62a74dea3f0d411fe6c91e7d"},
      {"empty file: the fixed text alone", "", "a4c354ccd36f70b017d40def4f347e86"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Temporary_folder folder;
    const auto path = folder / "kontoplan.csv";
    write_protected(path, c.content);
    // The checksum file holds the 32 digits alone, with no line end, and compute_fingerprint
    // derives the same digits from the data.
    EXPECT_EQ(read_file(checksum_path(path)), c.checksum);
    EXPECT_EQ(compute_fingerprint(path), c.checksum);
    EXPECT_EQ(read_protected(path), c.content);
    EXPECT_EQ(names_in(folder.path()), data_and_checksum);
  }
}

TEST(fingerprint_protected_file_test, a_changed_byte_is_refused) {
  const Temporary_folder folder;
  const auto path = folder / "kontoplan.csv";
  const std::string content = "konto;navn\n1000;Kasse\n";
  // First, middle and last byte; XOR with 0x01 flips the lowest bit, so position 0 turns 'k' into
  // 'j'.
  for (const std::size_t position : {std::size_t{0}, content.size() / 2, content.size() - 1}) {
    SCOPED_TRACE(position);
    // Rewritten each round so that only the one byte differs from the committed content.
    write_protected(path, content);
    std::string changed = content;
    changed[position] ^= 0x01;
    write_file(path, changed);
    expect_runtime_error([&] { read_protected(path); }, refusal_of(path));
    // Accepting a missing checksum does not excuse a wrong one.
    expect_runtime_error([&] { read_protected(path, true); }, refusal_of(path));
    expect_runtime_error([&] { read_in_one_pass(path); }, refusal_of(path));
  }
}

TEST(fingerprint_protected_file_test, reads_the_first_word_of_the_checksum_file_exactly) {
  const std::string right = fingerprint_of("data");
  std::string upper = right;
  // The cast to unsigned char keeps toupper defined for any char value.
  for (char& digit : upper) digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
  struct Case {
    const char* label;
    std::optional<std::string> checksum;  // nullopt: no checksum file
    bool missing_checksum_acceptable;
    bool loads;
  };
  // Leading white space is skipped and reading stops at the first white space after the word,
  // which must be exactly 32 lower-case digits; an empty checksum file counts as present, so it is
  // refused even when a missing one is accepted.
  const Case cases[] = {
      {"exactly the digits", right, false, true},
      {"line end after the digits", right + "\r\n", false, true},
      {"white space before the digits", "  \n\t" + right, false, true},
      {"a second word is not read", right + " noget andet", false, true},
      {"upper-case digits", upper, false, false},
      {"one digit short", right.substr(1), false, false},
      {"one digit too many", right + "0", false, false},
      {"empty checksum file", "", true, false},
      {"missing, refused", std::nullopt, false, false},
      {"missing, accepted", std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Temporary_folder folder;
    const auto path = folder / "indeks.csv";
    write_file(path, "data");
    if (c.checksum) write_file(checksum_path(path), *c.checksum);
    // validate_fingerprint reports the outcome as a bool instead of throwing.
    EXPECT_EQ(validate_fingerprint(c.missing_checksum_acceptable, path), c.loads);
    if (c.loads)
      EXPECT_EQ(read_protected(path, c.missing_checksum_acceptable), "data");
    else
      expect_runtime_error([&] { read_protected(path, c.missing_checksum_acceptable); }, refusal_of(path));
    // Read in one pass, a book file's checksum must exist.
    if (c.loads && c.checksum)
      EXPECT_EQ(read_in_one_pass(path), "data");
    else
      expect_runtime_error([&] { read_in_one_pass(path); }, refusal_of(path));
  }
}

TEST(fingerprint_protected_file_test, a_missing_data_file_is_refused) {
  const Temporary_folder folder;
  const auto path = folder / "kontoplan.csv";
  // The checksum of empty content beside no data file: an absent data file is refused, not read as
  // empty.
  write_file(checksum_path(path), fingerprint_of(""));
  expect_runtime_error([&] { read_protected(path, true); }, refusal_of(path));
  expect_runtime_error([&] { read_in_one_pass(path); }, refusal_of(path));
  fs::remove(checksum_path(path));
  // With neither file present, the failure is about opening the data file rather than the refusal.
  expect_runtime_error([&] { read_protected(path, true); }, "filen kunne ikke åbnes");
}

TEST(fingerprint_protected_file_test, one_pass_hands_over_every_block_and_holds_back_errors_until_the_checksum_is_tested) {
  const Temporary_folder folder;
  const auto path = folder / "posteringer.csv";
  std::string content;
  // Grown to at least 100000 bytes so that the one-pass read hands over several blocks.
  for (int i = 0; content.size() < 100'000; ++i) content += "linje " + std::to_string(i) + "\n";
  write_protected(path, content);
  std::vector<std::size_t> sizes;
  read_fingerprint_protected_file(path, [&](std::string_view block) { sizes.push_back(block.size()); });
  EXPECT_GT(sizes.size(), 3u);
  EXPECT_EQ(sizes.back(), 0u);
  EXPECT_EQ(read_in_one_pass(path), content);

  // An error of the content comes out once the file has proved sound, and no block follows it.
  int blocks_after_error = 0;
  bool failed = false;
  // Throws on the first block; any block handed over after it would raise the counter.
  const auto failing = [&](std::string_view) {
    if (failed) ++blocks_after_error;
    failed = true;
    throw std::runtime_error("linje 2: fejl");
  };
  // The callback's error is thrown only after the checksum over the whole file has been tested, so
  // the reader does not stop at the first block.
  expect_runtime_error([&] { read_fingerprint_protected_file(path, failing); }, "linje 2: fejl");
  EXPECT_EQ(blocks_after_error, 0);
  // A file changed behind its checksum is refused as such, whatever its content.
  write_file(path, content + "x");
  failed = false;
  // The data no longer matches, so the refusal replaces the callback's own error.
  expect_runtime_error([&] { read_fingerprint_protected_file(path, failing); }, refusal_of(path));
}

TEST(fingerprint_protected_file_test, why_a_file_was_let_through_or_refused_is_logged) {
  const Temporary_folder folder;
  const auto log = folder / "talvero.log";
  // Appends to a log in the test folder so that the logged reasons can be read back.
  logging::set_log_file(std::ios_base::out | std::ios_base::app, log);
  const auto unguarded = folder / "indstillinger.csv";
  write_file(unguarded, "data");
  const auto vanished = folder / "kontoplan.csv";
  write_file(checksum_path(vanished), fingerprint_of(""));

  // No checksum file and missing ones accepted: let through, yet logged at error level as a failed
  // open.
  EXPECT_TRUE(validate_fingerprint(true, unguarded));
  // A checksum file without its data file is refused, with a log record naming the data file.
  EXPECT_FALSE(validate_fingerprint(true, vanished));
  { logging::logging_control closes_the_log; }

  // Read after the logging_control in the scope above is destroyed.
  const std::string logged = read_file(log);
  const std::string expected_texts[] = {
      "validate_fingerprint: Failed to open \"" + checksum_path(unguarded).string() + "\"",
      "validate_fingerprint: no data file \"" + vanished.string() + "\"",
  };
  for (const std::string& text : expected_texts) {
    SCOPED_TRACE(text);
    // Finds the record ending in the text, then steps back to the previous terminator to test that
    // this record carries the error tag.
    const std::size_t end = logged.find("] " + text + "[$]\n");
    ASSERT_NE(end, std::string::npos) << logged;
    const std::size_t start = logged.rfind("[$]\n", end);
    EXPECT_NE(logged.substr(start, end - start).find("[error--]"), std::string::npos) << logged;
  }
}

TEST(fingerprint_protected_file_test, content_replaces_the_file_only_on_commit) {
  const Temporary_folder folder;
  const auto path = folder / "kontoplan.csv";
  write_protected(path, "gammel");
  {
    fingerprint_protected_ofile file(std::ios::binary | std::ios::trunc, path);
    // Even flushed, the new bytes stay out of the data file until commit, and dropping the stream
    // leaves no temporary file.
    file << "ny" << std::flush;
    EXPECT_EQ(read_protected(path), "gammel");
  }
  EXPECT_EQ(read_protected(path), "gammel");
  EXPECT_EQ(names_in(folder.path()), data_and_checksum);
}

TEST(fingerprint_protected_file_test, a_failed_write_leaves_the_old_pair) {
  struct Case {
    const char* label;
    const char* data_file;  // in the test folder, beside "kontoplan.csv" and its checksum
    bool opens;
    const char* reason;
  };
  // A folder in the data file's place still lets the stream open and fails at commit, keeping the
  // folder's content; a missing parent folder keeps it from opening at all.
  const Case cases[] = {
      {"folder where the data file should be", "mappe", true, "Der står en mappe med samme navn."},
      {"folder that does not exist", "findes-ikke/fil.csv", false, "Filen eller mappen findes ikke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Temporary_folder folder;
    write_protected(folder / "kontoplan.csv", "gammel");
    fs::create_directory(folder / "mappe");
    write_file(folder / "mappe" / "indhold", "bevares");
    const auto path = folder / c.data_file;
    {
      fingerprint_protected_ofile file(std::ios::binary | std::ios::trunc, path);
      EXPECT_EQ(file.is_open(), c.opens);
      file << "ny";
      // Even a stream that never opened reports its failure at commit, naming the path and the
      // reason.
      expect_runtime_error([&] { file.commit(); }, write_error_of(path, c.reason));
    }
    std::set<std::string> expected = data_and_checksum;
    expected.insert("mappe");
    EXPECT_EQ(names_in(folder.path()), expected);
    EXPECT_EQ(names_in(folder / "mappe"), std::set<std::string>{"indhold"});
    EXPECT_EQ(read_protected(folder / "kontoplan.csv"), "gammel");
  }
}

// The failure the action throws, text and reason; a test failure when it throws none.
struct Write_failure {
  std::string text;
  // The system error that the failure carries along with its text.
  std::error_code reason;
};

template <class Action>
Write_failure write_failure_of(Action&& action) {
  try {
    action();
  } catch (const platform::Durable_file::write_failed& error) {
    return {error.what(), error.reason()};
  }
  ADD_FAILURE() << "no write failure";
  // Empty text and a default error code, which match no expected failure.
  return {};
}

// What the disk said is what the user needs: the reason travels with the failure, whether the
// file could not be made, the disk filled while it was written, or the writer gave up on the
// broken stream in its own words.
TEST(fingerprint_protected_file_test, a_write_the_disk_refuses_keeps_the_reason) {
  // Larger than one block, so the stream must pass data to the disk before commit, where the
  // injected full disk fails it.
  const std::string more_than_a_block(100000, 'x');
  struct Case {
    const char* label;
    const char* data_file;  // in the test folder, beside "kontoplan.csv" and its checksum
    std::function<void(std::ostream&)> write;
    std::errc reason;
    const char* words;
  };
  const Case cases[] = {
      {"the disk is full", "kontoplan.csv", [](std::ostream& output) { output << "ny"; },
       std::errc::no_space_on_device, "Der er ikke mere plads på drevet."},
      {"the writer gives up when the stream fails under it", "kontoplan.csv",
       [&](std::ostream& output) {
         // The writer's own error is replaced by the write failure with the disk's reason, as the
         // expected text shows.
         output << more_than_a_block;
         if (!output) throw std::runtime_error("Fejl ved skrivning af kontoplan");
       },
       std::errc::no_space_on_device, "Der er ikke mere plads på drevet."},
      {"the folder is gone", "findes-ikke/fil.csv", [](std::ostream& output) { output << "ny"; },
       std::errc::no_such_file_or_directory, "Filen eller mappen findes ikke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Temporary_folder folder;
    write_protected(folder / "kontoplan.csv", "gammel");
    const auto path = folder / c.data_file;
    // Only files made directly in the test folder hit the full disk, so the missing-folder case
    // still meets the real "no such file" error.
    testing::Full_disk_calls full_disk([&](const fs::path& made) { return made.parent_path() == folder.path(); });
    // Installs the faulty file calls for this scope only.
    const platform::Scoped_file_calls in_place(full_disk);
    {
      fingerprint_protected_ofile file(std::ios::binary | std::ios::trunc, path);
      const Write_failure failure = write_failure_of([&] { file.write_and_commit(c.write); });
      EXPECT_EQ(failure.text, write_error_of(path, c.words));
      EXPECT_TRUE(failure.reason == c.reason) << failure.reason.message();
      // The stream keeps the reason after the failure has been thrown.
      EXPECT_TRUE(file.failure_reason() == c.reason) << file.failure_reason().message();
    }
    EXPECT_EQ(names_in(folder.path()), data_and_checksum);
    EXPECT_EQ(read_protected(folder / "kontoplan.csv"), "gammel");
  }
}

void set_file_size_limit(rlim_t bytes) {
  const rlimit limit{bytes, RLIM_INFINITY};
  // Only the soft limit changes; the hard limit stays unlimited so the limit can be raised again
  // after the failure.
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs in a forked child: writes beyond a small size limit fail with EFBIG instead of
// raising SIGXFSZ, as a full disk would fail them.
[[noreturn]] void write_beyond_size_limit(const fs::path& path, const std::string& content, rlim_t limit) {
  // Ignoring SIGXFSZ makes writes over the limit return EFBIG instead of killing the child.
  std::signal(SIGXFSZ, SIG_IGN);
  set_file_size_limit(limit);
  try {
    fingerprint_protected_ofile file(std::ios::binary | std::ios::trunc, path);
    file << content;
    file.commit();
  } catch (const std::runtime_error& error) {
    set_file_size_limit(RLIM_INFINITY);  // the death test's record of stderr is a file too
    std::fputs(error.what(), stderr);
    const auto* failure = dynamic_cast<const platform::Durable_file::write_failed*>(&error);
    const bool as_expected = error.what() == write_error_of(path, "Filen bliver større end drevet tillader.") &&
                             failure &&
                             failure->reason() == std::errc::file_too_large;
    // Exit code 0 only for the expected text and errno, 2 for another failure, 3 when nothing
    // failed; _Exit skips atexit handlers and static destructors in the child.
    std::_Exit(as_expected ? 0 : 2);
  }
  std::_Exit(3);
}

TEST(fingerprint_protected_file_death_test, a_write_cut_off_half_way_leaves_the_old_pair) {
  const Temporary_folder folder;
  const auto path = folder / "kontoplan.csv";
  write_protected(path, "gammel");
  // 100000 bytes against a 4096-byte limit cuts the data file off part-way.
  EXPECT_EXIT(write_beyond_size_limit(path, std::string(100000, 'x'), 4096), ::testing::ExitedWithCode(0),
              "Fejl ved skrivning af filen");
  EXPECT_EQ(read_protected(path), "gammel");
  EXPECT_EQ(names_in(folder.path()), data_and_checksum);
}

TEST(fingerprint_protected_file_death_test, a_failed_write_after_an_interrupted_one_keeps_its_content) {
  const Temporary_folder folder;
  const auto path = folder / "kontoplan.csv";
  // Cut off between its renames: the new data is vouched for only by the pending checksum.
  write_file(path, "ny");
  write_file(checksum_path(path), fingerprint_of("gammel"));
  // The state of a write cut off between its renames: new data, old checksum, and a pending
  // checksum vouching for "ny".
  write_file(pending_checksum_path(path), fingerprint_of("ny"));
  // The small data file fits under the limit; its 32-digit checksum does not.
  EXPECT_EXIT(write_beyond_size_limit(path, "tredje", 16), ::testing::ExitedWithCode(0),
              "Fejl ved skrivning af filen");
  // The failed third write must not drop the pending checksum that still vouches for "ny".
  EXPECT_EQ(read_protected(path), "ny");
}

TEST(fingerprint_protected_file_death_test, misuse_of_the_output_stream_ends_the_program) {
  const Temporary_folder folder;
  const auto path = folder / "kontoplan.csv";
  // Append mode breaks the precondition; the parentheses are escaped because the expected text is
  // matched as a regular expression.
  EXPECT_EXIT(fingerprint_protected_ofile(std::ios::binary | std::ios::app, path), ::testing::ExitedWithCode(1),
              "indgangsbetingelse ikke opfyldt:\n\\(mode & std::ios_base::app\\) == 0");
  EXPECT_EXIT(
      {
        fingerprint_protected_ofile file(std::ios::binary, path);
        file.commit();
        file.commit();
      },
      ::testing::ExitedWithCode(1), "indgangsbetingelse ikke opfyldt:\n!committed_");
}

// A write puts the data file in place before its checksum; these are the states a crash
// can leave behind, built by hand.
TEST(fingerprint_protected_file_test, every_state_of_an_interrupted_write_loads) {
  const std::string old_print = fingerprint_of("gammel");
  const std::string new_print = fingerprint_of("ny");
  struct Case {
    const char* label;
    const char* data;
    std::optional<std::string> checksum;
    std::optional<std::string> pending;
    std::optional<std::string> loaded;  // nullopt: refused
  };
  // Old data matches the old checksum; new data matches the pending one, with or without an old
  // checksum beside it; data matching neither is refused.
  const Case cases[] = {
      {"before the data file was replaced", "gammel", old_print, new_print, "gammel"},
      {"between the two renames", "ny", old_print, new_print, "ny"},
      {"between the renames of a first write", "ny", std::nullopt, new_print, "ny"},
      {"changed outside the program meanwhile", "fremmed", old_print, new_print, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Temporary_folder folder;
    const auto path = folder / "kontoplan.csv";
    write_file(path, c.data);
    if (c.checksum) write_file(checksum_path(path), *c.checksum);
    if (c.pending) write_file(pending_checksum_path(path), *c.pending);
    if (c.loaded) {
      EXPECT_EQ(read_protected(path), *c.loaded);
      EXPECT_EQ(read_in_one_pass(path), *c.loaded);
    } else {
      expect_runtime_error([&] { read_protected(path); }, refusal_of(path));
      expect_runtime_error([&] { read_in_one_pass(path); }, refusal_of(path));
    }

    // The next write finishes or drops what the interrupted one left.
    write_protected(path, "tredje");
    EXPECT_EQ(read_protected(path), "tredje");
    EXPECT_EQ(names_in(folder.path()), data_and_checksum);
  }
}

// The checksum goes in place last. Once the data file has been replaced, the new content is
// what loads, vouched for by the pending checksum; a failure to put the checksum in place is
// still reported, since the disk may not keep what it was told, but the pending checksum
// stays and keeps vouching for the content.
TEST(fingerprint_protected_file_test, the_checksum_goes_in_place_last_and_a_failure_there_keeps_the_new_content) {
  const Temporary_folder folder;
  const auto path = folder / "kontoplan.csv";
  write_protected(path, "gammel");
  // A folder where the checksum file should be makes the last rename fail.
  fs::remove(checksum_path(path));
  fs::create_directory(checksum_path(path));
  // A non-empty folder cannot be replaced by a rename, so placing the checksum fails while the
  // data file is already new.
  write_file(checksum_path(path) / "blokerer", "");
  {
    fingerprint_protected_ofile file(std::ios::binary | std::ios::trunc, path);
    file << "ny";
    expect_error<platform::Durable_file::write_failed>([&] { file.commit(); },
                                                       write_error_of(path, "Der står en mappe med samme navn."));
  }
  // The pending checksum stays with the new fingerprint after the failure.
  EXPECT_EQ(read_file(pending_checksum_path(path)), fingerprint_of("ny"));
  EXPECT_EQ(read_protected(path), "ny");
}

// A data file or a checksum file that its user may not read may well be intact: it is named
// with the reason for reading it, not refused as changed, by every way of reading the file.
TEST(fingerprint_protected_file_test, a_file_that_cannot_be_read_is_told_with_its_reason_not_as_changed) {
  const Temporary_folder folder;
  const auto path = folder / "stamdata.csv";
  write_file(path, "data");
  write_file(checksum_path(path), fingerprint_of("data"));
  const testing::Without_file_privileges user;
  // The test is skipped when read access cannot actually be withdrawn.
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  const std::string no_access = "\nDer er ikke adgang til at læse filen eller mappen.";
  struct Case {
    const char* what;
    fs::path closed;
  };
  const Case cases[] = {
      {"the data file", path},
      {"its checksum file", checksum_path(path)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Withdraws read access from one file for this scope; the last check shows that reading works
    // again once access is back.
    const testing::Closed_path closed(c.closed);
    const std::string expected = "Kunne ikke åbne filen \"" + c.closed.string() + "\"" + no_access;
    // Whether the data file or its checksum file is closed, the error names that file with its
    // reason, not the refusal.
    expect_runtime_error([&] { fingerprint_protected_ifile file(std::ios::binary, false, path); }, expected);
    expect_runtime_error([&] { read_fingerprint_protected_file(path, [](std::string_view) {}); }, expected);
    // validate_fingerprint does not throw here; it refuses even when missing checksums are
    // accepted.
    EXPECT_FALSE(validate_fingerprint(true, path));
  }
  EXPECT_EQ(read_protected(path), "data");
}

TEST(fingerprint_protected_file_test, write_fingerprint_protects_a_file_written_otherwise) {
  const Temporary_folder folder;
  const auto path = folder / "kopi.csv";
  write_file(path, "kopieret");
  // Computes the checksum from a data file written without the protected stream and writes it
  // beside the file.
  write_fingerprint(path);
  EXPECT_EQ(read_file(checksum_path(path)), fingerprint_of("kopieret"));
  EXPECT_EQ(read_protected(path), "kopieret");

  const auto missing = folder / "mangler.csv";
  expect_runtime_error([&] { write_fingerprint(missing); },
                       "Kunne ikke åbne filen \"" + missing.string() + "\"\nFilen eller mappen findes ikke.");
  // A failed open leaves no checksum file behind.
  EXPECT_FALSE(fs::exists(checksum_path(missing)));

  fs::create_directory(folder / "undermappe");
  const auto no_folder = folder / "undermappe" / "findes-ikke" / "fil.csv";
  // For a data file in a missing folder, the expected error names the checksum file's path rather
  // than the data file's.
  expect_runtime_error([&] { write_fingerprint(no_folder); },
                       "Kunne ikke åbne filen \"" + checksum_path(no_folder).string() +
                           "\"\nFilen eller mappen findes ikke.");
}

}  // namespace
}  // namespace valnor
