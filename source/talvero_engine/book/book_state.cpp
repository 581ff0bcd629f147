#include "talvero_engine/book/book.h"

#include <regex>
#include <stdexcept>

#include "core/checks.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book_change.h"

namespace valnor {

namespace {

constexpr int todays_file_version = 4;

// The years a book name may carry and be raised; one past the last is no year.
using Book_year = bounded_int<1900, 2099, 0>;

// The account with the fixed shortcut, else the one with the fixed name; either must be of
// the given type, since the year-end close books the result there.
Account_description special_account(const Chart_of_accounts& chart, std::string_view shortcut, std::string_view name,
                                    Account_type type, std::string_view wrong_type_text) {
  Account_description account = chart.find_account_by_text(shortcut);
  if (!account.is_valid()) account = chart.find_account_by_text(name);
  if (!account.is_valid())
    throw std::runtime_error(Message_builder() << "Fejl i kontoplan: Konto med navn \"" << shortcut << "\" eller \""
                                               << name << "\" findes ikke");
  if (account.type() != type)
    throw std::runtime_error(Message_builder()
                             << "Fejl i kontoplan: Konto " << account.number() << " er ikke en " << wrong_type_text);
  return account;
}

}  // namespace

void Book::set_read_only(bool protect) {
  check_precondition(is_valid(), "set_read_only", "is_valid()");
  if (protect == read_only_) return;
  const int loaded_file_version = metadata_.file_version();
  // The comment, the flag and the master data go together: the journal never tells of a
  // protection that the folder does not hold.
  Change change(*this);
  change.keep(journal_);
  change.keep(read_only_);
  journal_.add_comment(protect ? "Skrivebeskyttet" : "Skrivebeskyttelse ophævet", Transaction_or_invoice_number());
  read_only_ = protect;
  metadata_.set_read_only(protect);
  save_with_master_data(journal_);
  if (!protect) {
    // A book set free is a copy of its own: it must not pass for the protected original.
    update_and_save_restore_uuid_and_timestamp();
    if (loaded_file_version != todays_file_version) save_all();
  }
  change.commit();
}

void Book::set_closed() {
  check_precondition(is_valid(), "set_closed", "is_valid()");
  if (closed_) return;
  Change change(*this);
  change.keep(closed_);
  closed_ = true;
  metadata_.set_closed(true);
  save(metadata_);
  change.commit();
}

// The year-end close: the next book's index entry and this book's mark go in place together,
// so the next period's book never stands beside a book still open for postings.
void Book::set_closed_listing(Book_owner& next, const std::string& next_uuid2) {
  check_precondition(is_valid(), "set_closed_listing", "is_valid()");
  Change change(*this, Change::Scope::data_folder);
  user_files_->install_book(change.index_change(), next);
  // A copy of the next book restored beside it keeps its uuid1 but gets a uuid2 of its own:
  // this is how a posting here later tells the book the close made from the copy.
  change.keep(metadata_);
  metadata_.set_next_period_uuid2(next_uuid2);
  set_closed();
  change.commit();
  next.keep = 1;
}

void Book::check_not_closed() const {
  check_precondition(is_valid(), "check_not_closed", "is_valid()");
  if (closed_) throw std::runtime_error("Regnskabet er afsluttet");
}

void Book::check_not_read_only() const {
  check_precondition(is_valid(), "check_not_read_only", "is_valid()");
  if (read_only_) throw std::runtime_error("Regnskabet er skrivebeskyttet");
}

// "Butik 2023" gives "Butik 2024" and "Butik 2023-2024" gives "Butik 2024-2025". Groups of
// four digits that are part of a longer word or number are left alone, and so are numbers
// outside the years a book can have.
std::string Book::compose_new_book_name() const {
  check_precondition(is_valid(), "compose_new_book_name", "is_valid()");
  static const std::regex four_digits("\\b[[:digit:]]{4}\\b", std::regex::ECMAScript);
  std::smatch match;
  if (!std::regex_search(name_, match, four_digits)) return {};
  std::string result;
  std::string::const_iterator rest = name_.begin();
  while (std::regex_search(rest, name_.end(), match, four_digits)) {
    result.append(match.prefix().first, match.prefix().second);
    const std::string digits = match.str();
    if (const Book_year year(digits); year.is_valid()) {
      if (const Book_year next(year.value() + 1); next.is_valid()) result += next.to_text();
    } else {
      result += digits;
    }
    rest = match.suffix().first;
  }
  result.append(rest, name_.end());
  return result;
}

Account_description Book::get_result_account() const {
  check_precondition(is_valid(), "get_result_account", "is_valid()");
  return special_account(chart_of_accounts_, "&pr", "periodens resultat", Account_type::income_sum,
                         "indtægts-sumkonto");
}

Account_description Book::get_carried_result_account() const {
  check_precondition(is_valid(), "get_carried_result_account", "is_valid()");
  return special_account(chart_of_accounts_, "&or", "årets resultat", Account_type::liability, "passivkonto");
}

}  // namespace valnor
