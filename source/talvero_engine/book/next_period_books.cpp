#include "talvero_engine/book/next_period_books.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/message_builder.h"
#include "core/sentinel.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/company_information.h"

namespace valnor {

namespace {

// A book of the data folder with its master data.
struct Period {
  std::string name;
  std::filesystem::path folder;
  Book_metadata metadata;
  Simple_date start;
  Simple_date end;
  // Continues the closed book itself, rather than a book further on.
  bool nearest = false;
  // Takes the invoices the closed book's postings are carried on: the nearest book the close
  // made, not a copy of it restored beside it.
  bool takes_invoices = false;
};

// A book of the data folder whose files needed to tell whether it continues the closed book
// cannot be read, with the failure for the user.
struct Unreadable_book {
  std::string name;
  std::string failure;
};

struct Following_periods {
  std::vector<Period> periods;
  std::vector<Unreadable_book> unreadable;
};

// One business: its company name and registration number, both given, are the same.
bool same_business(const Company_information& one, const Company_information& other) {
  for (const char* key : {"firmanavn", "cvr"})
    if (one.get(key).empty() || one.get(key) != other.get(key)) return false;
  return true;
}

// A first or last day that does not read leaves the book's period untold, as a file that does
// not read would.
Simple_date period_date(const Book_metadata& metadata, const std::filesystem::path& file, const char* key) {
  const std::string text = metadata.get(key);
  try {
    return Simple_date(text);
  } catch (const std::exception&) {
    throw std::runtime_error(Message_builder() << key << " \"" << text << "\" i filen \"" << file.string()
                                               << "\" er ikke en dato");
  }
}

// A closed book's next period is the book its year-end close made, which names it; that
// book's next is the one its own close made, and so on. A book that names none, made by hand
// or closed into by an earlier version, continues a period only when it starts the day after
// that period ends and its company data are that period's: one data folder holds the books of
// several businesses, each with its own calendar years, and dates alone would take another
// business's year for this one's. A book whose files for telling this cannot be read may be
// any of them, and is listed apart.
Following_periods following_periods(const Book& book) {
  Following_periods result;
  const Talvero_user_files* user_files = book.cget_user_files();
  if (!book.closed() || user_files == nullptr) return result;
  std::vector<Period> others;
  for (const Book_index_entry& entry : user_files->read_index_file()) {
    try {
      const std::filesystem::path folder = user_files->get_book_folder(entry);
      if (folder == book.folder()) continue;
      const std::filesystem::path file = metadata_file_path(folder);
      Book_metadata metadata = read_book_metadata(file);
      others.push_back({entry.name, folder, metadata, period_date(metadata, file, "Startdato"),
                        period_date(metadata, file, "Slutdato")});
    } catch (const std::exception& error) {
      result.unreadable.push_back({entry.name, platform::failure_text(error)});
    }
  }
  // The company data of a book without a link, read only when its dates fit.
  const auto company_of = [&result](const Period& period) -> std::optional<Company_information> {
    try {
      return read_company_information(period.folder / company_information_file_name);
    } catch (const std::exception& error) {
      result.unreadable.push_back({period.name, platform::failure_text(error)});
      return std::nullopt;
    }
  };
  // The books that continue a period, taken out of others. Each book is taken once, so marks
  // that lead round in a circle end; an empty mark links nothing.
  const auto take_following = [&](const std::string& uuid1, const Simple_date& end,
                                  const std::function<std::optional<Company_information>()>& company, bool nearest) {
    const std::size_t first = result.periods.size();
    // Each book is asked once: the question may read its company data.
    const auto move_out = [&](const auto& continues) {
      for (auto period = others.begin(); period != others.end();) {
        if (!continues(*period)) {
          ++period;
          continue;
        }
        period->nearest = nearest;
        result.periods.push_back(std::move(*period));
        period = others.erase(period);
      }
    };
    if (!uuid1.empty())
      move_out([&uuid1](const Period& period) { return period.metadata.previous_period_uuid1() == uuid1; });
    if (result.periods.size() > first || !end.is_valid()) return;
    const Simple_date next_start = add_days(end, 1);
    std::optional<Company_information> own;
    bool own_read = false;
    move_out([&](Period& period) {
      if (!period.metadata.previous_period_uuid1().empty() || period.start != next_start) return false;
      if (!own_read) {
        own = company();
        own_read = true;
      }
      if (!own) return false;
      const std::optional<Company_information> theirs = company_of(period);
      return theirs && same_business(*own, *theirs);
    });
  };
  take_following(book.metadata().uuid1(), book.end_date(),
                 [&book] { return std::optional<Company_information>(book.company_information()); }, true);
  for (std::size_t reached = 0; reached < result.periods.size(); ++reached) {
    const Period period = result.periods[reached];
    take_following(period.metadata.uuid1(), period.end, [&] { return company_of(period); }, false);
  }
  // A copy of the next book restored beside it has a uuid2 of its own. Where the close's book
  // is not among them (the close did not record it, or a restore replaced it), each takes the
  // invoices.
  const std::string made_by_close = book.metadata().next_period_uuid2();
  const auto is_made_by_close = [&made_by_close](const Period& period) {
    return period.nearest && !made_by_close.empty() && period.metadata.uuid2() == made_by_close;
  };
  const bool known = std::ranges::any_of(result.periods, is_made_by_close);
  for (Period& period : result.periods) period.takes_invoices = period.nearest && (!known || is_made_by_close(period));
  return result;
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
// number given there. A following book whose invoices cannot be read joins the unreadable.
std::vector<Given_numbers> numbers_given_later(const Following_periods& following,
                                               std::vector<Unreadable_book>& unreadable) {
  std::vector<Given_numbers> given;
  for (const Period& period : following.periods) {
    try {
      given.push_back({period.name, Invoice_number(period.metadata.get("Næste fakturanummer")),
                       read_invoices_file(period.folder / invoices_file_name)});
    } catch (const std::exception& error) {
      unreadable.push_back({period.name, platform::failure_text(error)});
    }
  }
  return given;
}

// A book that cannot be read may have given the number, or be the book the invoice must reach.
void refuse_unreadable(const std::vector<Unreadable_book>& unreadable) {
  if (unreadable.empty()) return;
  const Unreadable_book& book = unreadable.front();
  throw std::runtime_error(Message_builder()
                           << "Regnskabet \"" << book.name
                           << "\" kan ikke læses, så det kan ikke afgøres, om det er regnskabet for næste periode:\n"
                           << book.failure << "\n\nRet fejlen, før du bogfører i det afsluttede regnskab.");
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
  for (const Period& period : following_periods(book).periods) names.push_back(period.name);
  return names;
}

std::vector<std::string> nearest_next_period_book_names(const Book& book) {
  std::vector<std::string> names;
  for (const Period& period : following_periods(book).periods)
    if (period.takes_invoices) names.push_back(period.name);
  return names;
}

std::vector<std::string> restored_next_period_copy_names(const Book& book) {
  std::vector<std::string> names;
  for (const Period& period : following_periods(book).periods)
    if (period.nearest && !period.takes_invoices) names.push_back(period.name);
  return names;
}

Invoice_number invoice_number_to_give(const Book& book) {
  Invoice_number number = book.get_next_invoice_number();
  if (!number.is_valid()) return number;
  // A book that cannot be read gives no number to pass; the checks before the posting refuse it.
  std::vector<Unreadable_book> unreadable;
  const std::vector<Given_numbers> given = numbers_given_later(following_periods(book), unreadable);
  for (const Given_numbers& series : given)
    if (series.next.is_valid()) number = std::max(number, series.next);
  const auto given_later = [&number](const Given_numbers& series) { return series.gave(number); };
  while (number.is_valid() && std::ranges::any_of(given, given_later)) number = successor(number);
  return number;
}

void check_not_given_later(const Book& book, const Invoice_number& number) {
  Following_periods following = following_periods(book);
  const std::vector<Given_numbers> given = numbers_given_later(following, following.unreadable);
  refuse_unreadable(following.unreadable);
  for (const Given_numbers& series : given)
    if (series.gave(number)) refuse_given(number, series.name);
}

Next_period_books::Next_period_books(Book& closed) {
  const Following_periods following = following_periods(closed);
  refuse_unreadable(following.unreadable);
  for (const Period& period : following.periods) {
    const std::string& name = period.name;
    try {
      books_.push_back({Book(closed.get_user_files(), closed.backup_settings(), closed.temporary_settings(), name),
                        period.nearest, period.takes_invoices});
    } catch (const Sentinel::lock_failed&) {
      throw std::runtime_error(Message_builder() << "Regnskabet for næste periode \"" << name
                                                 << "\" er i brug. Luk det, før du bogfører i det afsluttede regnskab.");
    }
    if (books_.back().book.read_only())
      throw std::runtime_error(Message_builder()
                               << "Regnskabet for næste periode \"" << name
                               << "\" er skrivebeskyttet. Ophæv skrivebeskyttelsen, før du bogfører i det afsluttede "
                                  "regnskab.");
  }
}

void Next_period_books::check_number_is_free(const Invoice_number& number) const {
  for (const Following_book& following : books_) {
    const Book& book = following.book;
    if (number < book.get_next_invoice_number() || book.invoices().contains(number)) refuse_given(number, book.name());
  }
}

void Next_period_books::check_takes(const std::vector<Invoice>& invoices, const Book& closed) const {
  for (const Following_book& following : books_) {
    // A restored copy beside the next book gets no carried lines.
    if (following.nearest && !following.takes_invoices) continue;
    const Book& book = following.book;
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
  for (Following_book& following : books_) {
    Book& book = following.book;
    Invoice_list invoice_list = book.invoices();
    Customer_register customer_list = book.customers();
    Book_metadata metadata = book.metadata();
    bool changed = false;
    // The books further on learn of the invoice when the lines carried here are posted and
    // carried on in turn.
    if (following.takes_invoices) {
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
