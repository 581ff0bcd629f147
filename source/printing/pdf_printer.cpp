/*
 * Writes a PDF 1.4 file one object at a time, through a buffer that goes to a durable file in
 * blocks of about 64 KiB. object_offsets_ holds each object's file offset, indexed by object
 * number, for the cross-reference table. begin_document writes the header and object 1. Each page
 * is then a content stream with its length object, holding text objects from begin_text, line_out
 * and end_text. finish ends the open stream and writes the used fonts, the pages, the pages tree,
 * outlines, catalog and information, then the table and trailer, and commits the file.
 */
#include "printing/pdf_printer.h"

#include "core/logging.h"
#include "core/md5_sum.h"
#include "core/timestamps.h"
#include "core/utc_timestamp.h"
#include "core/utf_convert.h"
#include "platform/file_error_reason.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace valnor {

namespace {

// Objects go to the file in pieces of about this size.
constexpr std::size_t write_block_size = 1 << 16;

// The one-byte code of every UTF-16 unit that Windows-1252 has, 0 for the others (no
// printable character has the code 0), so that each character costs one look-up.
const std::array<unsigned char, 0x10000>& windows_1252_codes() {
  // The table is built once, on the first call, from the pairs of unicode_to_windows_1252.
  static const auto codes = [] {
    std::array<unsigned char, 0x10000> table{};
    for (const auto& [unit, code] : unicode_to_windows_1252) table[unit] = code;
    return table;
  }();
  return codes;
}

std::string object_reference(int object) {
  return std::to_string(object) + " 0 R";
}

// The cross-reference entry of an object in use: offset, generation 0, CR LF; 20 bytes.
std::string cross_reference_entry(std::uint64_t offset) {
  // Twenty characters and the terminating zero; offset 1234 gives "0000001234 00000 n" and CR LF.
  char entry[21];
  std::snprintf(entry, sizeof entry, "%010llu 00000 n\r\n", static_cast<unsigned long long>(offset));
  return entry;
}

}  // namespace

Pdf_geometry Pdf_geometry::a4(bool portrait) {
  // Sizes are millimetres, and landscape swaps the paper's two sides; the print area is the paper
  // less its margins, as 210 − 20 − 9 = 181 and 297 − 9 − 9 = 279 in portrait.
  if (portrait) return {210, 297, 20, 9, 9, 9, 181, 279};
  return {297, 210, 20, 20, 9, 9, 268, 181};
}

double mm_to_points(double mm) {
  // 72 points to the inch of 25.4 mm, so 210 mm is about 595.28 points.
  return mm * 72.0 / 25.4;
}

std::string pdf_number(double value) {
  // Values that are not finite or lie within 1e-4 of zero are written as 0.
  if (!std::isfinite(value) || std::fabs(value) < 1e-4) return "0";
  std::array<char, 64> text{};
  auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
  // PDF numbers have no exponent, so where six significant digits need one, as 1234567 giving
  // "1.23457e+06", the number is written whole instead: "1234567".
  if (std::string_view(text.data(), static_cast<std::size_t>(end - text.data())).find('e') != std::string_view::npos)
    end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 0).ptr;
  return std::string(text.data(), end);
}

std::string escaped_string(std::string_view text) {
  const auto& codes = windows_1252_codes();
  std::string escaped;
  escaped.reserve(text.size() + 8);
  // Units without a code become '?'; the delimiters '(', ')' and '\' get a backslash so the
  // literal string stays balanced.
  for (const char16_t unit : utf8_to_ucs2(text)) {
    const unsigned char code = codes[unit];
    if (code == 0) {
      escaped += '?';
      continue;
    }
    if (code < 0x20) throw std::runtime_error("escaped_string: illegal character");
    if (code == '(' || code == ')' || code == '\\') escaped += '\\';
    escaped += static_cast<char>(code);
  }
  return escaped;
}

std::string pdf_utf16_hex_string(std::string_view text) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  // Each byte becomes two lowercase hex digits, high half first.
  for (const char c : utf8_to_utf16be_octets(text)) {
    const auto byte = static_cast<unsigned char>(c);
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0F];
  }
  return hex;
}

Pdf_printer::Pdf_printer(const std::filesystem::path& path, const Pdf_geometry& geometry) : geometry_(geometry) {
  try {
    file_.emplace(path, "PDF-dokumentet");
  } catch (const platform::Durable_file::write_failed& error) {
    logging::log_error() << error.what() << ": " << error.reason().message();
    throw std::runtime_error(
        platform::with_file_error_reason("Filen '" + path.string() + "' kunne ikke åbnes", error.reason()));
  }
  // An object's number is its index here, so slot 0 keeps new objects numbered from 1.
  object_offsets_.push_back(0);  // object 0, the head of the free list
  const char* const fonts[][2] = {
      {"Courier", "F1"},         {"Courier-Bold", "F1B"},         {"Courier-Oblique", "F1O"},
      {"Courier-BoldOblique", "F1BO"}, {"Helvetica", "F2"},       {"Helvetica-Bold", "F2B"},
      {"Helvetica-Oblique", "F2O"},    {"Helvetica-BoldOblique", "F2BO"}, {"Times-Roman", "F3"},
      {"Times-Bold", "F3B"},     {"Times-Italic", "F3O"},         {"Times-BoldItalic", "F3BO"},
  };
  // Each font gets its resource name; only fonts that begin_text has marked as used are written by
  // finish.
  for (const auto& [base_font, resource_name] : fonts) fonts_[base_font] = Font_entry{resource_name};
}

void Pdf_printer::write(std::string_view bytes) {
  // After close, or after a failed write or finish, the file is gone and every write throws.
  if (!file_) throw std::logic_error("Pdf_printer: filen er lukket");
  buffer_ += bytes;
  if (buffer_.size() >= write_block_size) write_buffer();
}

// A failed write closes the printer, dropping the file and the buffer, before the error goes on.
void Pdf_printer::write_buffer() {
  try {
    file_->write(buffer_);
  } catch (const platform::Durable_file::write_failed&) {
    close();
    throw;
  }
  written_ += buffer_.size();
  buffer_.clear();
}

int Pdf_printer::new_object() {
  const auto object = static_cast<int>(object_offsets_.size());
  // The offset is taken before the object's header, which is where the cross-reference table must
  // point.
  object_offsets_.push_back(position());
  write(std::to_string(object) + " 0 obj\n");
  return object;
}

int Pdf_printer::current_object() const {
  return static_cast<int>(object_offsets_.size()) - 1;
}

void Pdf_printer::begin_document() {
  if (!file_) return;
  // A second call throws std::logic_error; with the file closed the call does nothing.
  if (document_begun_) throw std::logic_error("pdf printer driver: nyt dokument kan ikke oprettes");
  // The comment's bytes above 127 tell programs that the file holds binary data.
  write("%PDF-1.4\n%aæueåæøiæåæa\n");
  // The first object made after slot 0, so always number 1, which the pages tree names as its
  // ProcSet.
  new_object();  // 1, the ProcSet
  write("[/PDF /Text /ImageB /ImageC /ImageI]\nendobj\n\n");
  document_begun_ = true;
}

// Each page's content is a stream object followed by the object that holds its length, which
// is known only at the stream's end: pages 0, 1, 2 ... have their content in objects 2, 4, 6 ...
void Pdf_printer::begin_content_stream() {
  // Ending the previous page first, and starting the document, keeps page k's stream at object 2 +
  // 2k: the first page has its stream in 2 and its length in 3.
  end_content_stream();
  if (!document_begun_) begin_document();
  content_stream_object_ = new_object();
  // The length is a reference to the object end_content_stream writes right after the stream.
  write("<</Length " + object_reference(content_stream_object_ + 1) + ">>\nstream\n");
  stream_data_start_ = position();
  content_stream_open_ = true;
}

void Pdf_printer::end_content_stream() {
  if (!content_stream_open_) return;
  end_text();
  // Measured before "\nendstream" is written, so that newline is not part of the stream's length.
  const std::uint64_t length = position() - stream_data_start_;
  write("\nendstream\nendobj\n\n");
  new_object();
  write(std::to_string(length) + "\nendobj\n\n");
  content_stream_open_ = false;
}

void Pdf_printer::begin_text(const std::string& base_font, double size, double leading_factor, double x, double y) {
  const auto font = fonts_.find(base_font);
  // An unknown font throws before anything is written.
  if (font == fonts_.end()) throw std::logic_error("unsupported font name");
  end_text();
  if (!content_stream_open_) begin_content_stream();
  // The leading TL is the factor times the size: size 10 with factor 1.2 gives 12.
  write("BT\n/" + font->second.resource_name + " " + pdf_number(size) + " Tf\n" + pdf_number(x) + " " + pdf_number(y) +
        " Td\n" + pdf_number(leading_factor * size) + " TL\n");
  font->second.used = true;
  text_object_open_ = true;
}

void Pdf_printer::line_out(std::string_view text) {
  if (!text_object_open_) throw std::logic_error("Pdf_printer::line_out: textposition mangler");
  // The ' operator moves down one leading before showing the string.
  write("(" + escaped_string(text) + ")'\n");
}

void Pdf_printer::end_text() {
  if (!text_object_open_) return;
  write("ET\n");
  text_object_open_ = false;
}

void Pdf_printer::finish() {
  if (!file_) return;
  // Nothing has been begun, so the file is dropped without a commit.
  if (!document_begun_) return close();
  try {
    end_content_stream();
    // Objects 0 and 1 and two per page: offsets of size 8 mean three pages.
    const int pages = (static_cast<int>(object_offsets_.size()) - 2) / 2;
    // Fonts are numbered first, so the pages tree can list them, and the page objects, written
    // next, start at the number returned.
    const int first_page = write_fonts();
    const int pages_tree = first_page + pages;
    write_pages(pages, pages_tree);
    write_pages_tree(pages, first_page);
    const int outlines = write_dictionary(" /Type /Outlines\n /Count 0\n");
    // A document without pages has no first page to open at.
    const std::string open_action =
        pages > 0 ? " /OpenAction [" + object_reference(first_page) + " /XYZ null null 0]\n" : "";
    const int catalog = write_dictionary(" /Type /Catalog\n /Pages " + object_reference(pages_tree) +
                                         "\n /Outlines " + object_reference(outlines) + "\n" + open_action +
                                         " /Lang(da-DK)\n");
    const int information = write_information();
    write_cross_reference_table_and_trailer(catalog, information);
    // The buffer's last bytes, under a block in size, are written before the commit.
    write_buffer();
    file_->commit();
    file_.reset();
  } catch (...) {
    // Any failure drops the uncommitted file, and the error goes on.
    close();
    throw;
  }
}

void Pdf_printer::close() noexcept {
  file_.reset();
  buffer_.clear();
}

// Returns the number the first page object will get.
int Pdf_printer::write_fonts() {
  for (auto& [base_font, font] : fonts_) {
    if (!font.used) continue;
    font.object_number = write_dictionary(" /Type /Font\n /Subtype /Type1\n /Name /" + font.resource_name +
                                          "\n /BaseFont /" + base_font + "\n /Encoding /WinAnsiEncoding\n");
  }
  return current_object() + 1;
}

void Pdf_printer::write_pages(int pages, int pages_tree) {
  // Page k shows the stream in object 2 + 2k.
  for (int page = 0; page < pages; ++page)
    write_dictionary(" /Type /Page\n /Parent " + object_reference(pages_tree) + "\n /Contents " +
                     object_reference(2 + 2 * page) + "\n");
}

void Pdf_printer::write_pages_tree(int pages, int first_page) {
  // Media box and resources are set on the pages tree, so every page has them through its Parent.
  std::string entries = " /Type /Pages\n /MediaBox [0 0 " + pdf_number(mm_to_points(geometry_.paper_width_mm)) + " " +
                        pdf_number(mm_to_points(geometry_.paper_height_mm)) +
                        "]\n /Resources <<\n  /ProcSet 1 0 R\n  /Font <<\n";
  for (const auto& [base_font, font] : fonts_)
    if (font.used) entries += "   /" + font.resource_name + " " + object_reference(font.object_number) + "\n";
  entries += "  >>\n >>\n /Kids [\n";
  for (int page = 0; page < pages; ++page) entries += "  " + object_reference(first_page + page) + "\n";
  entries += " ]\n /Count " + std::to_string(pages) + "\n";
  write_dictionary(entries);
}

int Pdf_printer::write_dictionary(std::string_view entries) {
  const int object = new_object();
  write("<<\n");
  write(entries);
  write(">>\nendobj\n\n");
  return object;
}

int Pdf_printer::write_information() {
  const int object = new_object();
  write("<<\n /Creator <" + pdf_utf16_hex_string("Varnholt pdf printer") + ">\n /CreationDate (" + pdf_date_now() +
        ")\n>>\n\nendobj\n\n");
  return object;
}

void Pdf_printer::write_cross_reference_table_and_trailer(int catalog, int information) {
  const std::uint64_t table = position();
  // Object 0 is the head of the free list, with generation 65535.
  write("xref\n0 " + std::to_string(object_offsets_.size()) + "\n0000000000 65535 f\r\n");
  for (std::size_t object = 1; object < object_offsets_.size(); ++object)
    write(cross_reference_entry(object_offsets_[object]));
  // The identifier only has to differ from one document to the next.
  const std::string identifier = "<" + MD5Sum(utc_timestamp_microseconds() + "Varnholt ApS").hex_digest() + ">";
  write("trailer\n<<\n /Size " + std::to_string(object_offsets_.size()) + "\n /Root " + object_reference(catalog) +
        "\n /ID [" + identifier + " " + identifier + "]\n /Info " + object_reference(information) +
        "\n>>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
}

}  // namespace valnor
