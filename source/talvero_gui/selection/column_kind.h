#pragma once
// The widths of the columns of the tables that are not drawn from a row source, the daybook
// and the lists of accounts to choose from, by what a column shows.

namespace valnor {

enum class Column_kind {
  date,                   // "dato"
  account_entry,          // the daybook's account and contra account, as typed
  account_entry_display,  // the same as shown
  account_number,         // "konto" of the account lists, "sum-" over "fra", "ERST-" over "konto"
  amount,                 // "til" over "(debet)", "fra" over "(kredit)"
  balance,                // "saldo" of the account lists
  vat_code,               // "moms-" over "kode"
  transaction_number,     // "bilags-" over "nummer"
  text,                   // "tekst", "navn"
  account_type,           // "type"
  shortcut,               // "genvej"
  balance_display,        // "saldo-" over "visning"
};

// The width in characters; negative for a column that fits itself to the room the others
// leave, never less than the magnitude.
int column_chars(Column_kind kind);

}  // namespace valnor
