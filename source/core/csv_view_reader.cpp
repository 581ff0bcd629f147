#include "core/csv_view_reader.h"

namespace valnor::csv {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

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
  bool ascii = true;
  bool has_tab = false;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      if (byte != '\t') return false;
      has_tab = true;
    }
    if (byte >= 0x7F) {
      if (byte == 0x7F) return false;
      ascii = false;
    }
  }
  if (ascii ? line.size() > static_cast<std::size_t>(max_line_code_points) : !detail::is_kept_as_it_is(line))
    return false;

  const char separator = options_.separator;
  std::size_t position = 0;
  while (position < line.size()) {
    std::string_view field;
    if (line[position] == separator) {
      ++position;
    } else if (line[position] == '"') {
      const std::size_t quote = line.find('"', position + 1);
      if (quote == std::string_view::npos) return false;
      field = line.substr(position + 1, quote - position - 1);
      position = quote + 1;
      if (position < line.size()) {
        if (line[position] != separator) return false;
        ++position;
      }
    } else {
      const std::size_t end = std::min(line.find(separator, position), line.size());
      field = line.substr(position, end - position);
      position = end + 1;
    }
    if (!field.empty() &&
        (field.size() > static_cast<std::size_t>(max_field_code_points) || is_blank(field.front()) ||
         is_blank(field.back()) || (has_tab && field.find('\t') != std::string_view::npos)))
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
