#pragma once
// The 512-byte member header of the backup archive (POSIX ustar), its fields and its checksum.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace valnor::tar {

inline constexpr std::size_t block_size = 512;
using Block = std::array<char, block_size>;

// The name field holds 100 bytes with its terminating NUL; a folder's trailing "/" counts.
inline constexpr std::size_t max_name_bytes = 99;

// The largest value of the size field's 11 octal digits (077777777777).
inline constexpr std::uint64_t max_member_size = 8589934591;

struct Field {
  std::size_t offset;
  std::size_t length;
};

inline constexpr Field name_field{0, 100};
inline constexpr Field mode_field{100, 8};
inline constexpr Field size_field{124, 12};
inline constexpr Field checksum_field{148, 8};
inline constexpr Field typeflag_field{156, 1};
inline constexpr Field magic_field{257, 6};
inline constexpr Field version_field{263, 2};
inline constexpr Field prefix_field{345, 155};

inline constexpr char file_type = '0';
inline constexpr char folder_type = '5';

// The field's bytes up to its first NUL, never beyond its width: a field filled to the brim
// does not run into the next one.
std::string_view field_text(const Block& header, Field field);

// The sum of the header's bytes taken as unsigned values, the checksum field counted as eight
// spaces. The largest possible sum, 130560, needs six octal digits.
std::uint32_t header_checksum(const Block& header);

// The checksum field read as octal: leading spaces, at least one digit, then only NULs and
// spaces. Nothing when the field holds anything else.
std::optional<std::uint32_t> stored_checksum(const Block& header);

bool checksum_ok(const Block& header);

// Writes header_checksum as seven octal digits and a NUL.
void set_checksum(Block& header);

// The size field read as the checksum field is; nothing when it is unreadable or above
// max_member_size, so a damaged header never passes as an empty file.
std::optional<std::uint64_t> stored_size(const Block& header);

// Copies the text into the field and ends it with a NUL; a text that leaves no room for the
// NUL throws std::range_error "copy_with_null_terminator".
void copy_with_null_terminator(std::string_view text, std::span<char> field);

// The entry's path relative to the base folder, both made absolute and canonical as far as
// they exist, with "/" between the parts; a folder's name ends with "/". The entry must lie
// inside the base folder and must not be the base folder itself.
std::string member_name(const std::filesystem::path& entry, const std::filesystem::path& base, bool is_folder);

// The header of one file (with its data size) or folder (size 0). Throws std::runtime_error
// "Intern fejl: filnavn er for langt: \"<name>\"" for a name of 100 bytes or more, "Filen er
// for stor: \"<path>\"" for a file too large for the size field, and refuses a name holding a
// backslash, which would read back as a folder separator.
Block ustar_file_header(const std::filesystem::path& entry, const std::filesystem::path& base, bool is_folder,
                        std::uint64_t size);

}  // namespace valnor::tar
