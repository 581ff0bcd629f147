#include "core/file_type.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <stdexcept>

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

TEST(file_type_test, a_file_that_cannot_be_read_gives_a_danish_error) {
  Temporary_folder folder;
  std::filesystem::create_directory(folder / "mappe.pdf");
  struct Case {
    std::filesystem::path path;
    std::string message;
  };
  const Case cases[] = {
      {folder / "mangler.pdf", "Filen \"" + (folder / "mangler.pdf").string() + "\" kunne ikke åbnes til læsning"},
      // a folder opens, but reading it fails
      {folder / "mappe.pdf", "Fejl ved læsning af filen \"" + (folder / "mappe.pdf").string() + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    expect_runtime_error([&] { detect_file_type(c.path); }, c.message);
  }
}

}  // namespace
}  // namespace valnor
