/*
 * Finds and applies ERST number changes taken from another chart. The constructor compares each
 * regular account of the book with the same-numbered account of a source chart and lists those
 * whose source ERST number is set and differs. For each change, the view can ask replace_question
 * and calls take for the accepted ones, which checks the mapping first. apply then writes every
 * taken account through the book in one call. source_choices lists the other-book choice followed
 * by the standard charts' names.
 */
#include "talvero_engine/ledger/erst_number_update.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/standard_charts.h"
#include "talvero_engine/ledger/account_entry.h"
#include "talvero_engine/ledger/chart_editor.h"

namespace valnor {

namespace {

std::string number_text(Erst_account_number number, const Erst_chart& erst_chart) {
  return erst_account_text(erst_chart.get_account(number));
}

std::string account_text(const Account_description& account) {
  return account.number().to_text() + ", " + account.name();
}

}  // namespace

std::vector<std::string> Erst_number_update::source_choices(const Standard_charts& charts) {
  std::vector<std::string> choices{other_book_choice};
  for (std::string& name : charts.names_greatest_first()) choices.push_back(std::move(name));
  return choices;
}

Erst_number_update::Erst_number_update(const Chart_of_accounts& book_chart, const Chart_of_accounts& source) {
  for (const auto& [number, account] : book_chart.account_descriptions()) {
    if (!account.is_posting_account()) continue;
    const Account_description other = source.find_account(Account_or_invoice_number(number));
    const Erst_account_number source_number = other.erst_account_number();
    // Skips an account the source lacks, one whose source ERST number is unset, and one already
    // carrying that number, so only real changes are listed.
    if (!other.is_valid() || !source_number.is_valid() || source_number == account.erst_account_number()) continue;
    changes_.push_back({account, source_number});
  }
}

std::string Erst_number_update::replace_question(const Erst_number_change& change, const Erst_chart& erst_chart) {
  return "Konto " + account_text(change.account) + ",\n har ERST-konto " +
         number_text(change.account.erst_account_number(), erst_chart) + "\nSkal dette overskrives med ERST-konto\n" +
         number_text(change.source_number, erst_chart) + "\n?";
}

std::string Erst_number_update::error_question(const Erst_number_change& change, const Erst_chart& erst_chart,
                                               const std::string& error) {
  return "Fejl ved opdatering af konto " + account_text(change.account) + "\n med ERST-konto " +
         number_text(change.source_number, erst_chart) + ":\n" + error;
}

void Erst_number_update::take(const Erst_number_change& change, const Erst_chart& erst_chart) {
  const Account_description& a = change.account;
  // check_mapping runs before emplace_back, so a refused change leaves taken_ unchanged; its
  // message can then go to error_question.
  erst_chart.check_mapping(a.number(), a.type(), change.source_number);
  // The taken account keeps every field of the book's account except the ERST number, which
  // becomes the source number.
  taken_.emplace_back(a.number(), a.name(), a.type(), a.shortcut(), a.vat_code(), a.sum_from(), a.show_balance(),
                      change.source_number);
}

void Erst_number_update::apply(Book& book) const {
  // The closed-book check runs even when nothing was taken; the book is asked to update only when
  // there is something to write.
  Chart_editor(book).check_may_change();
  if (!taken_.empty()) book.update_accounts(taken_);
}

}  // namespace valnor
