#include "core/csv_view_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace valnor::csv {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr std::uint64_t ones = 0x0101'0101'0101'0101;
constexpr std::uint64_t highs = 0x8080'8080'8080'8080;

// Eight bytes of a line as one integer, the first byte lowest.
std::uint64_t word_at(std::string_view text, std::size_t position) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + position, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Whether any of the eight bytes lies below a space or from DEL up: a control byte, DEL, or a
// byte of a character beyond ASCII. Each test can err only about the bytes after a true find,
// so their union is exact about whether there is one.
bool has_byte_beyond_plain_ascii(std::uint64_t word) {
  const std::uint64_t below_space = (word - ones * 0x20) & ~word & highs;
  const std::uint64_t from_delete = ((word + ones) | word) & highs;
  return (below_space | from_delete) != 0;
}

// The top bit of each byte of the word that is a double quote, and no other.
std::uint64_t quote_bits(std::uint64_t word) {
  const std::uint64_t zero_where_quote = word ^ (ones * '"');
  return ~(((zero_where_quote & ~highs) + ~highs) | zero_where_quote | ~highs);
}

// What the plain way needs to know of a line, found in one pass, eight bytes at a time where
// they are printable ASCII, as most of a line is: whether it holds a control byte other than
// TAB, or DEL (then it is not plain), a TAB, bytes beyond ASCII, and where its double quotes
// are. A line with more quotes than a row of the program's own files has is not plain either.
struct Line_bytes {
  bool plain = true;
  bool ascii = true;
  bool has_tab = false;
  std::size_t quote_count = 0;
  std::array<std::uint32_t, 32> quotes;

  explicit Line_bytes(std::string_view line) {
    std::size_t i = 0;
    while (plain && i < line.size()) {
      if (i + sizeof(std::uint64_t) <= line.size()) {
        const std::uint64_t word = word_at(line, i);
        if (!has_byte_beyond_plain_ascii(word)) {
          for (std::uint64_t found = quote_bits(word); found != 0; found &= found - 1)
            add_quote(i + static_cast<std::size_t>(std::countr_zero(found)) / 8);
          i += sizeof word;
          continue;
        }
      }
      for (const std::size_t end = std::min(i + sizeof(std::uint64_t), line.size()); i < end; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte == '"') {
          add_quote(i);
        } else if (byte == '\t') {
          has_tab = true;
        } else if (byte < 0x20 || byte == 0x7F) {
          plain = false;
        } else if (byte > 0x7F) {
          ascii = false;
        }
      }
    }
  }

  void add_quote(std::size_t position) {
    if (quote_count == quotes.size()) plain = false;
    else quotes[quote_count++] = static_cast<std::uint32_t>(position);
  }
};

// The position of the byte from `from` on, or the end of the text.
std::size_t position_of(char byte, std::string_view text, std::size_t from) {
  while (from < text.size() && text[from] != byte) ++from;
  return from;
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
  if (first_row_pending_) {
    first_row_pending_ = false;
    row.assign(fields_.begin(), fields_.end());
    return true;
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
// that need not be cut, no control byte but TAB in the line, and fields that need no cleaning
// nor any doubled quote undone.
bool view_reader::split_in_place(std::string_view line, View_row& row) const {
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const Line_bytes bytes(line);
  if (!bytes.plain) return false;
  if (bytes.ascii ? line.size() > static_cast<std::size_t>(max_line_code_points) : !detail::is_kept_as_it_is(line))
    return false;

  const char separator = options_.separator;
  // The next quote that no field has taken yet.
  std::size_t next_quote = 0;
  std::size_t position = 0;
  while (position < line.size()) {
    std::string_view field;
    if (line[position] == separator) {
      ++position;
    } else if (line[position] == '"') {
      if (next_quote + 1 >= bytes.quote_count) return false;
      const std::size_t quote = bytes.quotes[next_quote + 1];
      next_quote += 2;
      field = line.substr(position + 1, quote - position - 1);
      position = quote + 1;
      if (position < line.size()) {
        if (line[position] != separator) return false;
        ++position;
      }
    } else {
      const std::size_t end = position_of(separator, line, position);
      while (next_quote < bytes.quote_count && bytes.quotes[next_quote] < end) ++next_quote;
      field = line.substr(position, end - position);
      position = end + 1;
    }
    if (!field.empty() &&
        (field.size() > static_cast<std::size_t>(max_field_code_points) || is_blank(field.front()) ||
         is_blank(field.back()) || (bytes.has_tab && field.find('\t') != std::string_view::npos)))
      return false;
    row.push_back(field);
  }
  return true;
}

void view_reader::split_prepared(std::string_view line, View_row& row) {
  row.clear();
  line_.assign(line);
  detail::prepare_line(line_, line_number_);
  detail::split_line(line_, options_.separator, line_number_, fields_);
  row.assign(fields_.begin(), fields_.end());
}

}  // namespace valnor::csv
