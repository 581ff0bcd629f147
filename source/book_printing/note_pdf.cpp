/*
 * Writes a typed note as a PDF in a fresh temporary subfolder, wrapping the text to
 * wrapped_line_width. If printing throws, the folder is removed before the error passes on.
 */
#include "book_printing/note_pdf.h"

#include "core/logging.h"
#include "core/temp_directory.h"
#include "core/wrapped_lines.h"
#include "printing/pdf_driver.h"

#include <system_error>

namespace valnor {

namespace {

constexpr bool portrait = true;

}  // namespace

std::filesystem::path write_note_pdf(std::string_view text) {
  // The empty-text check comes first, so no folder is made for an empty text.
  if (text.empty()) return {};
  const std::filesystem::path folder = make_subdir();
  const std::filesystem::path path = folder / "notat.pdf";
  try {
    const std::unique_ptr<Text_printer> printer =
        make_pdf_text_printer(static_cast<int>(wrapped_line_width), portrait, path);
    write_lines(*printer, wrap_lines(text));
    printer->finish();
  } catch (const std::exception& error) {
    logging::log_error() << "write_note_pdf: " << error.what();
    // The error_code overload of remove_all keeps a failed cleanup from replacing the printer's
    // exception, which the bare throw rethrows unchanged.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    throw;
  }
  return path;
}

}  // namespace valnor
