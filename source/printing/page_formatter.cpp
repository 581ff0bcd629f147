#include "printing/page_formatter.h"

#include "core/logging.h"
#include "core/timestamps.h"
#include "core/utf_convert.h"
#include "printing/print_cell_format.h"
#include "printing/utf8_bytes.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace valnor {

using detail::continuation_bytes_after;
using detail::is_continuation_byte;

namespace {

// The page number and the time of printing stand right-aligned in this many characters at
// the end of the first two heading lines.
constexpr int page_stamp_width = 23;
// Narrower than this, the first two headings would have no room beside the page stamp.
constexpr int smallest_heading_width = 30;

}  // namespace

Page_formatter::Page_formatter(Text_printer& target) : std::ostream(nullptr), target_(target) {
  const Printer_driver& driver = target.implementation().driver();
  const bool ready = driver.is_ready();
  width_ = ready ? driver.characters_per_line() : 80;
  lines_per_page_ = ready ? driver.lines_per_page() : 20;
  if (target.good()) rdbuf(static_cast<std::streambuf*>(this));
}

Page_formatter::~Page_formatter() {
  try {
    if (!pending_.empty()) add_replacement();
    if (!line_.empty()) {
      page_ += line_;
      line_.clear();
    }
    if (!page_.empty()) end_page();
    if (pages_.empty()) return;
    const std::string text = laid_out_pages();
    target_.write(text.data(), static_cast<std::streamsize>(text.size()));
  } catch (const std::exception& error) {
    logging::log_error() << "~Page_formatter: " << error.what();
  }
}

int Page_formatter::add_heading(const std::string& text) {
  headings_.push_back(text);
  return static_cast<int>(headings_.size());
}

int Page_formatter::body_lines() const {
  const int heading_lines = std::max(2, static_cast<int>(headings_.size()));
  return std::max(1, lines_per_page_ - heading_lines);
}

std::streambuf::int_type Page_formatter::overflow(std::streambuf::int_type c) {
  using traits = std::streambuf::traits_type;
  if (!traits::eq_int_type(c, traits::eof())) put(static_cast<unsigned char>(traits::to_char_type(c)));
  return traits::not_eof(c);
}

std::streamsize Page_formatter::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i) put(static_cast<unsigned char>(text[i]));
  return count;
}

void Page_formatter::put(unsigned char c) {
  if (c == '\n') return end_line();
  if (c == '\f') return end_page();
  if (c < 0x20 || c == 0x7F) return;
  // A sequence broken off by a byte that does not continue it shows as one replacement
  // character; the byte then counts on its own.
  if (!pending_.empty() && !is_continuation_byte(c)) add_replacement();
  if (pending_.empty() && line_characters_ >= width_) end_line();
  add_to_line(c);
}

void Page_formatter::add_to_line(unsigned char c) {
  if (c < 0x80) {
    line_ += static_cast<char>(c);
    ++line_characters_;
  } else if (is_continuation_byte(c)) {
    if (pending_.empty()) return add_replacement();
    pending_ += static_cast<char>(c);
    if (--continuation_bytes_expected_ > 0) return;
    line_ += pending_;
    pending_.clear();
    ++line_characters_;
  } else {
    continuation_bytes_expected_ = continuation_bytes_after(c);
    if (continuation_bytes_expected_ == 0) return add_replacement();
    pending_ = static_cast<char>(c);
  }
}

void Page_formatter::add_replacement() {
  line_ += replacement_character_text;
  ++line_characters_;
  pending_.clear();
  continuation_bytes_expected_ = 0;
}

void Page_formatter::end_line() {
  if (!pending_.empty()) add_replacement();
  if (++line_count_ >= body_lines()) return end_page();
  page_ += line_;
  page_ += '\n';
  line_.clear();
  line_characters_ = 0;
}

void Page_formatter::end_page() {
  if (!pending_.empty()) add_replacement();
  page_ += line_;
  page_ += '\f';
  pages_.push_back(std::move(page_));
  page_.clear();
  line_.clear();
  line_characters_ = 0;
  line_count_ = 0;
}

// Every page: heading 1 and "Side k af N", heading 2 and the time of printing, the further
// headings, then the page's body, which ends in a form feed.
std::string Page_formatter::laid_out_pages() const {
  const int heading_width = width_ - page_stamp_width;
  if (heading_width < smallest_heading_width) throw std::runtime_error("Intern fejl: for lille linjebredde");
  const Print_cell_format heading_format{heading_width, Print_cell_format::left, true};
  const Print_cell_format stamp_format{page_stamp_width, Print_cell_format::right, false};
  const auto heading = [&](std::size_t i) { return i < headings_.size() ? headings_[i] : std::string(); };
  const std::string first_line = format_print_cell(heading_format, heading(0));
  const std::string second_line = format_print_cell(heading_format, heading(1));
  // Further headings are printed as they are, but never wider than a line: a line the text
  // printer had to cut would make the page one line longer than the printer's page.
  std::string further_lines;
  for (std::size_t i = 2; i < headings_.size(); ++i) {
    const bool too_wide = ucs_length(headings_[i]) > static_cast<std::size_t>(width_);
    further_lines += too_wide ? format_print_cell({width_, Print_cell_format::left, true}, headings_[i]) : headings_[i];
    further_lines += '\n';
  }
  const std::string page_count = std::to_string(pages_.size());
  std::string text;
  for (std::size_t k = 0; k < pages_.size(); ++k) {
    text += first_line + format_print_cell(stamp_format, "Side " + std::to_string(k + 1) + " af " + page_count) + '\n';
    text += second_line + format_print_cell(stamp_format, local_timestamp()) + '\n';
    text += further_lines;
    text += pages_[k];
  }
  return text;
}

}  // namespace valnor
