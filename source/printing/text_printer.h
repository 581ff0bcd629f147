#pragma once
// The output stream every printout is written into: it cuts the text into lines no wider than
// the device's line width and into pages no longer than its page, and drives the device.

#include "printing/printer_driver.h"

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace valnor {

// Callers insert UTF-8 text. "\n" ends a line, "\f" ends a page, flushing prints the text
// gathered so far as a line; every other character below a space is dropped. A line wider than
// the device is cut into several lines, without regard to words; widths count characters.
//
// The first error of the device ends the printout: it is logged, the stream turns bad and
// everything after it is dropped. finish() then reports it.
class Text_printer : public std::ostream {
public:
  class Implementation : public std::streambuf {
  public:
    explicit Implementation(std::unique_ptr<Printer_driver> driver);
    ~Implementation() override;
    Implementation(const Implementation&) = delete;
    Implementation& operator=(const Implementation&) = delete;

    Printer_driver& driver() const { return *driver_; }

    // See Text_printer::finish.
    void finish();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    enum class Line_end { none, newline, form_feed };

    bool driver_is_ready() const { return driver_->is_ready(); }
    void put(unsigned char c);
    bool flush(Line_end end);
    void emit_line(std::string_view line);
    void end_page_by_form_feed();
    void make_sure_a_page_is_started();
    void end_page();
    void abandon() noexcept;

    std::unique_ptr<Printer_driver> driver_;
    bool document_started_ = false;
    bool page_started_ = false;
    // A page that filled up has ended by itself; a form feed right after it ends nothing more.
    bool page_ended_full_ = false;
    int line_count_ = 0;
    std::string line_;
    // Continuation bytes still expected by the last lead byte; others have nothing to belong to.
    int continuation_bytes_expected_ = 0;
    bool failed_ = false;
    std::string failure_;
    bool finished_ = false;
    int uncaught_exceptions_at_start_;
  };

  // The stream prints through the implementation only when its device is ready; otherwise it
  // is bad from the start and swallows everything.
  explicit Text_printer(std::unique_ptr<Implementation> implementation);
  // Without finish(), the printout is finished here with its errors only logged, unless the
  // printer is destroyed by an exception: then the document is given up and nothing of it is
  // delivered.
  ~Text_printer() override;

  Implementation& implementation() const { return *implementation_; }

  // Prints the rest of the line, ends the page and delivers the document. Throws
  // std::runtime_error "Intet at udskrive" when nothing was printed, the device's first error
  // when the printout failed, or the device's error from delivering it; in each of these cases
  // nothing is delivered (a file being replaced keeps its old content). A printer whose device
  // was never ready has nothing to deliver and returns quietly.
  void finish();

private:
  std::unique_ptr<Implementation> implementation_;
};

std::unique_ptr<Text_printer> make_text_printer(std::unique_ptr<Text_printer::Implementation> implementation);

}  // namespace valnor
