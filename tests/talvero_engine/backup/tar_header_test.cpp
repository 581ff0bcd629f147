/*
 * Checks the ustar header code byte by byte: the fields ustar_file_header writes at their fixed
 * offsets, which checksum and size fields checksum_ok and stored_size accept, how field_text
 * bounds a field, and which names and sizes are refused. Headers are 512-byte Blocks, often a
 * zeroed Block with one field written by with_field, so every byte a case does not set is NUL.
 */
#include "talvero_engine/backup/tar_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "support/temporary_folder.h"

namespace valnor::tar {
namespace {

namespace fs = std::filesystem;
using testing::Temporary_folder;

// Passes only if the action throws std::runtime_error whose what() equals text; returning normally
// is a failure, and any other exception type is not caught here.
template <class Action>
void expect_runtime_error(Action action, const std::string& text) {
  try {
    action();
    ADD_FAILURE() << "nothing thrown, expected: " << text;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), text);
  }
}

// The raw bytes of a header field, offsets as the ustar layout gives them.
std::string bytes_at(const Block& header, std::size_t offset, std::size_t length) {
  return std::string(header.data() + offset, length);
}

// The block starts all zero and the bytes go in without a terminator, so a field can fill its
// whole width.
Block with_field(std::size_t offset, std::string_view bytes) {
  Block header{};
  bytes.copy(header.data() + offset, bytes.size());
  return header;
}

TEST(tar_header_test, writes_every_field_of_a_file_and_a_folder_header) {
  Temporary_folder base;
  struct Case {
    const char* entry;
    bool is_folder;
    std::uint64_t size;
    std::string name;   // 100 bytes
    std::string mode;   // 8 bytes
    std::string size_field;
    char type;
  };
  // The file name is 16 bytes in UTF-8 (æ, ø and å take two each), hence 84 NULs of padding; 513
  // is 1001 in octal; a folder gets a trailing slash and type '5'.
  const Case cases[] = {
      {"bilag/æøå.pdf", false, 513, "bilag/æøå.pdf" + std::string(100 - 16, '\0'), std::string("0100777\0", 8),
       std::string("00000001001\0", 12), '0'},
      {"bilag", true, 0, "bilag/" + std::string(94, '\0'), std::string("0040777\0", 8), std::string("00000000000\0", 12),
       '5'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const Block header = ustar_file_header(base / c.entry, base.path(), c.is_folder, c.size);
    EXPECT_EQ(bytes_at(header, 0, 100), c.name);
    // The mode carries the file-type bits along with 0777: 0100777 for a file, 0040777 for a
    // folder.
    EXPECT_EQ(bytes_at(header, 100, 8), c.mode);
    EXPECT_EQ(bytes_at(header, 108, 16), std::string(16, '\0'));  // uid, gid
    EXPECT_EQ(bytes_at(header, 124, 12), c.size_field);
    EXPECT_EQ(bytes_at(header, 136, 12), std::string(12, '\0'));  // mtime
    EXPECT_EQ(header[156], c.type);
    EXPECT_EQ(bytes_at(header, 157, 100), std::string(100, '\0'));  // linkname
    EXPECT_EQ(bytes_at(header, 257, 8), std::string("ustar\0" "00", 8));
    EXPECT_EQ(bytes_at(header, 265, 247), std::string(247, '\0'));  // names, devices, prefix

    unsigned sum = 0;
    // The unsigned sum of all 512 bytes with the eight checksum bytes counted as spaces (32), then
    // written as seven octal digits and a NUL.
    for (std::size_t i = 0; i < header.size(); ++i) sum += (i >= 148 && i < 156) ? 32u : static_cast<unsigned char>(header[i]);
    char expected[9];
    std::snprintf(expected, sizeof expected, "%07o", sum);
    EXPECT_EQ(bytes_at(header, 148, 8), std::string(expected, 7) + '\0');
  }
}

TEST(tar_header_test, checksum_field_is_read_as_tar_writers_write_it) {
  Block header = with_field(0, "a.txt");
  // The checksum field is still zero here; since the differently written fields below must all
  // match this one sum, checksum_ok has to leave the field's own bytes out of the sum.
  const std::uint32_t sum = header_checksum(header);
  char digits[16];
  struct Case {
    const char* what;
    std::string field;  // 8 bytes
    bool ok;
  };
  std::snprintf(digits, sizeof digits, "%07o", sum);
  const std::string seven(digits);
  std::snprintf(digits, sizeof digits, "%06o", sum);
  const std::string six(digits);
  std::snprintf(digits, sizeof digits, "%6o", sum);
  const std::string spaced(digits);
  std::snprintf(digits, sizeof digits, "%07o", sum + 1);
  const std::string one_more(digits);
  // Seven digits, or six with a NUL and a space, with or without leading spaces, pass; a wrong
  // number, a non-octal digit, an all-NUL field or a digit after the NUL fail.
  const Case cases[] = {
      {"seven digits and NUL", seven + '\0', true},
      {"six digits, NUL, space (GNU tar)", six + '\0' + ' ', true},
      {"leading spaces", spaced + '\0' + ' ', true},
      {"one too many", one_more + '\0', false},
      {"not octal", "00x0000" + std::string(1, '\0'), false},
      {"empty", std::string(8, '\0'), false},
      {"digit after the terminator", seven.substr(0, 6) + '\0' + '1', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy(c.field.begin(), c.field.end(), header.begin() + 148);
    EXPECT_EQ(checksum_ok(header), c.ok);
  }

  set_checksum(header);
  EXPECT_TRUE(checksum_ok(header));
  header[0] = 'b';
  EXPECT_FALSE(checksum_ok(header));
}

TEST(tar_header_test, size_field_refuses_what_is_no_size) {
  struct Case {
    const char* what;
    std::string field;  // 12 bytes
    std::optional<std::uint64_t> size;
  };
  // Eleven octal digits hold at most 8589934591, that is 2^33 - 1; twelve digits without a
  // terminator would be 2^33 and are refused, as is the base-256 form with its high bit set.
  const Case cases[] = {
      {"11 digits and NUL", std::string("00000001001\0", 12), 513},
      {"leading spaces, space end", std::string("       1001 ", 12), 513},
      {"largest", std::string("77777777777\0", 12), 8589934591},
      {"one above the largest", "100000000000", std::nullopt},
      {"empty", std::string(12, '\0'), std::nullopt},
      {"not octal", std::string("00000000089\0", 12), std::nullopt},
      {"minus", std::string("-0000000001\0", 12), std::nullopt},
      {"binary size of other tars", std::string("\x80\0\0\0\0\0\0\0\0\0\x10\0", 12), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(stored_size(with_field(124, c.field)), c.size);
  }
}

TEST(tar_header_test, field_text_stops_at_the_field_width) {
  const std::string name_and_mode = std::string(100, 'a') + "0100777";
  Block header = with_field(0, name_and_mode);
  // The name fills all 100 bytes with no NUL, yet field_text stops there instead of running on
  // into the mode bytes.
  EXPECT_EQ(field_text(header, name_field), std::string(100, 'a'));
  EXPECT_EQ(field_text(header, mode_field), "0100777");
}

TEST(tar_header_test, refuses_names_and_sizes_the_header_cannot_hold) {
  Temporary_folder base;
  const std::string name99(99, 'n');
  const std::string name100(100, 'n');
  struct Case {
    const char* what;
    std::string entry;
    bool is_folder;
    std::uint64_t size;
    std::string error;  // empty: accepted
  };
  // The name field needs room for a NUL, so 99 bytes is the longest name, and 98 for a folder,
  // whose name gains a slash; 8589934592 is one past what the 11-digit size field holds.
  const Case cases[] = {
      {"99 bytes", name99, false, 0, ""},
      {"100 bytes", name100, false, 0, "Intern fejl: filnavn er for langt: \"" + name100 + "\""},
      {"folder of 98 bytes and slash", name99.substr(1), true, 0, ""},
      {"folder of 99 bytes and slash", name99, true, 0, "Intern fejl: filnavn er for langt: \"" + name99 + "/\""},
      {"largest size", "stor.bin", false, 8589934591, ""},
      {"size beyond the field", "stor.bin", false, 8589934592, "Filen er for stor: \"" + (base / "stor.bin").string() + "\""},
      {"backslash", "a\\b", false, 0, "Filnavnet \"a\\b\" indeholder \"\\\" og kan ikke gemmes i arkivet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.error.empty())
      EXPECT_NO_THROW(ustar_file_header(base / c.entry, base.path(), c.is_folder, c.size));
    else
      expect_runtime_error([&] { ustar_file_header(base / c.entry, base.path(), c.is_folder, c.size); }, c.error);
  }
}

TEST(tar_header_test, copy_with_null_terminator_needs_room_for_the_nul) {
  char field[4] = {'x', 'x', 'x', 'x'};
  copy_with_null_terminator("ab", field);
  EXPECT_EQ(std::string(field, 4), std::string("ab\0\0", 4));
  try {
    // Four characters leave no room for the NUL in four bytes, so std::range_error is thrown; the
    // call before it shows the rest of the field filled with NUL after "ab".
    copy_with_null_terminator("abcd", field);
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::range_error& error) {
    EXPECT_STREQ(error.what(), "copy_with_null_terminator");
  }
}

}  // namespace
}  // namespace valnor::tar
