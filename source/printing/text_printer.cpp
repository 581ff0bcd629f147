/*
 * Turns bytes written to a std::ostream into pages for a Printer_driver. Implementation is the
 * stream's buffer: it keeps UTF-8 sequences whole in line_, and on a newline, form feed or sync,
 * flush cuts the line to the driver's width and hands each piece to emit_line. emit_line starts
 * the document and the page when first needed, and ends a page once it is full. finish ends the
 * last page and the document; after any driver failure it closes the driver instead, so nothing
 * partial is delivered.
 */
#include "printing/text_printer.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/utf_convert.h"
#include "printing/utf8_bytes.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace valnor {

using detail::continuation_bytes_after;
using detail::is_continuation_byte;

// The count of exceptions in flight now lets the destructor tell unwinding from a normal end.
Text_printer::Implementation::Implementation(std::unique_ptr<Printer_driver> driver)
    : driver_(std::move(driver)), uncaught_exceptions_at_start_(std::uncaught_exceptions()) {}

Text_printer::Implementation::~Implementation() {
  if (finished_) return;
  // When leaving by an exception, the printout is given up rather than delivered half done;
  // otherwise it is finished, with any error logged, since a destructor must not throw.
  if (std::uncaught_exceptions() > uncaught_exceptions_at_start_) {
    abandon();
    return;
  }
  try {
    finish();
  } catch (const std::exception& error) {
    logging::log_error() << "Text_printer: " << error.what();
  }
}

void Text_printer::Implementation::put(unsigned char c) {
  if (c < 0x80) {
    continuation_bytes_expected_ = 0;
  } else if (is_continuation_byte(c)) {
    // A continuation byte without its lead byte is no character; kept, it would make a line
    // that no cutting can shorten.
    if (continuation_bytes_expected_ == 0) return;
    --continuation_bytes_expected_;
  } else {
    continuation_bytes_expected_ = continuation_bytes_after(c);
  }
  line_ += static_cast<char>(c);
}

Text_printer::Implementation::int_type Text_printer::Implementation::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  // Once the driver has failed, every further byte is refused, which makes the stream set its
  // badbit.
  if (failed_) return traits_type::eof();
  const auto byte = static_cast<unsigned char>(traits_type::to_char_type(c));
  if (byte == '\n' || byte == '\f') {
    if (!flush(byte == '\n' ? Line_end::newline : Line_end::form_feed)) return traits_type::eof();
  } else if (byte >= 0x20) {
    put(byte);
  }
  return c;
}

std::streamsize Text_printer::Implementation::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i)
    if (traits_type::eq_int_type(overflow(traits_type::to_int_type(text[i])), traits_type::eof())) return i;
  return count;
}

int Text_printer::Implementation::sync() {
  return flush(Line_end::none) ? 0 : -1;
}

bool Text_printer::Implementation::flush(Line_end end) {
  if (failed_) return false;
  try {
    if (!line_.empty()) {
      // Without a ready driver, 80 only bounds the pieces, and emit_line drops them. For example,
      // 200 code points at 80 per line go out as 80, 80 and 40.
      const int width = driver_is_ready() ? std::max(1, driver_->characters_per_line()) : 80;
      const std::string_view line = line_;
      for (std::size_t start = 0; start < line.size();) {
        const std::size_t length = char_length_of_leading_ucs_code_points(width, line.substr(start));
        emit_line(line.substr(start, length));
        start += length;
      }
      line_.clear();
    } else if (end == Line_end::newline) {
      emit_line({});
    }
    continuation_bytes_expected_ = 0;
    if (end == Line_end::form_feed) end_page_by_form_feed();
    return true;
  } catch (const std::exception& error) {
    logging::log_error() << "Text_printer::Implementation::flush: " << error.what();
    failed_ = true;
    failure_ = error.what();
    line_.clear();
    return false;
  }
}

// A page ends by itself once its last line is printed, so that no line lands in the margin.
void Text_printer::Implementation::emit_line(std::string_view line) {
  if (!driver_is_ready()) return;
  make_sure_a_page_is_started();
  page_ended_full_ = false;
  driver_->line_out(line_count_, line);
  ++line_count_;
  // line_count_ counts from 0: with 30 lines per page, the line sent at position 29 ends the page
  // and the count restarts at 0.
  if (line_count_ >= driver_->lines_per_page()) {
    end_page();
    page_ended_full_ = true;
  }
}

// A form feed that follows a page which has just filled up belongs to that page: the page
// formatter ends every full page with one. Any other form feed ends the page, and one with
// no page started gives an empty page.
void Text_printer::Implementation::end_page_by_form_feed() {
  // Clears the flag in the same step, so only the first form feed after a full page is absorbed.
  if (std::exchange(page_ended_full_, false)) return;
  if (!driver_is_ready()) return;
  make_sure_a_page_is_started();
  end_page();
}

void Text_printer::Implementation::make_sure_a_page_is_started() {
  if (!document_started_) {
    driver_->begin_document();
    document_started_ = true;
  }
  if (!page_started_) {
    driver_->begin_page();
    page_started_ = true;
  }
}

void Text_printer::Implementation::end_page() {
  if (!page_started_) return;
  driver_->end_page();
  page_started_ = false;
  line_count_ = 0;
}

void Text_printer::Implementation::abandon() noexcept {
  finished_ = true;
  call_ignoring_exceptions([this] { driver_->close(); });
}

void Text_printer::Implementation::finish() {
  if (finished_) return;
  flush(Line_end::none);
  if (failed_) {
    abandon();
    throw std::runtime_error(failure_);
  }
  if (!document_started_) {
    // A device that never was ready has had nothing asked of it.
    if (!driver_is_ready()) {
      finished_ = true;
      return;
    }
    // A ready device with nothing printed is closed and the call throws, rather than delivering an
    // empty document.
    abandon();
    throw std::runtime_error("Intet at udskrive");
  }
  try {
    end_page();
    driver_->end_document();
    finished_ = true;
  } catch (...) {
    failed_ = true;
    abandon();
    throw;
  }
}

Text_printer::Text_printer(std::unique_ptr<Implementation> implementation)
    : std::ostream(nullptr), implementation_(std::move(implementation)) {
  // Without a ready driver the stream keeps a null buffer, so its badbit stays set and every write
  // is ignored.
  if (implementation_->driver().is_ready()) rdbuf(implementation_.get());
}

Text_printer::~Text_printer() = default;

void Text_printer::finish() {
  implementation_->finish();
}

std::unique_ptr<Text_printer> make_text_printer(std::unique_ptr<Text_printer::Implementation> implementation) {
  return std::make_unique<Text_printer>(std::move(implementation));
}

}  // namespace valnor
