#pragma once
// The widths of the columns of the tables that are not drawn from a row source, the daybook
// and the standard chart's list to choose from, by what a column shows; and of the fields that
// show what such a column shows.

namespace valnor {

enum class Column_kind {
  date,                   // "dato"
  account_entry,          // the daybook's account and contra account, as typed
  account_entry_display,  // the same as shown
  account_number,         // "konto" of the standard chart
  amount,                 // "til" over "(debet)", "fra" over "(kredit)"
  vat_code,               // "moms-" over "kode"
  transaction_number,     // "bilags-" over "nummer"
  text,                   // "tekst", "navn"
  account_type,           // "type" of the standard chart
};

// The width in characters; negative for a column that fits itself to the room the others
// leave, never less than the magnitude.
int column_chars(Column_kind kind);

// The width in pixels a table gives such a column (an auto-fitted one as it starts): a field
// or a box that shows what the column shows, an amount beside a table's amounts, is made as
// wide, so it holds the same texts whole.
int column_width(Column_kind kind);

}  // namespace valnor
