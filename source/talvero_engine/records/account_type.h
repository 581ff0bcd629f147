#pragma once
// The ten kinds of account of a chart of accounts, their texts and their classes.

#include <string>
#include <string_view>

namespace valnor {

// The values are fixed: they are the order in which the kinds are listed to the user, and
// code that compares or casts them relies on it.
enum class Account_type {
  income = 0,         // "Indtægt"
  expense = 1,        // "Omkostning"
  asset = 2,          // "Aktiv"
  liability = 3,      // "Passiv"
  income_sum = 4,     // "Sum indtægter"
  expense_sum = 5,    // "Sum omkostninger"
  asset_sum = 6,      // "Sum aktiver"
  liability_sum = 7,  // "Sum passiver"
  sum_check = 8,      // "Sumkontrol"
  text = 9,           // "Tekst": a heading, no postings
};

// The long text shown to the user, or the short code of "kontoplan.csv". A value outside the
// enumeration gives the texts of a text account.
std::string account_type_text(Account_type type, bool long_form);

// Reads a short code, ignoring letter case and blanks at the ends; the old codes "u" and "su"
// are still read. Throws std::runtime_error "Ukendt kontotype \"<key>\"" naming the cleaned code.
Account_type parse_account_type(std::string_view text);

// Income, expense, asset and liability: the only accounts that take postings.
bool is_regular_account_type(Account_type type);

// The four sum kinds and the sum check, which add up the accounts from their sum-from number.
bool is_sum_account_type(Account_type type);

}  // namespace valnor
