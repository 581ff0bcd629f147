#include "core/csv_view_reader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace valnor::csv {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// What a byte is to the plain way of splitting a line; TAB and DEL are control bytes here.
enum Byte_kind : std::uint8_t { ordinary, quote, beyond_ascii, control };

constexpr std::array<Byte_kind, 256> byte_kinds = [] {
  std::array<Byte_kind, 256> kinds{};
  for (std::size_t byte = 0; byte < kinds.size(); ++byte)
    kinds[byte] = byte == '"'                    ? quote
                  : byte >= 0x80                 ? beyond_ascii
                  : byte < 0x20 || byte == 0x7F ? control
                                                 : ordinary;
  return kinds;
}();

Byte_kind kind_at(std::string_view line, std::size_t position) {
  return byte_kinds[static_cast<unsigned char>(line[position])];
}

constexpr std::uint64_t ones = 0x0101'0101'0101'0101;
constexpr std::uint64_t highs = 0x8080'8080'8080'8080;

// The top bit of every byte of the word that is no ordinary byte: below a space, from DEL up,
// or a double quote. A borrow or carry of one byte's test can mark a later byte falsely, never
// an earlier one, so the lowest mark is always a true one.
std::uint64_t marks_beyond_ordinary(std::uint64_t word) {
  const std::uint64_t below_space = (word - ones * 0x20) & ~word & highs;
  const std::uint64_t from_delete = ((word + ones) | word) & highs;
  const std::uint64_t zero_where_quote = word ^ (ones * '"');
  const std::uint64_t quotes = ~(((zero_where_quote & ~highs) + ~highs) | zero_where_quote | ~highs);
  return below_space | from_delete | quotes;
}

// The first byte from the position on that is no ordinary byte, or the end of the line; eight
// bytes at a time, the first byte the lowest, as most of a field is ordinary.
std::size_t pass_ordinary(std::string_view line, std::size_t position) {
  for (std::uint64_t word; position + sizeof word <= line.size(); position += sizeof word) {
    std::memcpy(&word, line.data() + position, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    if (const std::uint64_t marks = marks_beyond_ordinary(word); marks != 0)
      return position + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  }
  while (position < line.size() && kind_at(line, position) == ordinary) ++position;
  return position;
}

// Passes the character beyond ASCII at the position, counting the bytes that continue it; false
// for any other byte that is no ordinary one (a control byte, DEL, a TAB inside a field, which
// the general way removes) and for UTF-8 that is not well-formed, which the general way repairs.
bool pass_character(std::string_view line, std::size_t& position, std::size_t& continuation_bytes) {
  if (kind_at(line, position) != beyond_ascii) return false;
  const std::size_t length = detail::well_formed_character_length(line, position);
  if (length == 0) return false;
  position += length;
  continuation_bytes += length - 1;
  return true;
}

}  // namespace

view_reader::view_reader(bool skip_first_row, options how) : options_(how), skip_first_row_(skip_first_row) {}

void view_reader::add_block(std::string_view block) { block_ = block; }

void view_reader::end_input() { ended_ = true; }

bool view_reader::next_row(View_row& row) {
  row.clear();
  if (line_in_carry_) {
    carry_.clear();
    line_in_carry_ = false;
  }
  for (;;) {
    std::string_view line;
    const std::size_t end = block_.find('\n');
    if (end != std::string_view::npos) {
      if (carry_.empty()) {
        line = block_.substr(0, end);
      } else {
        carry_.append(block_.substr(0, end));
        line = carry_;
        line_in_carry_ = true;
      }
      block_.remove_prefix(end + 1);
    } else {
      carry_.append(block_);
      block_ = {};
      if (carry_.size() <= max_line_bytes && !ended_) return false;
      // A line without its line end is whole only at the end of the input.
      if (carry_.empty()) return false;
      line = carry_;
      line_in_carry_ = true;
    }
    if (line.size() > max_line_bytes) {
      if (line_number_ > 0) detail::line_too_long(line_number_ + 1);
      // Line 1 is first tested for what it begins with, as csv::reader tests it.
      line_.assign(line.substr(0, max_line_bytes));
      detail::read_first_line(line_, true, skip_first_row_, options_.separator, fields_);
    }
    if (take_line(line, row)) return true;
    if (line_in_carry_) {
      carry_.clear();
      line_in_carry_ = false;
    }
  }
}

bool view_reader::take_line(std::string_view line, View_row& row) {
  ++line_number_;
  if (line_number_ == 1) {
    line_.assign(line);
    options_.separator = detail::read_first_line(line_, false, skip_first_row_, options_.separator, fields_);
    if (skip_first_row_) return false;
    row.assign(fields_.begin(), fields_.end());
    return true;
  }
  if (!split_in_place(line, row)) split_prepared(line, row);
  return true;
}

// The plain way is taken only where it gives what the general way gives: well-formed UTF-8
// that need not be cut, no control byte in the line, and fields that need no cleaning nor any
// doubled quote undone. It looks at each byte once, in the order of the fields.
bool view_reader::split_in_place(std::string_view line, View_row& row) const {
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.starts_with("\xEF\xBB\xBF")) return false;
  const char separator = options_.separator;
  // The line's code points are its bytes less these.
  std::size_t continuation_bytes = 0;
  std::size_t position = 0;
  while (position < line.size()) {
    if (line[position] == separator) {
      row.emplace_back();
      ++position;
      continue;
    }
    std::size_t begin = position;
    std::size_t end = 0;
    if (line[position] == '"') {
      begin = ++position;
      for (;;) {
        position = pass_ordinary(line, position);
        if (position == line.size()) return false;
        if (line[position] == '"') break;
        if (!pass_character(line, position, continuation_bytes)) return false;
      }
      end = position++;
      if (position < line.size()) {
        if (line[position] != separator) return false;
        ++position;
      }
    } else {
      for (;;) {
        while (position < line.size() && line[position] != separator && kind_at(line, position) <= quote) ++position;
        if (position == line.size() || line[position] == separator) break;
        if (!pass_character(line, position, continuation_bytes)) return false;
      }
      end = position;
      if (position < line.size()) ++position;
    }
    const std::string_view field = line.substr(begin, end - begin);
    if (!field.empty() && (field.size() > static_cast<std::size_t>(max_field_code_points) ||
                           is_blank(field.front()) || is_blank(field.back())))
      return false;
    row.push_back(field);
  }
  return line.size() - continuation_bytes <= static_cast<std::size_t>(max_line_code_points);
}

void view_reader::split_prepared(std::string_view line, View_row& row) {
  row.clear();
  line_.assign(line);
  detail::prepare_line(line_, line_number_);
  detail::split_line(line_, options_.separator, line_number_, fields_);
  row.assign(fields_.begin(), fields_.end());
}

}  // namespace valnor::csv
