#pragma once
// What the account-sheet view decides without drawing: the sheet it opens on, what its fields
// give, the previous and next account with entries, and its title.

#include "core/bounded_int.h"
#include "talvero_engine/ledger/account_sheet_scope.h"
#include "talvero_engine/ledger/ledger_book.h"
#include "talvero_engine/records/account_description.h"

#include <string>
#include <string_view>

namespace valnor {

// What the view's fields ("Konto:", "Fra dato:", "Til dato:", "beløb med fortegn (F12)") give.
struct Account_sheet_fields {
  // The account the field names (unset when it names none) and the period, whose ends are
  // the book's first and last day where a field holds no date, never the zero date: the
  // stepping to the previous or next account asks for entries up to the end of the period.
  Account_sheet_scope scope;
  // Every field holds what it must: only then does the sheet show entries.
  bool complete = false;
  // The account whose name the view shows; the default (no number, no name) unless complete.
  Account_description account;
};

class Account_sheet_navigation {
public:
  // The book must outlive the navigation.
  explicit Account_sheet_navigation(const Ledger_book& book) : book_(book) {}

  // The sheet a view opens on: an open end of the period becomes the book's first or last
  // day, and an account that takes no postings (a sum or text account, an invoice, none)
  // gives way to the next posting account above it, or the first one.
  Account_sheet_scope opening_scope(const Account_sheet_scope& remembered) const;

  // Reads the fields: an account field is valid when the chart has the account it names, of
  // any type, and a date field when it holds a date.
  Account_sheet_fields read_fields(std::string_view account, std::string_view from_date, std::string_view to_date,
                                   bool signed_amounts) const;

  // Whether the account has an entry dated on or before the end of the period; the zero date
  // stands for the book's last day. False for an unset account.
  bool has_entries(Account_number account, const Simple_date& to_date) const;

  // The nearest posting account above (below) the current one that has entries up to the end
  // of the period; failing that the last (first) posting account when it has entries, else
  // the current account. Without a current account (the field names none), the first
  // account with entries.
  Account_number next_account(Account_number current, const Simple_date& to_date) const;
  Account_number previous_account(Account_number current, const Simple_date& to_date) const;
  // The first posting account with entries up to the end of the period, else the first
  // posting account.
  Account_number first_account_with_entries(const Simple_date& to_date) const;

  // "Talvero - <book> - Konto <number>: <name>" for a posting account, else
  // "Talvero - <book> - Kontokort".
  std::string title(const Account_description& account) const;

private:
  // Steps through the chart from the current account to the first one with entries; failing
  // that, the fallback when it has entries, else the current account.
  template <class Step>
  Account_number stepped(Account_number current, Step step, Account_number fallback, const Simple_date& to_date) const;

  Ledger_book book_;
};

}  // namespace valnor
