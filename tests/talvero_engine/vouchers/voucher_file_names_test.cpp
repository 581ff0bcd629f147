#include "talvero_engine/vouchers/voucher_file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/voucher_fixtures.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::expect_runtime_error;
using testing::number;
using testing::Temporary_folder;
using testing::write_file;

std::string repeated(std::string_view unit, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += unit;
  return result;
}

TEST(voucher_file_names_test, safe_names_keep_only_file_name_characters) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"***", ""},                                                  // nothing usable left
      {"Faktura 12 (kopi)", "Faktura 12 (kopi)"},                   // blanks and brackets stay
      {"a/b\\c:d*e?f\"g<h>i|j^k~l", "abcdefghijkl"},                 // separators and reserved characters go
      {"!#$%&'()+,-.;=@[]_`{}", "!#$%&'()+,-.;=@[]_`{}"},           // the allowed punctuation
      {"\t Ærø Å \t", "Ærø Å"},                                    // Danish letters kept, ends trimmed
      {"a\x01\x1F\x7F" "b", "ab"},                                  // control bytes and DEL dropped
      {"kvit\xFFtering", "kvit\xEF\xBF\xBDtering"},                 // a broken byte becomes U+FFFD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(make_safe_file_name(c.text), c.expected);
  }
}

TEST(voucher_file_names_test, a_name_component_never_leaves_its_folder) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"../x.pdf", "x.pdf"},                                  // a parent step is cut off
      {"/etc/passwd", "passwd"},                              // an absolute path keeps its last part
      {"a\\..\\b", "b"},                                      // Windows separators split too
      {"C:\\Users\\Ida\\Bilag\\faktura.pdf", "faktura.pdf"},  // a name written on Windows
      {"..", ""},                                             // only a parent step: nothing
      {"bilag/.", ""},                                        // only the folder itself: nothing
      {"x/", ""},                                             // a folder without a name
      {"a\tb\x07.pdf", "ab.pdf"},                             // control characters dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(safe_file_name_component(c.text), c.expected);
  }
}

TEST(voucher_file_names_test, accepts_the_five_types_by_content_only) {
  Temporary_folder folder;
  struct Case {
    std::string file_name;
    std::string bytes;
    std::string expected_name;
  };
  const Case cases[] = {
      {"scan.jpeg", testing::pdf_bytes, "scan.pdf"},               // the content decides, not the extension
      {"kvittering.JPG", testing::jpeg_bytes, "kvittering.jpg"},  // the type's own lower-case extension
      {"side.tif", testing::tiff_bytes, "side.tiff"},
      {"bilag.pdf", testing::png_bytes, "bilag.png"},
      {"foto", testing::webp_bytes, "foto.webp"},                  // no extension at all
      {"***.pdf", testing::pdf_bytes, ".pdf"},                     // the stem cleaned away entirely
      {"a.b.c", testing::pdf_bytes, "a.b.pdf"},                    // only the last extension gives way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_name);
    write_file(folder / c.file_name, c.bytes);
    const Normalized_filename result = check_and_build_normalized_filename(folder / c.file_name);
    EXPECT_EQ(result.name, fs::path(c.expected_name));
    EXPECT_FALSE(result.truncated);
  }
}

TEST(voucher_file_names_test, refuses_other_types_naming_the_file) {
  Temporary_folder folder;
  write_file(folder / "notat.pdf", testing::text_bytes);
  const std::string expected =
      "Filen " + (folder / "notat.pdf").string() + " er ikke af typen pdf, tiff, jpg, png eller webp";
  expect_runtime_error([&] { check_voucher_file_type(folder / "notat.pdf"); }, expected);
  expect_runtime_error([&] { check_and_build_normalized_filename(folder / "notat.pdf"); }, expected);
}

TEST(voucher_file_names_test, cuts_long_stems_at_whole_characters) {
  Temporary_folder folder;
  struct Case {
    std::string stem;
    std::string expected_stem;
    bool truncated;
  };
  const Case cases[] = {
      {repeated("a", 70), repeated("a", 66), true},           // 70 bytes cut to 66
      {repeated("a", 66), repeated("a", 66), false},          // exactly at the limit
      {repeated("æ", 33), repeated("æ", 33), false},          // 66 bytes of two-byte characters
      {repeated("æ", 34), repeated("æ", 33), true},           // one more, never split in half
      {repeated("\xC3", 30), repeated("\xEF\xBF\xBD", 22), true},  // broken bytes repaired before the cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    const fs::path file = folder / (c.stem + ".pdf");
    write_file(file, testing::pdf_bytes);
    const Normalized_filename result = check_and_build_normalized_filename(file);
    EXPECT_EQ(result.name.string(), c.expected_stem + ".pdf");
    EXPECT_EQ(result.truncated, c.truncated);
    fs::remove(file);
  }
}

TEST(voucher_file_names_test, decorates_with_number_sequence_and_name) {
  struct Case {
    Transaction_or_invoice_number number;
    std::string original;
    int sequence;
    std::string expected;
  };
  const Case cases[] = {
      {number("12"), "faktura.pdf", 1, "bilag 0012-1 faktura.pdf"},
      {number("123456"), "faktura.pdf", 1, "bilag 123456-1 faktura.pdf"},    // a long number is never cut
      {number("F7"), "faktura.pdf", 1, "bilag 00F7-1 faktura.pdf"},          // invoice numbers padded too
      {number("12"), "faktura.pdf", 10, "bilag 0012-10 faktura.pdf"},
      {number("12"), "/tmp/ind/faktura.pdf", 2, "bilag 0012-2 faktura.pdf"},  // only the file name part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(decorated_voucher_file_name(c.number, c.original, c.sequence), fs::path(c.expected));
  }
}

TEST(voucher_file_names_test, strips_the_decoration_and_extension) {
  struct Case {
    std::string filename;
    std::string expected;
  };
  const Case cases[] = {
      {"bilag 0012-1 faktura.pdf", "faktura"},
      {"bilag 12345-2 min faktura.pdf", "min faktura"},  // the rest of a longer number is skipped
      {"bilag 0012-1 a.b.pdf", "a.b"},                   // only the last extension goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filename);
    EXPECT_EQ(nondecorated_voucher_file_name(Voucher_record{number("12"), c.filename, ""}), c.expected);
  }
}

TEST(voucher_file_names_death_test, undecorated_name_without_extension_is_an_internal_error) {
  EXPECT_EXIT(nondecorated_voucher_file_name(Voucher_record{number("12"), "bilag 0012-1 faktura", ""}),
              ::testing::ExitedWithCode(1), "dot_pos != std::string::npos");
}

TEST(voucher_file_names_test, length_limits_leave_room_for_the_largest_decoration) {
  EXPECT_EQ(max_voucher_filename_bytes(), 89);
  EXPECT_EQ(max_undecorated_voucher_filename_bytes(), 66);
  EXPECT_EQ(max_transaction_or_invoice_number().to_text(), "99999999");
  EXPECT_TRUE(is_safe_voucher_file_name(repeated("x", 89)));
  EXPECT_FALSE(is_safe_voucher_file_name(repeated("x", 90)));

  EXPECT_FALSE(filename_too_long("x.pdf"));
  EXPECT_FALSE(filename_too_long(repeated("x", 67) + ".pdf"));  // 71 bytes
  EXPECT_TRUE(filename_too_long(repeated("x", 68) + ".pdf"));   // 72 bytes
  EXPECT_FALSE(filename_too_long("/a/very/long/folder/" + repeated("x", 67) + ".pdf"));  // the folder does not count
}

TEST(voucher_file_names_test, no_clobber_finds_the_first_free_name) {
  Temporary_folder folder;
  EXPECT_EQ(filename_no_clobber(folder / "faktura.pdf"), folder / "faktura.pdf");
  write_file(folder / "faktura.pdf", "1");
  EXPECT_EQ(filename_no_clobber(folder / "faktura.pdf"), folder / "faktura(1).pdf");
  write_file(folder / "faktura(1).pdf", "2");
  EXPECT_EQ(filename_no_clobber(folder / "faktura.pdf"), folder / "faktura(2).pdf");

  write_file(folder / "faktura.2024.pdf", "3");
  EXPECT_EQ(filename_no_clobber(folder / "faktura.2024.pdf"), folder / "faktura.2024(1).pdf");
  write_file(folder / "noter", "4");
  EXPECT_EQ(filename_no_clobber(folder / "noter"), folder / "noter(1)");

  // A dangling link would let a copy write wherever it points.
  fs::create_symlink(folder / "findes-ikke", folder / "link.pdf");
  EXPECT_EQ(filename_no_clobber(folder / "link.pdf"), folder / "link(1).pdf");
}

// A name read from a voucher list becomes a file outside the book only as one usable name.
TEST(voucher_file_names_test, names_from_a_list_stay_inside_the_folder_they_are_copied_to) {
  const fs::path folder = "/ud";
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"bilag 0012-1 faktura.pdf", true},  // a posted file's stored name
      {"kvittering(1).pdf", true},
      {"", false},                         // no name at all
      {".", false},                        // the folder itself
      {"..", false},                       // its parent
      {"../x.pdf", false},                 // a path, not a name
      {"a/b.pdf", false},
      {"a\\b.pdf", false},                // a path written on Windows
      {"/etc/passwd", false},
      {"c:x.pdf", false},                  // a character a voucher name may not have
      {" x.pdf", false},                   // blanks around it, which no list keeps
      {"s\xF8ster.pdf", false},            // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.accepted) {
      EXPECT_EQ(voucher_file_in_folder(folder, c.name), folder / c.name);
    } else {
      const std::string shown = c.name == "s\xF8ster.pdf" ? "s\xEF\xBF\xBDster.pdf" : c.name;
      expect_runtime_error([&] { voucher_file_in_folder(folder, c.name); },
                           "Bilagsfilen \"" + shown + "\" har et navn, der ikke kan bruges som filnavn");
    }
  }
}

TEST(voucher_file_names_test, extension_text_treats_a_leading_dot_as_extension) {
  EXPECT_EQ(extension_text("faktura.pdf"), ".pdf");
  EXPECT_EQ(extension_text(".pdf"), ".pdf");
  EXPECT_EQ(extension_text("noter"), "");
  EXPECT_EQ(with_extension("kvittering.txt", ".pdf"), "kvittering.pdf");
  EXPECT_EQ(with_extension("kvittering", ".pdf"), "kvittering.pdf");
  EXPECT_EQ(with_extension("a.b", ".pdf"), "a.pdf");
}

}  // namespace
}  // namespace valnor
