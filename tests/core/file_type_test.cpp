#include "core/file_type.h"

#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace valnor {
namespace {

using testing::expect_runtime_error;
using testing::Temporary_folder;
using testing::write_file;

using namespace std::string_literals;

std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

TEST(file_type_test, detects_the_type_from_the_first_bytes_only) {
  const std::string png = bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
  struct Case {
    const char* name;
    std::string content;
    File_type type;
  };
  const Case cases[] = {
      {"empty.pdf", "", {}},                                             // empty: no type
      {"kort.pdf", "%PDF", {}},                                          // one byte short of a PDF
      {"a.pdf", "%PDF-", {1, "pdf"}},                                    // the shortest PDF
      {"kvittering.pdf", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n", {1, "pdf"}},
      {"kort.jpg", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J'}), {}},   // seven bytes: too short
      {"a.jpg", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F'}), {2, "jpg"}},
      {"mm.tif", bytes({'M', 'M', 0, 0x2A, 0, 0, 0, 8}), {3, "tiff"}},    // big-endian
      {"ii.tif", bytes({'I', 'I', 0x2A, 0, 8, 0, 0, 0}), {3, "tiff"}},    // little-endian
      {"blandet.tif", bytes({'M', 'M', 0x2A, 0, 0, 0, 0, 8}), {}},        // "MM" with the other order's bytes
      {"kort.tif", bytes({'I', 'I', 0x2A}), {}},                          // too short, also with zeros after it
      {"x.pdf", png, {4, "png"}},                                         // the name says nothing
      {"kort.png", png.substr(0, 7), {}},
      {"a.webp", "RIFF\x24\x00\x00\x00WEBPVP8 \x10\x00\x00\x00"s, {5, "webp"}},
      {"kort.webp", "RIFF\x24\x00\x00\x00WEBPVP8 \x10\x00\x00"s, {}},      // 19 bytes
      {"lyd.wav", "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00"s, {}},    // RIFF, but no WebP
      {"tekst.txt", "Kvittering for kaffe", {}},
  };
  Temporary_folder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(folder / c.name, c.content);
    const File_type type = detect_file_type(folder / c.name);
    EXPECT_EQ(type.code, c.type.code);
    EXPECT_EQ(type.extension, c.type.extension);
  }
}

TEST(file_type_test, a_large_file_is_judged_by_its_start) {
  Temporary_folder folder;
  write_file(folder / "stor.pdf", "%PDF-1.4\n" + std::string(1 << 20, 'x'));
  EXPECT_EQ(detect_file_type(folder / "stor.pdf"), (File_type{1, "pdf"}));
}

// A voucher or an invoice's own file chosen by the user: each refusal names the file and tells
// why, and a named pipe is refused at once instead of waiting for a writer for ever.
TEST(file_type_test, a_file_that_cannot_be_read_gives_a_danish_error_with_its_reason) {
  Temporary_folder folder;
  std::filesystem::create_directory(folder / "mappe.pdf");
  ASSERT_EQ(::mkfifo((folder / "kanal.pdf").c_str(), 0600), 0);
  write_file(folder / "lukket.pdf", "%PDF-1.4");
  const testing::Without_file_privileges user;
  const testing::Closed_path closed(folder / "lukket.pdf");
  const auto refused = [&](const char* name, const std::string& reason) {
    return "Filen \"" + (folder / name).string() + "\" kunne ikke åbnes til læsning\n" + reason;
  };
  struct Case {
    std::filesystem::path path;
    std::string message;
  };
  std::vector<Case> cases = {
      {folder / "mangler.pdf", refused("mangler.pdf", "Filen eller mappen findes ikke.")},
      {folder / "mappe.pdf", refused("mappe.pdf", "Det er en mappe, ikke en fil.")},
      {folder / "kanal.pdf",
       refused("kanal.pdf", "Det er ikke en almindelig fil, men fx en navngiven kanal eller en enhed.")},
  };
  if (user.in_force())
    cases.push_back({folder / "lukket.pdf", refused("lukket.pdf", "Der er ikke adgang til at læse filen eller mappen.")});
  else
    std::cout << "not tried, a file without read access: " << user.why_not() << "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    expect_runtime_error([&] { detect_file_type(c.path); }, c.message);
  }
}

}  // namespace
}  // namespace valnor
