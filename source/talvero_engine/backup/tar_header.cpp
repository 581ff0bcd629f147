/*
 * Builds and checks the 512-byte ustar member header. ustar_file_header turns a path into a member
 * name relative to the base folder and refuses names that are too long or hold a backslash, and
 * sizes that are too large. It then fills the fields and sets the checksum last, because the
 * checksum covers every other byte. The readers parse octal leniently with read_octal, and each
 * rejects values out of its range.
 */
#include "talvero_engine/backup/tar_header.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"

namespace valnor::tar {

namespace {

namespace fs = std::filesystem;

std::span<char> field_bytes(Block& header, Field field) {
  return std::span<char>(header).subspan(field.offset, field.length);
}

// Zero-padded octal digits filling all but the last byte of the field, which stays NUL.
void write_octal(std::uint64_t value, std::span<char> field) {
  // Example: the size field is 12 bytes, so 11 digits. The value 1000 becomes "1750", which is
  // written as seven '0's, then "1750", then the final NUL.
  const std::size_t digits = field.size() - 1;
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value, 8);
  const auto length = static_cast<std::size_t>(result.ptr - text);
  // Callers must pass values that fit the field; ustar_file_header checks the size against
  // max_member_size before it gets here.
  check_invariant(length <= digits, "write_octal", "length <= digits");
  std::fill(field.begin(), field.end(), '\0');
  std::fill_n(field.begin(), digits - length, '0');
  std::copy(text, result.ptr, field.begin() + static_cast<std::ptrdiff_t>(digits - length));
}

// Octal as tar writers put it: leading spaces, digits, then a NUL or space terminator and
// nothing but NULs and spaces to the field's end. Twelve digits at most fit any field, so the
// value cannot overflow.
std::optional<std::uint64_t> read_octal(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::uint64_t value = 0;
  const std::size_t first_digit = i;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '7'; ++i) value = value * 8 + static_cast<unsigned>(field[i] - '0');
  // With no digit at all, the result is nothing. An all-NUL or all-space field is therefore
  // unreadable, not zero.
  if (i == first_digit) return std::nullopt;
  for (; i < field.size(); ++i)
    if (field[i] != '\0' && field[i] != ' ') return std::nullopt;
  return value;
}

std::string_view raw_field(const Block& header, Field field) {
  return std::string_view(header.data() + field.offset, field.length);
}

}  // namespace

std::string_view field_text(const Block& header, Field field) {
  const std::string_view raw = raw_field(header, field);
  // When the field holds no NUL, find gives npos and the whole field is kept.
  return raw.substr(0, raw.find('\0'));
}

std::uint32_t header_checksum(const Block& header) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < header.size(); ++i) {
    // The checksum field is counted as spaces, so the sum does not depend on what is stored there.
    // set_checksum can compute it before writing, and checksum_ok after.
    const bool in_checksum = i >= checksum_field.offset && i < checksum_field.offset + checksum_field.length;
    sum += in_checksum ? static_cast<unsigned char>(' ') : static_cast<unsigned char>(header[i]);
  }
  return sum;
}

std::optional<std::uint32_t> stored_checksum(const Block& header) {
  const auto value = read_octal(raw_field(header, checksum_field));
  // Values too large for 32 bits are rejected before the narrowing cast.
  if (!value || *value > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

bool checksum_ok(const Block& header) {
  const auto stored = stored_checksum(header);
  return stored && *stored == header_checksum(header);
}

void set_checksum(Block& header) {
  write_octal(header_checksum(header), field_bytes(header, checksum_field));
}

std::optional<std::uint64_t> stored_size(const Block& header) {
  const auto value = read_octal(raw_field(header, size_field));
  if (!value || *value > max_member_size) return std::nullopt;
  return value;
}

void copy_with_null_terminator(std::string_view text, std::span<char> field) {
  // A text exactly as long as the field is refused, since the NUL needs a byte. For example,
  // "ustar" (5 bytes) fits the 6-byte magic field.
  if (text.size() >= field.size()) throw std::range_error("copy_with_null_terminator");
  std::fill(std::copy(text.begin(), text.end(), field.begin()), field.end(), '\0');
}

std::string member_name(const fs::path& entry, const fs::path& base, bool is_folder) {
  // Both sides are made canonical in the same way, so links or "." parts in the existing part of
  // either path cannot make the relative path differ or start with "..".
  const fs::path relative = fs::weakly_canonical(fs::absolute(entry)).lexically_relative(fs::weakly_canonical(fs::absolute(base)));
  check_precondition(!relative.empty() && relative != "." && *relative.begin() != "..", "member_name",
                     "entry inside the base folder");
  std::string name = relative.generic_string();
  // The trailing slash counts toward the limit of max_name_bytes.
  if (is_folder) name += '/';
  return name;
}

Block ustar_file_header(const fs::path& entry, const fs::path& base, bool is_folder, std::uint64_t size) {
  Block header{};
  const std::string name = member_name(entry, base, is_folder);
  logging::log_debug() << "ustar_file_header \"" << name << "\", bytes: " << name.size();
  if (name.size() > max_name_bytes) {
    logging::log_error() << "ustar_file_header: filename too long \"" << name << "\", " << name.size() << " bytes";
    throw std::runtime_error(Message_builder() << "Intern fejl: filnavn er for langt: \"" << name << "\"");
  }
  // Linux allows "\" inside a name, but the reader takes it for a separator as Windows does:
  // "a\b" would come back as the file b in a folder a, and could overwrite one that is there.
  if (name.find('\\') != std::string::npos)
    throw std::runtime_error(Message_builder() << "Filnavnet \"" << name
                                               << "\" indeholder \"\\\" og kan ikke gemmes i arkivet");
  if (size > max_member_size)
    throw std::runtime_error(Message_builder() << "Filen er for stor: \"" << entry.string() << "\"");

  copy_with_null_terminator(name, field_bytes(header, name_field));
  copy_with_null_terminator(is_folder ? "0040777" : "0100777", field_bytes(header, mode_field));
  // A folder's size is written as 0 whatever size is passed in.
  write_octal(is_folder ? 0 : size, field_bytes(header, size_field));
  header[typeflag_field.offset] = is_folder ? folder_type : file_type;
  copy_with_null_terminator("ustar", field_bytes(header, magic_field));
  // The version is exactly two bytes, with no terminating NUL.
  std::copy_n("00", 2, field_bytes(header, version_field).begin());
  // This must stay the last write: changing any byte after it would make checksum_ok fail.
  set_checksum(header);
  return header;
}

}  // namespace valnor::tar
