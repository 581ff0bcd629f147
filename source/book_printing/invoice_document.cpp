/*
 * Builds the PDF of an invoice or credit note. invoice_body_groups turns the draft into line
 * groups: the reference, each item, the totals, the payment text and the greeting.
 * paginate_invoice_body packs whole groups onto pages, and write_invoice_document draws the fixed
 * template blocks around each page's body. generate_invoice checks the header, reads the
 * templates, names the file with invoice_file_name inside a new temporary subfolder, and rethrows
 * any std::exception as Invoice_document_error. The template values "antalsider" and "side" are
 * set before the templates that may use them are processed.
 */
#include "book_printing/invoice_document.h"

#include <string>
#include <utility>

#include "core/logging.h"
#include "core/temp_directory.h"
#include "core/text_cleaning.h"
#include "core/utf_convert.h"
#include "platform/file_error_reason.h"
#include "printing/pdf_printer.h"
#include "printing/text_block.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/invoicing/template_language.h"
#include "talvero_engine/vouchers/voucher_file_names.h"

namespace valnor {

namespace {

const Text_font small_font{"Courier", 8, 1.5};
const Text_font heading_font{"Courier-Bold", 12, 1.0};
const Text_font title_font{"Courier-Bold", 25, 1.5};
const Text_font body_font{"Courier-BoldOblique", 12, 1.2};

// The page is A4; the blocks are placed in millimetres from its lower left corner.
constexpr double left_x = 20;
constexpr double right_x = 115;
constexpr double full_width = 185;
constexpr double half_width = 90;
// The first page's body starts lower (210 against 260) to leave room for the title, address and
// issuer blocks, which only page 0 draws between 250 and 280.
const Text_block first_page_body{{}, body_font, left_x, 210, full_width, 185};
const Text_block later_page_body{{}, body_font, left_x, 260, full_width, 235};

// The body's three columns, from the characters of a body line: line texts end 24 before its
// end, amounts and folded texts 4 before it, and VAT codes at it.
const int body_width = body_font.characters_per_line(full_width);
// For a body line of, say, 80 characters, line texts fold at 56, amounts end at 76 and VAT codes
// end at 80.
const int line_text_width = body_width - 24;
const int amount_column = body_width - 4;
const int vat_code_column = body_width;

// The longest file name that Linux file systems take, in bytes.
constexpr int longest_file_name = 255;
// The backslash in "?\?" keeps the two question marks from being read as a trigraph by compilers
// that still support them.
constexpr std::string_view file_name_template =
    "<art> <fakturanummer> fra <firmanavn><??kladde!!> - KLADDE<!!kladde?\?>.pdf";

// Each input line is folded to the width and appended to one list; no input lines give an empty
// list.
Line_list folded(const std::vector<std::string>& lines, int width) {
  Line_list result;
  for (const std::string& line : lines) line_fold(result, line, width);
  return result;
}

Text_block block(Line_list lines, const Text_font& font, double x, double y, double width, double height) {
  return Text_block{std::move(lines), font, x, y, width, height};
}

// Amounts end at their column, their captions at the end of the line texts.
void add_amount_line(Line_list& lines, const std::string& caption, const Money& amount) {
  add_empty_line(lines);
  append_right_aligned(lines, utf8_to_utf16(caption), line_text_width);
  append_right_aligned(lines, utf8_to_utf16(amount.to_signed_text() + " kr"), amount_column);
}

Line_list totals_group(const Invoice_calculation& calculation) {
  // The totals open with a rule of underscores that reaches exactly where the amounts end.
  Line_list lines{std::u16string(static_cast<std::size_t>(amount_column), u'_')};
  add_amount_line(lines, "Momspligtigt beløb:", calculation.subtotal_subject_to_vat);
  for (const auto& [spec, vat] : calculation.vat_per_vat_code)
    add_amount_line(lines, "Moms, " + vat_rate_text(spec) + "% (" + spec.code + "):", vat);
  // The VAT-free subtotal is printed only when it is not null.
  if (!calculation.subtotal_vat_free.is_null())
    add_amount_line(lines, "Momsfrit beløb:", calculation.subtotal_vat_free);
  add_amount_line(lines, "Total:", calculation.invoice_total);
  add_empty_line(lines);
  // A double rule of 26 '=' ends at the amount column, under the total.
  append_right_aligned(lines, std::u16string(26, u'='), amount_column);
  add_empty_line(lines);
  return lines;
}

}  // namespace

// Each item is a group of its own, so its folded text and amount never split across a page break.
std::vector<Line_list> invoice_body_groups(const Invoice_draft& draft, const Invoice_templates& templates,
                                           const Invoice_print_data& data) {
  std::vector<Line_list> groups;
  if (!draft.reference.empty()) {
    Line_list& reference = groups.emplace_back();
    line_fold(reference, "Deres reference: " + draft.reference, amount_column);
    add_empty_line(reference);
    add_empty_line(reference);
  }
  for (const Invoice_item& item : draft.items) {
    Line_list& line = groups.emplace_back();
    line_fold(line, item.line_text(), line_text_width);
    // Text lines get no amount and no VAT code.
    if (!item.is_text_line()) {
      append_right_aligned(line, utf8_to_utf16(item.line_total.to_signed_text() + " kr"), amount_column);
      append_right_aligned(line, utf8_to_utf16(item.product.momskode), vat_code_column);
    }
    add_empty_line(line);
  }
  const Invoice_calculation& calculation = draft.invoice_calculation;
  groups.push_back(totals_group(calculation));
  // Credit notes get no payment text; data.uses_fik picks the FI template over the transfer
  // template.
  if (!calculation.is_credit_note)
    groups.push_back(folded(
        process_template_lines(data.uses_fik ? templates.fi_payment : templates.transfer_payment, data.values),
        amount_column));
  if (const std::string greeting = greeting_text(data); !greeting.empty()) {
    std::vector<std::string> pieces = split_at_line_marks(greeting);
    // The extra empty piece gives the greeting a trailing blank line.
    pieces.emplace_back();
    groups.push_back(folded(pieces, amount_column));
  }
  return groups;
}

// Packs greedily and in order. With 36 lines on the first page and 46 on later ones, groups of 30,
// 10 and 40 give page 1 the 30 (6 left), page 2 the 10 (36 left), and page 3 the 40. No groups
// still give one empty page. A first group too long for page 1 but not for a later page leaves
// page 1's body empty.
std::vector<Line_list> paginate_invoice_body(const std::vector<Line_list>& groups) {
  const std::size_t later_capacity = static_cast<std::size_t>(later_page_body.line_capacity());
  std::vector<Line_list> pages(1);
  std::size_t left = static_cast<std::size_t>(first_page_body.line_capacity());
  for (const Line_list& group : groups) {
    // The throw is checked only against a later page's capacity, since a group that moves always
    // lands on a fresh later page.
    if (group.size() > left) {
      if (group.size() > later_capacity)
        throw std::runtime_error("Problem med fakturaskabelon: ikke plads nok til fakturaindhold");
      pages.emplace_back();
      left = later_capacity;
    }
    pages.back().insert(pages.back().end(), group.begin(), group.end());
    left -= group.size();
  }
  return pages;
}

// Worked case: if the full name is 300 bytes and the name without the company is 40 bytes, the
// company name is cut by byte_length_limit to at most 215 bytes.
std::string invoice_file_name(const Invoice_print_data& data) {
  std::string name = make_safe_file_name(process_template_text(file_name_template, data.values));
  if (name.size() <= static_cast<std::size_t>(longest_file_name)) return name;
  // Only the company's name can be long: it gets what the rest of the name leaves.
  Key_values values = data.values;
  const std::string company = make_safe_file_name(values["firmanavn"]);
  values["firmanavn"].clear();
  const std::size_t rest = make_safe_file_name(process_template_text(file_name_template, values)).size();
  values["firmanavn"] = byte_length_limit(longest_file_name - static_cast<int>(rest), company);
  return make_safe_file_name(process_template_text(file_name_template, values));
}

void write_invoice_document(const std::filesystem::path& path, const Invoice_draft& draft,
                            const Invoice_templates& templates, Invoice_print_data data) {
  Pdf_printer printer(path, Pdf_geometry::a4(true));
  // The pages are laid out before anything is drawn, so that "antalsider" is known to every
  // template.
  const std::vector<Line_list> pages = paginate_invoice_body(invoice_body_groups(draft, templates, data));
  data.values["antalsider"] = std::to_string(pages.size());
  const int heading_width = heading_font.characters_per_line(half_width);
  const int small_width = small_font.characters_per_line(full_width);
  // The KLADDE mark sits above the title (280 against 270) and is drawn only for previews.
  const Text_block mark = block({u"KLADDE"}, title_font, right_x, 280, 80, 10);
  const Text_block title =
      block({draft.invoice_calculation.is_credit_note ? u"KREDITNOTA" : u"FAKTURA"}, title_font, right_x, 270, 80, 10);
  // The address and issuer are processed once, before "side" is set, and only page 0 draws them.
  const Text_block address = block(folded(process_template_lines(templates.address, data.values), heading_width),
                                   heading_font, left_x, 250, half_width, 25);
  const Text_block issuer = block(folded(process_template_lines(templates.issuer, data.values), heading_width),
                                  heading_font, right_x, 250, half_width, 25);

  for (std::size_t page = 0; page < pages.size(); ++page) {
    // Page numbers in "side" count from 1.
    data.values["side"] = std::to_string(page + 1);
    printer.begin_content_stream();
    render_text_block(block(folded(process_template_lines(templates.top, data.values), small_width), small_font,
                            left_x, 290, full_width, 15),
                      printer);
    if (data.is_preview) render_text_block(mark, printer);
    if (page == 0) {
      render_text_block(title, printer);
      render_text_block(address, printer);
      render_text_block(issuer, printer);
    }
    // A copy of the page layout is taken, with only its lines replaced by this page's share.
    Text_block body = page == 0 ? first_page_body : later_page_body;
    body.lines = pages[page];
    render_text_block(body, printer);
    render_text_block(block(folded(process_template_lines(templates.footer, data.values), small_width), small_font,
                            left_x, 20, full_width, 15),
                      printer);
    printer.end_content_stream();
  }
  printer.finish();
}

std::filesystem::path generate_invoice(const Book& book, const std::filesystem::path& templates_folder,
                                       const Invoice_draft& draft, bool is_preview, const Confirm& confirm) {
  // Every step, check_header and the template reading included, sits inside the try, so any
  // std::exception is logged and surfaces as Invoice_document_error built from
  // platform::failure_text.
  try {
    logging::log_debug() << "enter generate_invoice";
    check_header(book, draft, confirm);
    const Invoice_templates templates(templates_folder);
    const std::filesystem::path folder = make_subdir();
    logging::log_debug() << "get invoice_print_data";
    Invoice_print_data data(book.company_information(), draft, is_preview);
    logging::log_debug() << "begin generating print";
    const std::filesystem::path path = folder / invoice_file_name(data);
    logging::log_debug() << "temp invoice filename " << path.string();
    // data is moved in, because write_invoice_document takes it by value and adds "antalsider" and
    // "side" to it.
    write_invoice_document(path, draft, templates, std::move(data));
    return path;
  } catch (const std::exception& error) {
    logging::log_error() << "Failed to generate invoice: " << error.what();
    throw Invoice_document_error(platform::failure_text(error));
  }
}

}  // namespace valnor
