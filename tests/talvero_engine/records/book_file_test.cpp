/*
 * Checks write_book_file and read_book_file, which write a book file through a callback together
 * with a checksum file and read it back only when the checksum matches. The helpers pass a fixed
 * role text that the error messages name, and read_back collects the whole stream. The write test
 * puts fake file calls in force that can report a full disk, and it makes the writer throw or
 * break its stream. It checks each message and that the old file survives with no temporary file
 * left.
 */
#include "talvero_engine/records/book_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/fingerprint_protected_file.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

using testing::message_of;

std::string read_back(const std::filesystem::path& path) {
  std::string text;
  read_book_file(path, "prøvedata",
                 [&](std::istream& input) { text.assign(std::istreambuf_iterator<char>(input), {}); });
  return text;
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  write_book_file(path, "prøvedata", [&](std::ostream& output) { output << text; });
}

TEST(book_file_test, writes_the_file_with_its_checksum_and_reads_it_back) {
  const testing::Temporary_folder folder;
  const auto path = folder / "data.csv";
  write_text(path, "\"a\";\"b\"\n\"æ\";\n");
  EXPECT_EQ(testing::read_file(path), "\"a\";\"b\"\n\"æ\";\n");
  // The checksum file, found through checksum_path, holds compute_fingerprint of the data.
  EXPECT_EQ(testing::read_file(checksum_path(path)), compute_fingerprint(path));
  EXPECT_EQ(read_back(path), "\"a\";\"b\"\n\"æ\";\n");
}

// The file is named once, with its role; what went wrong follows: the disk's reason in Danish
// on a line of its own, or the writer's own error.
TEST(book_file_test, a_failed_write_keeps_the_previous_file_and_names_role_path_and_reason) {
  const testing::Temporary_folder folder;
  const auto path = folder / "data.csv";
  const auto missing = folder / "mangler" / "data.csv";
  const std::string named = "Fejl ved skrivning af prøvedata til filen \"" + path.string() + "\"";
  // This content must stay in place after every failed write below.
  write_text(path, "gammel\n");
  struct Case {
    const char* what;
    std::filesystem::path path;
    std::function<void(std::ostream&)> write;
    bool full_disk;
    std::string message;
  };
  const Case cases[] = {
      {"the writer's own error", path,
       [](std::ostream& output) {
         output << "halvt skrevet";
         // The writer's exception text follows the named file after a colon.
         throw std::runtime_error("Skrivefejl");
       },
       false, named + ": Skrivefejl"},
      // Caught when the file is put in place; there is no reason from the system to give.
      {"a stream that failed without the writer noticing", path,
       [](std::ostream& output) {
         output << "halvt skrevet";
         // The stream breaks without an exception, so the message is just the named file, with no
         // reason added.
         output.setstate(std::ios_base::badbit);
       },
       false, named},
      {"a full disk", path, [](std::ostream& output) { output << "ny"; }, true,
       named + "\nDer er ikke mere plads på drevet."},
      {"a full disk that the writer notices first", path,
       [](std::ostream& output) {
         // The writer notices the failed stream and throws, yet the message gives the disk's
         // reason, not the writer's text.
         output << std::string(100000, 'x');
         if (!output) throw std::runtime_error("Skrivefejl");
       },
       true, named + "\nDer er ikke mere plads på drevet."},
      {"a folder that is gone", missing, [](std::ostream& output) { output << "x"; }, false,
       "Fejl ved skrivning af prøvedata til filen \"" + missing.string() +
           "\": filen kunne ikke oprettes\nFilen eller mappen findes ikke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake ignores the path and reports a full disk only when the case asks; Scoped_file_calls
    // keeps it in force for this iteration.
    testing::Full_disk_calls full_disk([&](const std::filesystem::path&) { return c.full_disk; });
    const platform::Scoped_file_calls in_place(full_disk);
    EXPECT_EQ(message_of<std::runtime_error>([&] { write_book_file(c.path, "prøvedata", c.write); }), c.message);
  }
  EXPECT_EQ(read_back(path), "gammel\n");
  // Only data.csv and its checksum file remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);  // no temporary left
}

TEST(book_file_test, refuses_a_file_that_does_not_match_its_checksum) {
  const testing::Temporary_folder folder;
  const auto path = folder / "data.csv";
  const std::string prefix = "Fejl ved læsning af fil med prøvedata, \"" + path.string() + "\":\n";
  const std::string mismatch = prefix + "Konsistenscheck fejlede for filen \"" + path.string() + "\"";

  write_text(path, "rigtig\n");
  // The data changes behind the checksum, which stays as written.
  testing::write_file(path, "ændret udenfor programmet\n");
  EXPECT_EQ(message_of<std::runtime_error>([&] { read_back(path); }), mismatch);

  // Without a checksum file there is nothing to vouch for the data.
  std::filesystem::remove(checksum_path(path));
  EXPECT_EQ(message_of<std::runtime_error>([&] { read_back(path); }), mismatch);
}

}  // namespace
}  // namespace valnor
