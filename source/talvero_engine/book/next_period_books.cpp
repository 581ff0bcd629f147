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

// A book of the data folder with the marks of its master data.
struct Period {
  std::string name;
  std::filesystem::path folder;
  std::string uuid1;
  // The uuid1 of the book whose year-end close made it.
  std::string continues;
};

// A closed book's next period is the book its year-end close made, which names it; that
// book's next is the one its own close made, and so on. Dates alone say nothing: one data
// folder holds the books of several businesses, each with its own calendar years, and a next
// year made by hand names no book, so what is posted late reaches it only by the post-close
// export.
std::vector<Period> following_periods(const Book& book) {
  std::vector<Period> following;
  const Talvero_user_files* user_files = book.cget_user_files();
  if (!book.closed() || user_files == nullptr) return following;
  std::vector<Period> others;
  for (const Book_index_entry& entry : user_files->read_index_file()) {
    try {
      const std::filesystem::path folder = user_files->get_book_folder(entry);
      if (folder == book.folder()) continue;
      const Book_metadata metadata = read_book_metadata(metadata_file_path(folder));
      others.push_back({entry.name, folder, metadata.uuid1(), metadata.previous_period_uuid1()});
    } catch (const std::exception& error) {
      logging::log_error() << "next_period_book_names: \"" << entry.name << "\" skipped: " << error.what();
    }
  }
  // Each book is taken once, so marks that lead round in a circle end; an empty mark links
  // nothing.
  std::vector<std::string> marks = {book.metadata().uuid1()};
  for (std::size_t reached = 0; reached < marks.size(); ++reached) {
    const std::string mark = marks[reached];
    if (mark.empty()) continue;
    const auto continues = [&mark](const Period& period) { return period.continues == mark; };
    for (auto period = std::find_if(others.begin(), others.end(), continues); period != others.end();
         period = std::find_if(others.begin(), others.end(), continues)) {
      marks.push_back(period->uuid1);
      following.push_back(std::move(*period));
      others.erase(period);
    }
  }
  return following;
}

// What a following book has given out of the series, as its own files tell it.
struct Given_numbers {
  std::string name;
  Invoice_number next;
  Invoice_list invoices;

  bool gave(const Invoice_number& number) const {
    return (next.is_valid() && number < next) || invoices.contains(number);
  }
};

// Read without the books' locks: the posting reads them again under those, and refuses a
// number given there.
std::vector<Given_numbers> numbers_given_later(const Book& book) {
  std::vector<Given_numbers> given;
  for (const Period& period : following_periods(book)) {
    try {
      given.push_back({period.name,
                       Invoice_number(read_book_metadata(metadata_file_path(period.folder)).get("Næste fakturanummer")),
                       read_invoices_file(period.folder / invoices_file_name)});
    } catch (const std::exception& error) {
      logging::log_error() << "numbers_given_later: \"" << period.name << "\" skipped: " << error.what();
    }
  }
  return given;
}

[[noreturn]] void refuse_given(const Invoice_number& number, const std::string& book_name) {
  throw std::runtime_error(Message_builder() << "Fakturanummer " << number.to_text()
                                             << " er allerede givet i regnskabet for en senere periode \""
                                             << book_name << "\"");
}

// The name of the invoice's customer in the book, for messages.
std::string customer_name(const Book& book, const Invoice& invoice) {
  return book.customers().uuid_exists(invoice.customer_uuid) ? book.customers().get_by_uuid(invoice.customer_uuid).navn
                                                             : invoice.customer_uuid;
}

std::string invoice_text(const Book& book, const Invoice& invoice) {
  return Message_builder() << invoice.kind_text() << " " << invoice.number.to_text() << " i \"" << book.name()
                           << "\" til " << customer_name(book, invoice) << ", " << invoice.invoice_date << ", "
                           << invoice.total.to_signed_text();
}

}  // namespace

std::vector<std::string> next_period_book_names(const Book& book) {
  std::vector<std::string> names;
  for (const Period& period : following_periods(book)) names.push_back(period.name);
  return names;
}

std::vector<std::string> nearest_next_period_book_names(const Book& book) {
  std::vector<std::string> names;
  for (const Period& period : following_periods(book))
    if (period.continues == book.metadata().uuid1()) names.push_back(period.name);
  return names;
}

Invoice_number invoice_number_to_give(const Book& book) {
  Invoice_number number = book.get_next_invoice_number();
  if (!number.is_valid()) return number;
  const std::vector<Given_numbers> given = numbers_given_later(book);
  for (const Given_numbers& series : given)
    if (series.next.is_valid()) number = std::max(number, series.next);
  const auto given_later = [&number](const Given_numbers& series) { return series.gave(number); };
  while (number.is_valid() && std::ranges::any_of(given, given_later)) number = successor(number);
  return number;
}

void check_not_given_later(const Book& book, const Invoice_number& number) {
  for (const Given_numbers& series : numbers_given_later(book))
    if (series.gave(number)) refuse_given(number, series.name);
}

Next_period_books::Next_period_books(Book& closed) : closed_uuid1_(closed.metadata().uuid1()) {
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
    if (number < book.get_next_invoice_number() || book.invoices().contains(number)) refuse_given(number, book.name());
}

void Next_period_books::check_takes(const std::vector<Invoice>& invoices, const Book& closed) const {
  for (const Book& book : books_) {
    for (const Invoice& invoice : invoices) {
      if (!book.invoices().contains(invoice.number)) continue;
      const Invoice held = book.invoices().get_by_number(invoice.number);
      if (held == invoice) continue;
      throw std::runtime_error(Message_builder()
                               << "Fakturanummer " << invoice.number.to_text() << " er givet to gange:\n"
                               << invoice_text(closed, invoice) << "\n"
                               << invoice_text(book, held) << "\n\n"
                               << "Posteringerne kan derfor ikke overføres til \"" << book.name()
                               << "\", og intet er bogført.");
    }
  }
}

void Next_period_books::stage(const std::vector<Invoice>& invoices, const Customer_register& customers,
                              const Invoice_number& next_number) {
  for (Book& book : books_) {
    Invoice_list invoice_list = book.invoices();
    Customer_register customer_list = book.customers();
    Book_metadata metadata = book.metadata();
    bool changed = false;
    // The books further on learn of the invoice when the lines carried here are posted and
    // carried on in turn.
    if (book.metadata().previous_period_uuid1() == closed_uuid1_) {
      for (const Invoice& invoice : invoices) {
        // Held already: the same invoice, which check_takes made sure of.
        if (invoice_list.contains(invoice.number)) continue;
        invoice_list.add(invoice);
        if (!customer_list.uuid_exists(invoice.customer_uuid))
          customer_list.add_or_update(customers.get_by_uuid(invoice.customer_uuid), false);
        changed = true;
      }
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
