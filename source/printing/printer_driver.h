#pragma once
// The device that puts the lines of a printout on pages: a PDF file or a printer queue.

#include <string_view>

namespace valnor {

// Every operation has a harmless default, so a device overrides only what it does. The text
// printer calls them in the order begin_document, then for each page begin_page, line_out per
// line and end_page, then end_document.
class Printer_driver {
public:
  virtual ~Printer_driver() = default;

  // False when the device cannot print, for instance once it is closed or finished.
  virtual bool is_ready() const { return true; }
  // Gives the device up without finishing the document: nothing of it is delivered.
  virtual void close() {}
  // Prints one line (UTF-8) at the 0-based line position of the current page.
  virtual void line_out(int /*line_number*/, std::string_view /*text*/) {}
  virtual int characters_per_line() const { return 80; }
  virtual int lines_per_page() const { return 30; }
  virtual void begin_document() {}
  virtual void begin_page() {}
  virtual void end_page() {}
  // Delivers the document; a failure to do so throws.
  virtual void end_document() {}
};

}  // namespace valnor
