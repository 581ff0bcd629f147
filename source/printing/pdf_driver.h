#pragma once
// The printer driver that puts the lines of a text printout on A4 pages of a PDF file.

#include "printing/pdf_printer.h"
#include "printing/printer_driver.h"
#include "printing/text_printer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace valnor {

struct Print_layout {
  int characters_per_line = 80;
  bool portrait = true;
};

// Lines in a fixed-pitch font whose size makes the given number of characters fill the print
// width of A4 (Pdf_geometry::a4), 1.2 times the font size apart; a page holds the whole lines
// that fit into the print height. The document is delivered by end_document, which puts the
// file in place.
class Pdf_driver : public Printer_driver {
public:
  // Throws std::runtime_error "Filen '<path>' kunne ikke åbnes". The base font is one of the
  // standard Courier fonts.
  Pdf_driver(const std::filesystem::path& path, int characters_per_line, bool portrait,
             const std::string& base_font = "Courier");

  bool is_ready() const override { return printer_.is_open(); }
  void close() override { printer_.close(); }
  void line_out(int line_number, std::string_view text) override;
  int characters_per_line() const override { return characters_per_line_; }
  int lines_per_page() const override { return lines_per_page_; }
  void begin_document() override { printer_.begin_document(); }
  void begin_page() override;
  void end_page() override;
  void end_document() override { printer_.finish(); }

private:
  void position_at_line(int line_number);

  Pdf_printer printer_;
  std::string base_font_;
  int characters_per_line_;
  double text_x_;
  double top_y_;
  double font_size_;
  double line_height_;
  int lines_per_page_;
  int next_line_ = 0;
  bool page_open_ = false;
  bool text_open_ = false;
};

// A text printer that writes the file, into a folder the user chose: what earlier PDF files
// cut off there with their process left goes first. Throws std::runtime_error "Filen '<path>'
// kunne ikke åbnes" when the file cannot be made.
std::unique_ptr<Text_printer> make_pdf_text_printer(const Print_layout& layout, const std::filesystem::path& path);

// The same for callers that have the two numbers of the layout: notes print 80 characters
// in portrait.
inline std::unique_ptr<Text_printer> make_pdf_text_printer(int characters_per_line, bool portrait,
                                                           const std::filesystem::path& path) {
  return make_pdf_text_printer(Print_layout{characters_per_line, portrait}, path);
}

}  // namespace valnor
