#pragma once
// Folder trees to archive, a view of a tree to compare, and GNU tar run beside our own code.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temporary_folder.h"

namespace valnor::tar_fixtures {

namespace fs = std::filesystem;

// Bytes that tell one block from the next, so a member shifted by a block shows.
inline std::string pattern(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + static_cast<char>(i * 31 % 97));
  return bytes;
}

// Sizes around the 512-byte block and the writer's 256 KiB buffer, nested folders, an empty
// folder and a Danish name.
inline void make_book_tree(const fs::path& folder) {
  fs::create_directories(folder / "bilag" / "2024" / "marts");
  fs::create_directories(folder / "tom mappe");
  testing::write_file(folder / "tom.txt", "");
  testing::write_file(folder / "en.txt", "x");
  testing::write_file(folder / "blok.bin", pattern(512, 'a'));
  testing::write_file(folder / "blok_og_en.bin", pattern(513, 'b'));
  testing::write_file(folder / "stor.bin", pattern(262145, 'c'));
  testing::write_file(folder / "bilag" / "æøå.pdf", "%PDF-1.4\n% kvittering\n");
  testing::write_file(folder / "bilag" / "2024" / "marts" / "husleje.pdf", pattern(1500, 'd'));
}

// Every entry below the folder: a folder as "name/" with no content, a file with its bytes,
// a link as "name@" with its target.
inline std::map<std::string, std::string> tree_of(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    if (entry.is_symlink())
      tree[name + "@"] = fs::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      tree[name + "/"] = "";
    else
      tree[name] = testing::read_file(entry.path());
  }
  return tree;
}

using testing::run_program;

// The preamble as the format describes it, built independently of the writer.
inline std::string expected_preamble(const std::string& header_text) {
  std::string text = "128\n" + header_text + "\n" + "Remove first 128 bytes to get a standard tar file\n";
  text += std::string(127 - text.size(), ' ');
  return text + "\n";
}

inline const std::string backup_header_text = "talbak - Talvero sikkerhedskopi";

// One member as a hostile or foreign writer may put it; every field can be set, so archives
// are built here without the writer under test.
struct Member {
  std::string name{};
  std::string data{};
  char type = '0';
  std::string prefix{};
  std::string magic = std::string("ustar\0", 6);
  std::string linkname{};
  std::optional<std::string> size_field{};      // 12 bytes; default: the data's size
  std::optional<std::string> checksum_field{};  // 8 bytes; default: the right checksum
  std::size_t extra_zero_blocks = 0;          // after the padded data
};

inline void put(std::string& block, std::size_t offset, const std::string& bytes) {
  block.replace(offset, bytes.size(), bytes);
}

inline std::string octal(unsigned long value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lo", digits, value);
  return text;
}

inline std::string member_bytes(const Member& member) {
  std::string block(512, '\0');
  put(block, 0, member.name.substr(0, 100));
  put(block, 100, std::string("0100644\0", 8));
  put(block, 124, member.size_field.value_or(octal(member.data.size(), 11) + '\0'));
  block[156] = member.type;
  put(block, 157, member.linkname);
  put(block, 257, member.magic);
  put(block, 263, "00");
  put(block, 345, member.prefix);
  put(block, 148, std::string(8, ' '));
  unsigned sum = 0;
  for (unsigned char byte : block) sum += byte;
  put(block, 148, member.checksum_field.value_or(octal(sum, 7) + '\0'));
  std::string padded = member.data;
  padded.resize((member.data.size() + 511) / 512 * 512, '\0');
  return block + padded + std::string(512 * member.extra_zero_blocks, '\0');
}

inline std::string archive_bytes(const std::vector<Member>& members, bool with_preamble = true) {
  std::string bytes = with_preamble ? expected_preamble(backup_header_text) : "";
  for (const Member& member : members) bytes += member_bytes(member);
  return bytes + std::string(512, '\0');
}

}  // namespace valnor::tar_fixtures
