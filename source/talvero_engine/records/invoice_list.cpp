/*
 * Keeps invoices in a map keyed by number and moves them to and from semicolon-separated rows.
 * read_invoices turns each non-empty row into an Invoice with invoice_from_row and adds it, so a
 * duplicate number in the file aborts the whole read. write_invoices emits the header, then for
 * each invoice builds its row, confirms through record_storage_problem that reading that row back
 * with invoice_from_row gives an equal invoice, and only then writes it. The file functions wrap
 * both in the book-file helpers, which add the file name to errors.
 */
#include "talvero_engine/records/invoice_list.h"

#include <stdexcept>
#include <string>

#include "core/message_builder.h"
#include "talvero_engine/records/book_file.h"

namespace valnor {

namespace {

// The column names are given both to the writer and to the read-back test, so they must stay in
// the order invoice_to_row fills the fields.
const csv::Row header = {"kunde uuid", "fakturanummer", "fakturadato", "forfaldsdato", "fakturatotal"};

// Files are written with ';', while the reader takes its separator from the header line.
constexpr csv::options written_as{';', true};

[[noreturn]] void refuse_to_store(const Invoice& invoice, std::string_view reason) {
  throw std::runtime_error(Message_builder() << invoice.kind_text() << ' ' << invoice.number.to_text()
                                             << " kan ikke gemmes: " << reason);
}

// The file is the only copy of the invoice list, so an invoice is written only when the next
// load gives it back exactly: a missing invoice date would make the whole file unreadable, and
// text that the reader trims or cleans would come back changed.
void check_storable(const Invoice& invoice, const csv::Row& row) {
  if (!invoice.invoice_date.is_valid()) refuse_to_store(invoice, "fakturadatoen mangler");
  // The lambda compares the whole invoice read back from the row, so any field that changes on the
  // way, such as a uuid with trailing blanks, yields a problem text.
  const std::string problem = record_storage_problem(
      row, header, written_as, [&](const csv::Row& read_back) { return invoice_from_row(read_back) == invoice; });
  if (!problem.empty()) refuse_to_store(invoice, problem);
}

}  // namespace

void Invoice_list::add(const Invoice& invoice) {
  // Checked before inserting because emplace would keep the old entry and silently drop the new
  // one.
  if (contains(invoice.number))
    throw std::runtime_error(Message_builder() << "Intern fejl: fakturanummer " << invoice.number.to_text()
                                               << " findes allerede");
  invoices_.emplace(invoice.number, invoice);
}

Invoice Invoice_list::get_by_number(const Invoice_number& number) const {
  const auto found = invoices_.find(number);
  return found == invoices_.end() ? Invoice() : found->second;
}

bool Invoice_list::contains(const Invoice_number& number) const { return invoices_.contains(number); }

Invoice invoice_from_row(const csv::Row& row) {
  Invoice invoice;
  invoice.customer_uuid = csv::field_or_empty(row, 0);
  invoice.number = Invoice_number(csv::field_or_empty(row, 1));
  // The invoice date uses the throwing constructor but the due date try_parse, so only a bad
  // invoice date stops a load.
  invoice.invoice_date = Simple_date(csv::field_or_empty(row, 2));
  invoice.due_date = Simple_date::try_parse(csv::field_or_empty(row, 3));
  invoice.total = Money(csv::field_or_empty(row, 4));
  return invoice;
}

csv::Row invoice_to_row(const Invoice& invoice) {
  // The signed text keeps a credit note's negative total, which decides its kind again when read
  // back.
  return {invoice.customer_uuid, invoice.number.to_text(), invoice.invoice_date.to_iso_text(),
          invoice.due_date.to_iso_text(), invoice.total.to_signed_text()};
}

Invoice_list read_invoices(std::istream& input) {
  Invoice_list list;
  csv::reader reader(input, true, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row)) {
    // Only rows with no fields are skipped; a row of empty fields reaches invoice_from_row, whose
    // empty invoice date throws.
    if (row.empty()) continue;
    list.add(invoice_from_row(row));
  }
  // End of input sets fail but not bad, so only a broken stream is reported.
  if (input.bad()) throw std::runtime_error("Læsefejl");
  return list;
}

std::ostream& write_invoices(std::ostream& output, const Invoice_list& list) {
  csv::writer writer(output, header, written_as);
  // The writer is given the header on construction, and the stream is checked once before the
  // first row.
  if (output.fail()) throw std::runtime_error("Skrivefejl");
  for (const auto& [number, invoice] : list) {
    const csv::Row row = invoice_to_row(invoice);
    // The check runs just before each row, so an invoice that fails leaves the earlier rows
    // already in the stream.
    check_storable(invoice, row);
    writer.write_row(row);
    if (output.fail()) throw std::runtime_error("Skrivefejl");
  }
  return output;
}

Invoice_list read_invoices_file(const std::filesystem::path& path) {
  Invoice_list list;
  read_book_file(path, "fakturaer", [&](std::istream& input) { list = read_invoices(input); });
  return list;
}

void write_invoices_file(const std::filesystem::path& path, const Invoice_list& list) {
  write_book_file(path, "fakturaliste", [&](std::ostream& output) { write_invoices(output, list); });
}

}  // namespace valnor
