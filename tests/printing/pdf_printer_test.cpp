/*
 * Tests Pdf_printer, which writes the PDF file itself, along with its helpers escaped_string,
 * pdf_utf16_hex_string and pdf_number. A page is made by begin_content_stream, then blocks of
 * begin_text, line_out and end_text, then end_content_stream. finish() completes the file and only
 * then replaces the target, while begin_document alone starts a document with no pages. The tests
 * read the file back and check object bodies by their numbers, the font resources, the document
 * identifier, refused misuse and when the target changes.
 */
#include "printing/pdf_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "printing/comma_decimal_locale.h"
#include "support/expect_error.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_file;
using testing::Temporary_folder;

// One page with one block of text per font, as the invoice document places its blocks.
void write_page(Pdf_printer& printer, const std::vector<std::string>& fonts) {
  // write_page never calls begin_document, so the first content stream starts the document by
  // itself.
  printer.begin_content_stream();
  double y = 780;
  for (const std::string& font : fonts) {
    // The arguments are font, size 11, a line spacing factor of 1.2 and the start position. 11 ×
    // 1.2 gives the leading 13.2 seen in the stream.
    printer.begin_text(font, 11, 1.2, 56.6929, y);
    printer.line_out("Skrevet med " + font);
    printer.end_text();
    // Text blocks go down the page 40 points apart, starting from y 780.
    y -= 40;
  }
  printer.end_content_stream();
}

std::string object_text(const std::string& pdf, int object) {
  // The leading newline keeps object 1 from matching inside "11 0 obj". The result is the body up
  // to the next endobj, or empty if there is no such object.
  const std::string start = "\n" + std::to_string(object) + " 0 obj\n";
  const auto begin = pdf.find(start);
  if (begin == std::string::npos) return "";
  return pdf.substr(begin + start.size(), pdf.find("endobj", begin) - begin - start.size());
}

TEST(pdf_printer_test, a_one_page_document_has_its_objects_in_the_documented_order) {
  const Temporary_folder folder;
  const auto path = folder / "side.pdf";
  Pdf_printer printer(path, Pdf_geometry::a4(true));
  write_page(printer, {"Courier"});
  printer.finish();
  const std::string pdf = read_file(path);

  EXPECT_EQ(pdf.substr(0, 38), "%PDF-1.4\n%aæueåæøiæåæa\n1 0 obj\n");
  // With one page and one font the object numbers are fixed: 1 procedure set, 2 content stream, 3
  // its length, 4 font, 5 page, 6 page tree, 7 outlines, 8 catalog and 9 info. Counting entry 0,
  // that gives the 10 entries of the cross-reference table.
  EXPECT_EQ(object_text(pdf, 4),
            "<<\n /Type /Font\n /Subtype /Type1\n /Name /F1\n /BaseFont /Courier\n /Encoding /WinAnsiEncoding\n>>\n");
  EXPECT_EQ(object_text(pdf, 5), "<<\n /Type /Page\n /Parent 6 0 R\n /Contents 2 0 R\n>>\n");
  EXPECT_EQ(object_text(pdf, 6),
            "<<\n /Type /Pages\n /MediaBox [0 0 595.276 841.89]\n /Resources <<\n  /ProcSet 1 0 R\n  /Font <<\n"
            "   /F1 4 0 R\n  >>\n >>\n /Kids [\n  5 0 R\n ]\n /Count 1\n>>\n");
  EXPECT_EQ(object_text(pdf, 8),
            "<<\n /Type /Catalog\n /Pages 6 0 R\n /Outlines 7 0 R\n /OpenAction [5 0 R /XYZ null null 0]\n"
            " /Lang(da-DK)\n>>\n");
  EXPECT_NE(pdf.find("xref\n0 10\n"), std::string::npos);
  EXPECT_NE(pdf.find(" /Size 10\n /Root 8 0 R\n"), std::string::npos);
  EXPECT_NE(pdf.find(" /Info 9 0 R\n"), std::string::npos);
  testing::expect_cross_references_point_at_their_objects(pdf);
  testing::expect_valid_pdf(path);

  const std::string stream_start = "2 0 obj\n<</Length 3 0 R>>\nstream\n";
  const auto data = pdf.find(stream_start) + stream_start.size();
  const auto length = pdf.find("\nendstream", data) - data;
  // The stream length is kept in object 3 and must equal the bytes between "stream" and
  // "endstream".
  EXPECT_EQ(object_text(pdf, 3), std::to_string(length) + "\n");
  // The ' operator moves to the next line before it shows the string, which is why TL sets the
  // spacing first.
  EXPECT_EQ(pdf.substr(data, length), "BT\n/F1 11 Tf\n56.6929 780 Td\n13.2 TL\n(Skrevet med Courier)'\nET\n");
}

TEST(pdf_printer_test, only_the_fonts_used_are_listed_in_the_order_of_their_names) {
  const Temporary_folder folder;
  const auto path = folder / "skrifter.pdf";
  Pdf_printer printer(path, Pdf_geometry::a4(true));
  write_page(printer, {"Times-Roman", "Courier-Bold", "Helvetica-BoldOblique", "Courier"});
  printer.finish();
  const std::string pdf = read_file(path);
  // Resource names follow family and style, not the order of use: Times-Roman, used first, is
  // still F3 and comes last. The objects 4 to 7 follow the same order.
  EXPECT_NE(pdf.find("  /Font <<\n   /F1 4 0 R\n   /F1B 5 0 R\n   /F2BO 6 0 R\n   /F3 7 0 R\n  >>\n"),
            std::string::npos);
  // Plain Helvetica was never used, so it must not be listed.
  EXPECT_EQ(pdf.find("/Helvetica\n"), std::string::npos);
  testing::expect_valid_pdf(path);
  testing::expect_cross_references_point_at_their_objects(pdf);
  const std::string text = testing::pdf_text(path);
  for (const char* font : {"Times-Roman", "Courier-Bold", "Helvetica-BoldOblique", "Courier"})
    EXPECT_NE(text.find(std::string("Skrevet med ") + font), std::string::npos) << font;
}

TEST(pdf_printer_test, a_document_without_pages_opens_at_no_page) {
  const Temporary_folder folder;
  const auto path = folder / "tom.pdf";
  Pdf_printer printer(path, Pdf_geometry::a4(false));
  printer.begin_document();
  printer.finish();
  const std::string pdf = read_file(path);
  // With no pages, the page tree becomes object 2, its Kids list is empty and its Count is 0.
  EXPECT_EQ(object_text(pdf, 2),
            "<<\n /Type /Pages\n /MediaBox [0 0 841.89 595.276]\n /Resources <<\n  /ProcSet 1 0 R\n  /Font <<\n"
            "  >>\n >>\n /Kids [\n ]\n /Count 0\n>>\n");
  // There is no page to open at, so the catalog leaves out OpenAction.
  EXPECT_EQ(pdf.find("/OpenAction"), std::string::npos);
  testing::expect_cross_references_point_at_their_objects(pdf);
  testing::expect_valid_pdf(path);
}

TEST(pdf_printer_test, every_document_gets_an_identifier_of_its_own) {
  const Temporary_folder folder;
  std::set<std::string> identifiers;
  for (const char* name : {"a.pdf", "b.pdf"}) {
    Pdf_printer printer(folder / name, Pdf_geometry::a4(true));
    printer.begin_document();
    printer.finish();
    const std::string pdf = read_file(folder / name);
    // The ID array holds two strings of 32 hex digits. They are equal in a new document, and two
    // files get different ones.
    const auto start = pdf.find("/ID [<") + 6;
    const std::string first = pdf.substr(start, 32);
    // The 37 characters are "> <", the 32 digits again, and ">]".
    EXPECT_EQ(pdf.substr(start + 32, 37), "> <" + first + ">]");
    identifiers.insert(first);
  }
  EXPECT_EQ(identifiers.size(), 2u);
}

TEST(pdf_printer_test, misuse_is_refused) {
  const Temporary_folder folder;
  Pdf_printer printer(folder / "x.pdf", Pdf_geometry::a4(true));
  // The refusals come in this order: line_out with no text position, a font it does not know, a
  // second begin_document, and any use after close().
  testing::expect_error<std::logic_error>([&] { printer.line_out("x"); }, "Pdf_printer::line_out: textposition mangler");
  testing::expect_error<std::logic_error>([&] { printer.begin_text("Arial", 10, 1.2, 0, 0); }, "unsupported font name");
  printer.begin_document();
  testing::expect_error<std::logic_error>([&] { printer.begin_document(); },
                                          "pdf printer driver: nyt dokument kan ikke oprettes");
  printer.close();
  testing::expect_error<std::logic_error>([&] { printer.begin_content_stream(); }, "Pdf_printer: filen er lukket");
}

TEST(pdf_printer_test, the_file_replaces_its_target_only_when_finished) {
  const Temporary_folder folder;
  const auto path = folder / "rapport.pdf";
  testing::write_file(path, "gammel udskrift");
  {
    Pdf_printer printer(path, Pdf_geometry::a4(true));
    write_page(printer, {"Courier"});
  }
  // Destroyed without finish(), the printer leaves the old file and removes its own temporary.
  EXPECT_EQ(read_file(path), "gammel udskrift");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"rapport.pdf"});
  Pdf_printer printer(path, Pdf_geometry::a4(true));
  write_page(printer, {"Courier"});
  printer.finish();
  // finish() also closes the printer.
  EXPECT_FALSE(printer.is_open());
  testing::expect_valid_pdf(path);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"rapport.pdf"});
}

TEST(pdf_printer_test, a_file_that_cannot_be_made_is_named_in_the_error) {
  const Temporary_folder folder;
  struct Case {
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {
      {folder / "findes-ikke" / "x.pdf", "Filen eller mappen findes ikke."},
      {"/dev/full", "Der er ikke adgang til at skrive her."},  // never replaced by a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Both targets are refused in the constructor, before any page is written.
    testing::expect_runtime_error([&] { Pdf_printer printer(c.path, Pdf_geometry::a4(true)); },
                                  "Filen '" + c.path.string() + "' kunne ikke åbnes\n" + c.reason);
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{});
}

TEST(escaped_string_test, writes_windows_1252_bytes_and_escapes_what_pdf_strings_need) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each character becomes one Windows-1252 byte, and parentheses and backslash get a backslash
  // before them. Characters with no such byte, DEL and broken sequences each become "?".
  const Case cases[] = {
      {"æøå ÆØÅ", "\xE6\xF8\xE5 \xC6\xD8\xC5"},
      {"€ 100", "\x80 100"},
      {"(a) \\ b", "\\(a\\) \\\\ b"},
      {"\xC4\x81", "?"},          // a Latvian long a has no Windows-1252 byte
      {"\xF0\x9F\x98\x80", "?"},  // nor has anything outside the basic plane
      {"\x7F", "?"},
      {"a\xFF" "b", "a?b"},       // a broken sequence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(escaped_string(c.text), c.expected);
  }
}

TEST(pdf_utf16_hex_string_test, writes_the_byte_order_mark_and_big_endian_units) {
  // The byte order mark comes first, then each UTF-16 unit as four lower-case hex digits, high
  // byte first: A is 0041, æ is 00e6 and € is 20ac.
  EXPECT_EQ(pdf_utf16_hex_string("Aæ€"), "feff004100e620ac");
}

TEST(pdf_number_test, six_significant_digits_a_full_stop_and_never_an_exponent) {
  const testing::Comma_decimal_locale danish_numbers;
  struct Case {
    double value;
    const char* expected;
  };
  // The results keep a full stop under a comma locale and drop trailing zeros. 1234567.8 becomes
  // the whole number 1234568 with no exponent, 999999.7 carries over to 1000000, and ±0.00009
  // print as 0 with no sign.
  const Case cases[] = {
      {56.69291338, "56.6929"}, {816.3779527, "816.378"}, {10.68903, "10.689"}, {12.0, "12"},
      {-3.25, "-3.25"},         {0.00012345, "0.00012345"}, {0.00009, "0"},   {-0.00009, "0"},
      {1234567.8, "1234568"},   {999999.7, "1000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(pdf_number(c.value), c.expected);
  }
}

}  // namespace
}  // namespace valnor
