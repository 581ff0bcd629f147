#pragma once
// The PDF document of an invoice or credit note: A4 in Courier, the template texts at fixed
// places, and a body of the lines, the VAT and totals, the payment text and the greeting, in
// groups that never break across a page.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "printing/line_list.h"
#include "talvero_engine/invoicing/invoice_checks.h"
#include "talvero_engine/invoicing/invoice_draft.h"
#include "talvero_engine/invoicing/invoice_print_data.h"
#include "talvero_engine/invoicing/invoice_templates.h"

namespace valnor {

class Book;

// Any failure of generate_invoice, with the message of its cause; the dialogue shows it
// under the title "generering af faktura mislykkedes".
class Invoice_document_error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The body's line groups in print order: the customer's reference, one group per line, the
// totals, the payment text of an invoice (FI or transfer, as the company pays) and the
// company's greeting.
std::vector<Line_list> invoice_body_groups(const Invoice_draft& draft, const Invoice_templates& templates,
                                           const Invoice_print_data& data);

// The groups laid out on pages: 36 body lines on the first page, 46 on each later one, a
// group that does not fit what is left moving whole to the next page. Throws
// std::runtime_error "Problem med fakturaskabelon: ikke plads nok til fakturaindhold" for a
// group longer than a whole later page.
std::vector<Line_list> paginate_invoice_body(const std::vector<Line_list>& groups);

// "<art> <fakturanummer> fra <firmanavn>.pdf", " - KLADDE" before ".pdf" for a preview,
// holding only characters safe in a file name; a company name too long for the file system
// is cut so that the name fits.
std::string invoice_file_name(const Invoice_print_data& data);

// Writes the document to the path; the file appears only when it is complete, and a failure
// leaves whatever was there before. Throws the template and file errors.
void write_invoice_document(const std::filesystem::path& path, const Invoice_draft& draft,
                            const Invoice_templates& templates, Invoice_print_data data);

// Checks the draft's header (asking through confirm about an invoice number out of sequence),
// reads the templates of the installation's folder and writes the document into a new folder
// of the program's temporary folder; returns its path. Any failure is logged and thrown as
// Invoice_document_error.
std::filesystem::path generate_invoice(const Book& book, const std::filesystem::path& templates_folder,
                                       const Invoice_draft& draft, bool is_preview, const Confirm& confirm);

}  // namespace valnor
