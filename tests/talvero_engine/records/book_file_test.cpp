#include "talvero_engine/records/book_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/fingerprint_protected_file.h"
#include "support/expect_error.h"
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
  EXPECT_EQ(testing::read_file(checksum_path(path)), compute_fingerprint(path));
  EXPECT_EQ(read_back(path), "\"a\";\"b\"\n\"æ\";\n");
}

TEST(book_file_test, a_failed_write_keeps_the_previous_file_and_names_role_and_path) {
  const testing::Temporary_folder folder;
  const auto path = folder / "data.csv";
  write_text(path, "gammel\n");
  const std::string prefix = "Fejl ved skrivning af prøvedata til filen \"" + path.string() + "\": ";

  EXPECT_EQ(message_of<std::runtime_error>([&] {
              write_book_file(path, "prøvedata", [](std::ostream& output) {
                output << "halvt skrevet";
                throw std::runtime_error("Skrivefejl");
              });
            }),
            prefix + "Skrivefejl");
  // A stream that failed without the writer noticing is caught when the file is put in place.
  EXPECT_EQ(message_of<std::runtime_error>([&] {
              write_book_file(path, "prøvedata", [](std::ostream& output) {
                output << "halvt skrevet";
                output.setstate(std::ios_base::badbit);
              });
            }),
            prefix + "Fejl ved skrivning af filen \"" + path.string() + "\"");
  EXPECT_EQ(read_back(path), "gammel\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);  // no temporary left

  const auto missing = folder / "mangler" / "data.csv";
  EXPECT_EQ(message_of<std::runtime_error>([&] { write_text(missing, "x"); }),
            "Fejl ved skrivning af prøvedata til filen \"" + missing.string() + "\": filen kunne ikke oprettes");
}

TEST(book_file_test, refuses_a_file_that_does_not_match_its_checksum) {
  const testing::Temporary_folder folder;
  const auto path = folder / "data.csv";
  const std::string prefix = "Fejl ved læsning af fil med prøvedata, \"" + path.string() + "\":\n";
  const std::string mismatch = prefix + "Konsistenscheck fejlede for filen \"" + path.string() + "\"";

  write_text(path, "rigtig\n");
  testing::write_file(path, "ændret udenfor programmet\n");
  EXPECT_EQ(message_of<std::runtime_error>([&] { read_back(path); }), mismatch);

  // Without a checksum file there is nothing to vouch for the data.
  std::filesystem::remove(checksum_path(path));
  EXPECT_EQ(message_of<std::runtime_error>([&] { read_back(path); }), mismatch);
}

}  // namespace
}  // namespace valnor
