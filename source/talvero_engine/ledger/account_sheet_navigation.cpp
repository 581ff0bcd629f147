/*
 * Answers the account-sheet view's questions from a copy of the book: the scope to open on, the
 * parsed fields, the title, and the stepping between accounts. Both next_account and
 * previous_account share one walk through stepped, one posting account at a time with has_entries
 * as the test, and differ only in direction and fallback.
 */
#include "talvero_engine/ledger/account_sheet_navigation.h"

#include "talvero_engine/records/chart_of_accounts.h"

namespace valnor {

Account_sheet_scope Account_sheet_navigation::opening_scope(const Account_sheet_scope& remembered) const {
  Account_sheet_scope scope = remembered;
  if (!scope.from_date.is_valid()) scope.from_date = book_.first_day;
  if (!scope.to_date.is_valid()) scope.to_date = book_.last_day;
  // Only the account is replaced, by the chart's next posting account after its account number;
  // the dates filled in above stay.
  if (!book_.chart.find_account(scope.account).is_posting_account())
    scope.account = book_.chart.next_posting_account(scope.account.account_number());
  return scope;
}

Account_sheet_fields Account_sheet_navigation::read_fields(std::string_view account, std::string_view from_date,
                                                           std::string_view to_date, bool signed_amounts) const {
  const Account_description named = book_.chart.find_account_by_text(account);
  const Simple_date from = Simple_date::try_parse(from_date);
  const Simple_date to = Simple_date::try_parse(to_date);

  Account_sheet_fields fields;
  fields.scope.account = named.number();
  // An unparsed date still gives the period the book's end, but complete stays false, so the sheet
  // shows nothing until the field holds a date.
  fields.scope.from_date = from.is_valid() ? from : book_.first_day;
  fields.scope.to_date = to.is_valid() ? to : book_.last_day;
  fields.scope.signed_amounts = signed_amounts;
  fields.complete = named.number().is_valid() && from.is_valid() && to.is_valid();
  if (fields.complete) fields.account = named;
  return fields;
}

bool Account_sheet_navigation::has_entries(Account_number account, const Simple_date& to_date) const {
  if (!account.is_valid()) return false;
  // An open end therefore asks for entries up to the book's last day.
  return book_.journal.has_entries_until(book_.accounts(), account, to_date.is_valid() ? to_date : book_.last_day);
}

template <class Step>
Account_number Account_sheet_navigation::stepped(Account_number current, Step step, Account_number fallback,
                                                 const Simple_date& to_date) const {
  // The walk ends when the step gives an unset number; each account it passes is tested with
  // has_entries.
  for (Account_number account = step(current); account.is_valid(); account = step(account))
    if (has_entries(account, to_date)) return account;
  return has_entries(fallback, to_date) ? fallback : current;
}

Account_number Account_sheet_navigation::next_account(Account_number current, const Simple_date& to_date) const {
  if (!current.is_valid()) return first_account_with_entries(to_date);
  const Chart_of_accounts& chart = book_.chart;
  return stepped(
      current, [&](Account_number account) { return chart.next_posting_account(account); },
      chart.last_posting_account(), to_date);
}

Account_number Account_sheet_navigation::previous_account(Account_number current, const Simple_date& to_date) const {
  if (!current.is_valid()) return first_account_with_entries(to_date);
  const Chart_of_accounts& chart = book_.chart;
  return stepped(
      current, [&](Account_number account) { return chart.previous_posting_account(account); },
      chart.first_posting_account(), to_date);
}

Account_number Account_sheet_navigation::first_account_with_entries(const Simple_date& to_date) const {
  const Account_number first = book_.chart.first_posting_account();
  // A chart without posting accounts has nothing to step to.
  if (!first.is_valid() || has_entries(first, to_date)) return first;
  // A valid current keeps next_account from coming back here. When no posting account has entries,
  // the walk from first finds none, the last posting account fails the same test, and first itself
  // is returned.
  return next_account(first, to_date);
}

std::string Account_sheet_navigation::title(const Account_description& account) const {
  const std::string start = "Talvero - " + book_.name + " - ";
  if (!account.is_posting_account()) return start + "Kontokort";
  return start + "Konto " + account.number().to_text() + ": " + account.name();
}

}  // namespace valnor
