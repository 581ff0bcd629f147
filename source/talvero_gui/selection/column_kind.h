#pragma once
// The entries of the style's column_chars, by what the views' table columns show.

#include "ui_toolkit/style/ui_style.h"

namespace valnor {

// In the order of Ui_style::column_chars.
enum class Column_kind {
  date,                   // "dato", also under "forfalds-"
  account_entry,          // the daybook's account and contra account, product and invoice lines
  account_entry_display,  // displayed width of those; the account of the account sheet
  account_number,         // selection and ERST tables, invoice number, "sum-fra"
  journal_account_name,   // account name of the journal view
  amount,                 // debit, credit, "til", "fra", invoice total and balance, unit price
  balance,                // "saldo", "bevægelse", "beløb"
  vat_code,               // "moms-" over "kode"
  transaction_number,     // "bilagsnr", the number series "fra" and "til"
  text,                   // text, name, account name, file name, customer, notes
  account_type,
  shortcut,               // "genvej"
  sequence_number,        // "post-" over "nummer"
  posting_time,           // "post-" over "dato", "bogført"
  balance_display,        // "saldo-" over "visning"
  file_type,              // "filtype"
  customer_name,          // the customer list
  telephone,
  address,                // "adresse1" to "adresse4"
  cvr,
  email,
  unit,                   // "enhed"
};

// The width in characters of the global style; negative for a column that auto-fits.
inline int column_chars(Column_kind kind) { return ui_style().column_chars[static_cast<int>(kind)]; }

}  // namespace valnor
