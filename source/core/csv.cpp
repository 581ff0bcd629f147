#include "core/csv.h"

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

struct Bounded_line {
  std::string text;
  bool too_long = false;
};

// Like std::getline with '\n', but stops after max_line_bytes bytes without a line end, so a
// chosen file without line ends is never read whole into memory. The stream's state is set as
// std::getline sets it.
Bounded_line read_bounded_line(std::istream& input) {
  Bounded_line line;
  const std::istream::sentry sentry(input, true);
  if (!sentry) return line;
  std::ios_base::iostate state = std::ios_base::goodbit;
  bool extracted_any = false;
  try {
    std::streambuf& buffer = *input.rdbuf();
    for (;;) {
      const traits::int_type next = buffer.sgetc();
      if (traits::eq_int_type(next, traits::eof())) {
        state |= extracted_any ? std::ios_base::eofbit : std::ios_base::eofbit | std::ios_base::failbit;
        break;
      }
      if (traits::to_char_type(next) == '\n') {
        buffer.sbumpc();
        break;
      }
      if (line.text.size() == max_line_bytes) {
        line.too_long = true;
        break;
      }
      line.text.push_back(traits::to_char_type(next));
      buffer.sbumpc();
      extracted_any = true;
    }
  } catch (...) {
    state |= std::ios_base::badbit;
  }
  input.setstate(state);
  return line;
}

[[noreturn]] void line_too_long(int line_number) {
  throw std::runtime_error(Message_builder() << "For lang linje i filen, linje " << line_number << ": mere end "
                                             << max_line_bytes << " byte");
}

[[noreturn]] void read_failed() { throw std::runtime_error("fejl under læsning"); }

// A split either gives the row or says why the line is not CSV.
struct Split {
  Row row;
  std::string error;
};

Split split_line(std::string_view line, char separator) {
  Split result;
  std::size_t position = 0;
  while (position < line.size()) {
    std::string field;
    if (line[position] == separator) {
      ++position;
    } else if (line[position] == '"') {
      ++position;
      for (;;) {
        if (position == line.size()) {
          result.error = Message_builder() << "position " << line.size() + 1 << ": uafsluttet felt ved linjeslut";
          result.row.clear();
          return result;
        }
        const char c = line[position++];
        if (c != '"') {
          field.push_back(c);
        } else if (position == line.size()) {
          break;
        } else if (line[position] == '"') {
          field.push_back('"');
          ++position;
        } else if (line[position] == separator) {
          ++position;
          break;
        } else {
          result.error = Message_builder() << "position " << position + 1 << ": forventede separator eller linieslut";
          result.row.clear();
          return result;
        }
      }
    } else {
      const std::size_t end = line.find(separator, position);
      field = line.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
      position = end == std::string_view::npos ? line.size() : end + 1;
    }
    result.row.push_back(sanitize_line(field, max_field_code_points));
  }
  return result;
}

[[noreturn]] void parse_failed(int line_number, std::string_view line, const std::string& error) {
  logging::log_debug() << "csv::reader::get line " << line_number << ": \"" << line << "\": " << error;
  throw std::runtime_error(Message_builder() << "fejl ved læsning af data i csv-format, linje " << line_number << ":\n"
                                             << error);
}

}  // namespace

reader::reader(std::istream& input, bool skip_first_row, options how)
    : input_(input), options_(how), first_row_pending_(!skip_first_row) {
  if (input_.fail()) throw std::runtime_error("fejl ved åbning af filen");
  Bounded_line line = read_bounded_line(input_);
  if (input_.bad()) read_failed();
  if (line.text.starts_with("\xFE\xFF") || line.text.starts_with("\xFF\xFE"))
    throw std::runtime_error(
        "Filen er i UTF-16 format (det, Microsoft kalder \"Unicode\"). Dette understøttes ikke - brug venligst UTF-8");
  if (line.too_long) line_too_long(line_number_);
  if (line.text.starts_with("\xEF\xBB\xBF")) line.text.erase(0, 3);
  prepare_line(line.text);

  // Each candidate is tried quietly; a later one wins only with strictly more fields, and a
  // line that none can split gives no fields at all.
  const std::string candidates = options_.separator != 0 ? std::string(1, options_.separator) : ";\t,";
  Split chosen = split_line(line.text, candidates[0]);
  options_.separator = candidates[0];
  for (const char candidate : std::string_view(candidates).substr(1)) {
    Split tried = split_line(line.text, candidate);
    if (tried.row.size() > chosen.row.size()) {
      chosen = std::move(tried);
      options_.separator = candidate;
    }
  }
  // A header that does not parse costs nothing but its names; a first row of data that does
  // not parse would silently lose data, so it is refused like any later line.
  if (!skip_first_row && !chosen.error.empty()) parse_failed(line_number_, line.text, chosen.error);
  first_row_ = std::move(chosen.row);
}

void reader::prepare_line(std::string& line) const {
  // The line number lets the user find the broken line in a file of thousands.
  if (!utf_convert::is_valid_utf8(line))
    throw std::runtime_error(Message_builder() << "Filen er ikke i utf8-format! Linje " << line_number_);
  line = trim_trailing_characters(sanitize_utf8(line, max_line_code_points), "\r\n");
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t')
      throw std::runtime_error(Message_builder() << "Uventet kontroltegn i filen, linje " << line_number_ << ": "
                                                 << std::hex << static_cast<unsigned>(byte) << "H");
  }
}

reader& reader::get_line(Row& row) {
  row.clear();
  if (first_row_pending_) {
    first_row_pending_ = false;
    row = first_row_;
    return *this;
  }
  Bounded_line line = read_bounded_line(input_);
  if (input_.bad()) read_failed();
  if (input_.fail()) return *this;
  ++line_number_;
  if (line.too_long) line_too_long(line_number_);
  prepare_line(line.text);
  Split split = split_line(line.text, options_.separator);
  if (!split.error.empty()) parse_failed(line_number_, line.text, split.error);
  row = std::move(split.row);
  return *this;
}

writer::writer(std::ostream& output, const Row& header, options how) : writer(output, how) {
  if (!header.empty()) write_row(header);
}

writer::writer(std::ostream& output, options how) : output_(output), options_(how) {
  check_precondition(how.separator != 0, "csv::writer", "how.separator != 0");
}

void writer::write_row(const Row& row) {
  std::string line;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) line.push_back(options_.separator);
    const std::string& field = row[i];
    if (field.empty()) continue;
    if (options_.quote) line.push_back('"');
    for (const char c : field) {
      if (c == '"' && options_.quote)
        line += "\"\"";
      else if (c == '\t')
        line.push_back(' ');
      else if (!is_control(static_cast<unsigned char>(c)))
        line.push_back(c);
    }
    if (options_.quote) line.push_back('"');
  }
  line.push_back('\n');
  output_.write(line.data(), static_cast<std::streamsize>(line.size()));
}

bool all_fields_empty(const Row& row) {
  for (const std::string& field : row)
    if (!field.empty()) return false;
  return true;
}

std::string field_or_empty(const Row& row, std::size_t index) { return index < row.size() ? row[index] : std::string(); }

std::string field_round_trip_problem(std::string_view field, const options& how) {
  // A leading U+FEFF counts as invalid too: the reader drops it at the start of a line.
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
