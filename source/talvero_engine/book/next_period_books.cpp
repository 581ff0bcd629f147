#include "talvero_engine/book/next_period_books.h"

#include <algorithm>
#include <stdexcept>

#include "core/logging.h"
#include "core/message_builder.h"
#include "core/sentinel.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/book_file_names.h"

namespace valnor {

namespace {

// The closed book knows nothing of the books that follow it: the year-end close makes the
// next one starting the day after its end, and so may a user by hand.
bool starts_after(const Book_metadata& metadata, const Simple_date& end) {
  const std::string start = metadata.get("Startdato");
  return !start.empty() && Simple_date(start) == add_days(end, 1);
}

}  // namespace

std::vector<std::string> next_period_book_names(const Book& book) {
  std::vector<std::string> names;
  const Talvero_user_files* user_files = book.cget_user_files();
  if (!book.closed() || user_files == nullptr) return names;
  for (const Book_index_entry& entry : user_files->read_index_file()) {
    try {
      const std::filesystem::path folder = user_files->get_book_folder(entry);
      if (folder == book.folder()) continue;
      if (starts_after(read_book_metadata(metadata_file_path(folder)), book.end_date())) names.push_back(entry.name);
    } catch (const std::exception& error) {
      logging::log_error() << "next_period_book_names: \"" << entry.name << "\" skipped: " << error.what();
    }
  }
  return names;
}

Invoice_number invoice_number_to_give(const Book& book) {
  Invoice_number number = book.get_next_invoice_number();
  if (!number.is_valid()) return number;
  for (const std::string& name : next_period_book_names(book)) {
    try {
      const Invoice_number next(
          read_book_metadata(metadata_file_path(book.cget_user_files()->get_book_folder(name))).get("Næste fakturanummer"));
      if (next.is_valid()) number = std::max(number, next);
    } catch (const std::exception& error) {
      // The posting reads it again under the book's lock, and refuses a number given there.
      logging::log_error() << "invoice_number_to_give: \"" << name << "\" skipped: " << error.what();
    }
  }
  return number;
}

Next_period_books::Next_period_books(Book& closed) {
  for (const std::string& name : next_period_book_names(closed)) {
    try {
      books_.emplace_back(closed.get_user_files(), closed.backup_settings(), closed.temporary_settings(), name);
    } catch (const Sentinel::lock_failed&) {
      throw std::runtime_error(Message_builder() << "Regnskabet for næste periode \"" << name
                                                 << "\" er i brug. Luk det, før du bogfører i det afsluttede regnskab.");
    }
    if (books_.back().read_only())
      throw std::runtime_error(Message_builder()
                               << "Regnskabet for næste periode \"" << name
                               << "\" er skrivebeskyttet. Ophæv skrivebeskyttelsen, før du bogfører i det afsluttede "
                                  "regnskab.");
  }
}

void Next_period_books::check_number_is_free(const Invoice_number& number) const {
  for (const Book& book : books_)
    if (number < book.get_next_invoice_number())
      throw std::runtime_error(Message_builder() << "Fakturanummer " << number.to_text()
                                                 << " er allerede givet i regnskabet for næste periode \""
                                                 << book.name() << "\"");
}

void Next_period_books::stage(const std::vector<Invoice>& invoices, const Customer_register& customers,
                              const Invoice_number& next_number) {
  for (Book& book : books_) {
    Invoice_list invoice_list = book.invoices();
    Customer_register customer_list = book.customers();
    Book_metadata metadata = book.metadata();
    bool changed = false;
    for (const Invoice& invoice : invoices) {
      if (invoice_list.contains(invoice.number)) continue;
      invoice_list.add(invoice);
      if (!customer_list.uuid_exists(invoice.customer_uuid))
        customer_list.add_or_update(customers.get_by_uuid(invoice.customer_uuid), false);
      changed = true;
    }
    if (next_number.is_valid() && book.get_next_invoice_number() < next_number) {
      metadata.set_next_invoice_number(next_number);
      changed = true;
    }
    if (!changed) continue;
    book.save(customer_list);
    book.save(invoice_list);
    book.save(metadata);
  }
}

}  // namespace valnor
