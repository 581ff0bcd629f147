#include "core/csv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"
#include "core/utf_convert.h"

namespace valnor::csv {
namespace {

using traits = std::istream::traits_type;

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Like std::getline with '\n', but stops after max_line_bytes bytes without a line end, so a
// chosen file without line ends is never read whole into memory. The stream's state is set as
// std::getline sets it. Returns whether the line was cut there. The buffer, of
// max_line_bytes + 1 bytes, and the text keep their memory from one line to the next.
bool read_bounded_line(std::istream& input, std::vector<char>& buffer, std::string& text) {
  text.clear();
  buffer.resize(max_line_bytes + 1);
  input.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  auto stored = static_cast<std::size_t>(input.gcount());
  // getline fails when the buffer fills before the line ends; the bytes read so far stay read.
  const bool too_long = input.fail() && !input.eof() && !input.bad() && stored == max_line_bytes;
  if (too_long) input.clear(input.rdstate() & ~std::ios_base::failbit);
  else if (!input.fail() && !input.eof() && stored > 0) --stored;  // the line end, which is not kept
  text.assign(buffer.data(), stored);
  return too_long;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// sanitize_line in place, without its three copies when the field has nothing to clean: no
// control byte, no blank at either end, and too few bytes to hold too many code points.
void clean_field(std::string& field) {
  const bool clean = field.size() <= static_cast<std::size_t>(max_field_code_points) &&
                     (field.empty() || (!is_blank(field.front()) && !is_blank(field.back()))) &&
                     std::none_of(field.begin(), field.end(), [](char c) { return is_control(static_cast<unsigned char>(c)); });
  if (!clean) field = sanitize_line(field, max_field_code_points);
}

[[noreturn]] void read_failed() { throw std::runtime_error("fejl under læsning"); }

// A split either gives the row or says why the line is not CSV.
struct Split {
  Row row;
  std::string error;
};

// Fills row, whose strings keep their memory from the line before, and returns why the line is
// not CSV; then the row is empty.
std::string split_fields(std::string_view line, char separator, Row& row) {
  std::size_t count = 0;
  std::size_t position = 0;
  while (position < line.size()) {
    if (count == row.size()) row.emplace_back();
    std::string& field = row[count++];
    field.clear();
    if (line[position] == separator) {
      ++position;
    } else if (line[position] == '"') {
      ++position;
      for (;;) {
        const std::size_t quote = line.find('"', position);
        if (quote == std::string_view::npos) {
          row.clear();
          return Message_builder() << "position " << line.size() + 1 << ": uafsluttet felt ved linjeslut";
        }
        field.append(line.substr(position, quote - position));
        position = quote + 1;
        if (position == line.size()) {
          break;
        } else if (line[position] == '"') {
          field.push_back('"');
          ++position;
        } else if (line[position] == separator) {
          ++position;
          break;
        } else {
          row.clear();
          return Message_builder() << "position " << position + 1 << ": forventede separator eller linieslut";
        }
      }
    } else {
      const std::size_t end = line.find(separator, position);
      field.assign(line.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position));
      position = end == std::string_view::npos ? line.size() : end + 1;
    }
    clean_field(field);
  }
  row.resize(count);
  return {};
}

Split split_quietly(std::string_view line, char separator) {
  Split result;
  result.error = split_fields(line, separator, result.row);
  return result;
}

[[noreturn]] void parse_failed(int line_number, std::string_view line, const std::string& error) {
  logging::log_debug() << "csv::reader::get line " << line_number << ": \"" << line << "\": " << error;
  throw std::runtime_error(Message_builder() << "fejl ved læsning af data i csv-format, linje " << line_number << ":\n"
                                             << error);
}

}  // namespace

namespace detail {

std::size_t well_formed_character_length(std::string_view text, std::size_t position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() - position < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[position + k]);
    if (byte < 0x80 || byte > 0xBF) return 0;
    code = code * 64 + (byte & 0x3F);
  }
  if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  return length;
}

bool is_kept_as_it_is(std::string_view line) {
  if (line.starts_with("\xEF\xBB\xBF")) return false;
  std::size_t code_points = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    // Eight ASCII bytes at a time, as most of a line is.
    if (std::uint64_t word; i + sizeof word <= line.size()) {
      std::memcpy(&word, line.data() + i, sizeof word);
      if ((word & 0x8080'8080'8080'8080) == 0) {
        i += sizeof word;
        code_points += sizeof word;
        continue;
      }
    }
    const std::size_t length = well_formed_character_length(line, i);
    if (length == 0) return false;
    ++code_points;
    i += length;
  }
  return code_points <= static_cast<std::size_t>(max_line_code_points);
}

void line_too_long(int line_number) {
  throw std::runtime_error(Message_builder() << "For lang linje i filen, linje " << line_number << ": mere end "
                                             << max_line_bytes << " byte");
}

char read_first_line(std::string& line, bool too_long, bool skip_first_row, char separator, Row& first_row) {
  if (line.starts_with("\xFE\xFF") || line.starts_with("\xFF\xFE"))
    throw std::runtime_error(
        "Filen er i UTF-16 format (det, Microsoft kalder \"Unicode\"). Dette understøttes ikke - brug venligst UTF-8");
  if (too_long) line_too_long(1);
  if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  prepare_line(line, 1);

  // Each candidate is tried quietly; a later one wins only with strictly more fields, and a
  // line that none can split gives no fields at all.
  const std::string candidates = separator != 0 ? std::string(1, separator) : ";\t,";
  Split chosen = split_quietly(line, candidates[0]);
  char chosen_separator = candidates[0];
  for (const char candidate : std::string_view(candidates).substr(1)) {
    Split tried = split_quietly(line, candidate);
    if (tried.row.size() > chosen.row.size()) {
      chosen = std::move(tried);
      chosen_separator = candidate;
    }
  }
  // A header that does not parse costs nothing but its names; a first row of data that does
  // not parse would silently lose data, so it is refused like any later line.
  if (!skip_first_row && !chosen.error.empty()) parse_failed(1, line, chosen.error);
  first_row = std::move(chosen.row);
  return chosen_separator;
}

void prepare_line(std::string& line, int line_number) {
  // The line number lets the user find the broken line in a file of thousands.
  if (!is_kept_as_it_is(line)) {
    if (!utf_convert::is_valid_utf8(line))
      throw std::runtime_error(Message_builder() << "Filen er ikke i utf8-format! Linje " << line_number);
    line = sanitize_utf8(line, max_line_code_points);
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t')
      throw std::runtime_error(Message_builder() << "Uventet kontroltegn i filen, linje " << line_number << ": "
                                                 << std::hex << static_cast<unsigned>(byte) << "H");
  }
}

void split_line(std::string_view line, char separator, int line_number, Row& row) {
  const std::string error = split_fields(line, separator, row);
  if (!error.empty()) parse_failed(line_number, line, error);
}

}  // namespace detail

reader::reader(std::istream& input, bool skip_first_row, options how)
    : input_(input), options_(how), first_row_pending_(!skip_first_row) {
  if (input_.fail()) throw std::runtime_error("fejl ved åbning af filen");
  const bool too_long = read_bounded_line(input_, buffer_, line_);
  if (input_.bad()) read_failed();
  options_.separator = detail::read_first_line(line_, too_long, skip_first_row, options_.separator, first_row_);
}

reader& reader::get_line(Row& row) {
  if (first_row_pending_) {
    first_row_pending_ = false;
    row = first_row_;
    return *this;
  }
  const bool too_long = read_bounded_line(input_, buffer_, line_);
  if (input_.bad()) {
    row.clear();
    read_failed();
  }
  if (input_.fail()) {
    row.clear();
    return *this;
  }
  ++line_number_;
  if (too_long) detail::line_too_long(line_number_);
  detail::prepare_line(line_, line_number_);
  detail::split_line(line_, options_.separator, line_number_, row);
  return *this;
}

writer::writer(std::ostream& output, const Row& header, options how) : writer(output, how) {
  if (!header.empty()) write_row(header);
}

writer::writer(std::ostream& output, options how) : output_(output), options_(how) {
  check_precondition(how.separator != 0, "csv::writer", "how.separator != 0");
}

void writer::write_row(const Row& row) {
  line_.clear();
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) line_.push_back(options_.separator);
    const std::string& field = row[i];
    if (field.empty() && !(options_.quote && options_.quote_empty)) continue;
    if (options_.quote) line_.push_back('"');
    // Most fields are written as they are, at once.
    const bool as_it_is = std::none_of(field.begin(), field.end(), [this](char c) {
      return (c == '"' && options_.quote) || is_control(static_cast<unsigned char>(c));
    });
    if (as_it_is) {
      line_.append(field);
    } else {
      for (const char c : field) {
        if (c == '"' && options_.quote)
          line_ += "\"\"";
        else if (c == '\t')
          line_.push_back(' ');
        else if (!is_control(static_cast<unsigned char>(c)))
          line_.push_back(c);
      }
    }
    if (options_.quote) line_.push_back('"');
  }
  line_.push_back('\n');
  output_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

bool all_fields_empty(const Row& row) {
  for (const std::string& field : row)
    if (!field.empty()) return false;
  return true;
}

std::string field_or_empty(const Row& row, std::size_t index) { return index < row.size() ? row[index] : std::string(); }

std::string field_round_trip_problem(std::string_view field, const options& how) {
  // A leading U+FEFF does not read back either: the reader drops it at the start of a line. It
  // is valid UTF-8, though, and invisible, so it is named.
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  if (field.starts_with(byte_order_mark) && sanitize_utf8(field.substr(byte_order_mark.size())) ==
                                                  field.substr(byte_order_mark.size()))
    return "teksten begynder med det usynlige tegn U+FEFF (byte-order-mark)";
  if (sanitize_utf8(field) != field) return "teksten er ikke gyldig UTF-8";
  for (const char c : field)
    if (is_control(static_cast<unsigned char>(c))) return "teksten indeholder et kontroltegn (fx tabulator eller linjeskift)";
  if (ucs_length(field) > static_cast<std::size_t>(max_field_code_points))
    return Message_builder() << "teksten er længere end " << max_field_code_points << " tegn";
  if (field.starts_with(' ') || field.ends_with(' ')) return "teksten begynder eller slutter med mellemrum";
  if (!how.quote) {
    if (field.find(how.separator) != std::string_view::npos)
      return Message_builder() << "teksten indeholder skilletegnet '" << how.separator << "'";
    if (field.starts_with('"')) return "teksten begynder med et anførselstegn";
  }
  return {};
}

std::string row_round_trip_problem(const Row& row, const options& how) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    const std::string problem = field_round_trip_problem(row[i], how);
    if (!problem.empty()) return Message_builder() << "felt " << i + 1 << ": " << problem;
  }
  std::ostringstream line;
  writer(line, how).write_row(row);
  if (ucs_length(line.str()) - 1 > static_cast<std::size_t>(max_line_code_points))
    return Message_builder() << "rækken fylder mere end " << max_line_code_points << " tegn i filen";
  return {};
}

}  // namespace valnor::csv
