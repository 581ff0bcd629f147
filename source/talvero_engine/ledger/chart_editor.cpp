/*
 * Wraps a Book for the chart view. check_may_change guards each change. context_menu builds a
 * row's entries from the account's kind and whether the book is read-only. The change methods call
 * the book and return the account the cursor should land on.
 */
#include "talvero_engine/ledger/chart_editor.h"

#include "talvero_engine/book/book.h"

namespace valnor {

Closed_chart_error::Closed_chart_error()
    : std::runtime_error(
          "Dette regnskab er afsluttet.\nDu kan derfor ikke ændre i kontoplanen.\n\nDu - eller snarere din revisor - "
          "kan dog alligevel have behov for at gøre dette.\nI så fald skal du i \"Indstillinger\"->\"Midlertidige "
          "indstillinger\"\nsætte flueben ved \"Tillad posteringer i afsluttet regnskab\"\n") {}

Chart_editor::Chart_editor(Book& book) : book_(book) {}

void Chart_editor::check_may_change() const {
  if (book_.closed() && !book_.temporary_settings()->allow_closed_book_changes) throw Closed_chart_error();
}

std::vector<Chart_menu_entry> Chart_editor::context_menu(Account_number account) const {
  std::vector<Chart_menu_entry> entries;
  const Account_description found = book_.chart_of_accounts().find_account(Account_or_invoice_number(account));
  // This entry is added before the read-only return, so it is the only one a write-protected book
  // can get.
  if (found.is_posting_account()) entries.push_back({"Vis &konto", Chart_action::show_account});
  if (book_.read_only()) return entries;
  if (found.is_valid()) entries.push_back({"R&edigér konto", Chart_action::edit_account});
  entries.push_back({"&Indsæt konto", Chart_action::new_account});
  // Flagged with the Delete key and followed by a divider; it is offered even for a row without a
  // valid account.
  entries.push_back({"Slet konto", Chart_action::delete_account, true, true});
  return entries;
}

std::string Chart_editor::delete_question(Account_number account) const {
  const Account_description found = book_.chart_of_accounts().find_account(Account_or_invoice_number(account));
  return "Bekræft sletning af konto\n" + account.to_text() + ", " + found.name();
}

Account_number Chart_editor::delete_account(Account_number account) {
  check_may_change();
  book_.delete_account(account);
  // Asked after the deletion, so the search runs on the chart without the deleted account.
  return book_.chart_of_accounts().previous_account_number(account);
}

Account_number Chart_editor::add_accounts(const std::vector<Account_description>& accounts) {
  check_may_change();
  // The closed-book check comes first, so a closed book throws even for an empty list. The book is
  // not called for nothing.
  if (accounts.empty()) return {};
  book_.add_accounts(accounts);
  // The last account in the given list, not necessarily the greatest number.
  return accounts.back().number();
}

}  // namespace valnor
