#pragma once
// A small PDF 1.4 writer for pages of text in the standard Type 1 fonts: printouts, notes and
// invoices are written with it.

#include "platform/durable_file.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

// Sizes in millimetres. The writer uses the paper size for the pages' media box; the margins
// and the print area are for whoever places the text.
struct Pdf_geometry {
  double paper_width_mm = 0;
  double paper_height_mm = 0;
  double left_margin_mm = 0;
  double top_margin_mm = 0;
  double right_margin_mm = 0;
  double bottom_margin_mm = 0;
  double print_width_mm = 0;
  double print_height_mm = 0;

  // A4 with a left margin of 20 mm for binding and 9 mm elsewhere; 20 mm at the top of a
  // landscape sheet.
  static Pdf_geometry a4(bool portrait);
};

double mm_to_points(double mm);

// The writer puts each object into the file as it arises; only the cross-reference entries
// stay in memory. The file is written beside its target and replaces it only when finish()
// succeeds, so an unfinished or failed document never replaces what was there.
//
// Calling order: begin_document (or let begin_content_stream do it); per page
// begin_content_stream, then per block of text begin_text, line_out per line and end_text;
// end_content_stream; finish.
class Pdf_printer {
public:
  // Throws std::runtime_error "Filen '<path>' kunne ikke åbnes", with the reason in Danish on
  // a line of its own, when the file cannot be made.
  Pdf_printer(const std::filesystem::path& path, const Pdf_geometry& geometry);
  Pdf_printer(const Pdf_printer&) = delete;
  Pdf_printer& operator=(const Pdf_printer&) = delete;

  // Until finish() or close().
  bool is_open() const { return file_.has_value(); }
  const Pdf_geometry& geometry() const { return geometry_; }

  // Throws std::logic_error "pdf printer driver: nyt dokument kan ikke oprettes" the second
  // time; does nothing once the file is closed.
  void begin_document();
  // Starts the content of a new page, ending the open one.
  void begin_content_stream();
  void end_content_stream();
  // Opens a text object at x, y (points from the lower left corner) whose lines stand
  // leading factor × size apart. Throws std::logic_error "unsupported font name" for a font
  // outside the twelve standard fonts.
  void begin_text(const std::string& base_font, double size, double leading_factor, double x, double y);
  // Shows one line of UTF-8 text one line distance below the previous. Characters outside
  // Windows-1252 show as "?". Throws std::logic_error "Pdf_printer::line_out: textposition
  // mangler" without an open text object.
  void line_out(std::string_view text);
  void end_text();
  // Writes fonts, pages, catalog, information, cross-reference table and trailer, and puts the
  // file in place of its target. Throws Durable_file::write_failed "Fejl ved skrivning af
  // PDF-dokumentet til filen \"<path>\"", with the reason in Danish on a line of its own, when
  // anything written failed; the target keeps its old content then. Nothing happens when no
  // document was begun.
  void finish();
  // Gives the file up unfinished: the target keeps its old content.
  void close() noexcept;

private:
  struct Font_entry {
    std::string resource_name;
    int object_number = 0;
    bool used = false;
  };

  int new_object();
  int current_object() const;
  std::uint64_t position() const { return written_ + buffer_.size(); }
  void write(std::string_view bytes);
  void write_buffer();
  int write_fonts();
  void write_pages(int pages, int pages_tree);
  void write_pages_tree(int pages, int first_page);
  int write_dictionary(std::string_view entries);
  int write_information();
  void write_cross_reference_table_and_trailer(int catalog, int information);

  std::map<std::string, Font_entry> fonts_;
  std::optional<platform::Durable_file> file_;
  std::string buffer_;
  std::uint64_t written_ = 0;
  std::vector<std::uint64_t> object_offsets_;
  Pdf_geometry geometry_;
  bool document_begun_ = false;
  bool content_stream_open_ = false;
  bool text_object_open_ = false;
  int content_stream_object_ = 0;
  std::uint64_t stream_data_start_ = 0;
};

// The body of a PDF literal string for UTF-8 text: Windows-1252 bytes, "?" for a character
// without one, and a backslash before "(", ")" and "\".
std::string escaped_string(std::string_view text);

// The body of a PDF hexadecimal string: FE FF and the text's UTF-16 big-endian bytes.
std::string pdf_utf16_hex_string(std::string_view text);

// A number as PDF content wants it: at most six significant digits, no exponent (magnitudes
// below 1e-4 are 0) and a full stop, whatever the process's locale.
std::string pdf_number(double value);

}  // namespace valnor
