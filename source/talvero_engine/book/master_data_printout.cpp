/*
 * Builds the master data printout from the book's name, period and metadata stamps, with further
 * lines only when their condition holds.
 */
#include "talvero_engine/book/master_data_printout.h"

#include "core/message_builder.h"
#include "talvero_engine/book/book.h"

namespace valnor {

std::string master_data_printout(const Book& book) {
  const Book_metadata& metadata = book.metadata();
  Message_builder text;
  text << "\n"
       << "Regnskabsnavn:               " << book.name() << "\n"
       << "Startdato:                   " << date_text(book.start_date()) << "\n"
       << "Slutdato:                    " << date_text(book.end_date()) << "\n"
       << "Senest opdateret:            " << metadata.last_update() << "\n"
       << "Senest sikkerhedskopieret:   " << metadata.last_backup() << "\n"
       << "Seneste fjernsikkerhedskopi: " << metadata.remote_copied_if_current() << "\n";
  // Debtor accounting brings two lines, the notice and the next invoice number; without it neither
  // is written.
  if (book.debtor_accounting_is_used())
    text << "Debitorregnskab benyttes\n"
         << "Næste fakturanummer er " << book.get_next_invoice_number().to_text() << "\n";
  if (book.closed()) text << "Regnskabet er afsluttet\n";
  if (book.read_only()) text << "Regnskabet er skrivebeskyttet\n";
  // The builder is handed back as the std::string it converts to.
  return text;
}

}  // namespace valnor
