#pragma once
// Lays a printout out in pages, each headed by the caller's heading lines, "Side n af N" and the
// time of printing, and writes them into a text printer.

#include "printing/text_printer.h"

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace valnor {

// Callers add their headings first, then insert the body text (UTF-8): "\n" ends a line, "\f"
// ends a page, a line wider than the printer wraps, other control characters are dropped and a
// broken UTF-8 sequence shows as the replacement character. Only the end of the formatter,
// when the number of pages is known, writes the pages into the target; nothing reaches the
// printer before. The target must outlive the formatter.
class Page_formatter : private std::streambuf, public std::ostream {
public:
  // Text written to a formatter over a target that is not in a good state is swallowed.
  explicit Page_formatter(Text_printer& target);
  // Writes every page into the target in one insertion. Never throws: an error is logged
  // ("~Page_formatter: <text>") and then nothing is written.
  ~Page_formatter() override;
  Page_formatter(const Page_formatter&) = delete;
  Page_formatter& operator=(const Page_formatter&) = delete;

  // Returns the number of heading lines. From the third on, each takes one body line from
  // every page; a page keeps at least one.
  int add_heading(const std::string& text);

  int body_lines() const;

protected:
  std::streambuf::int_type overflow(std::streambuf::int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
  void put(unsigned char c);
  void add_to_line(unsigned char c);
  void add_replacement();
  void end_line();
  void end_page();
  std::string laid_out_pages() const;

  Text_printer& target_;
  std::vector<std::string> headings_;
  std::vector<std::string> pages_;
  int width_;
  int lines_per_page_;
  int line_count_ = 0;
  std::string line_;
  int line_characters_ = 0;
  std::string pending_;
  int continuation_bytes_expected_ = 0;
  std::string page_;
};

}  // namespace valnor
