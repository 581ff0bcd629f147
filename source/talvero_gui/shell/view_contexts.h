#pragma once
// What the views remember between two showings while a book is open: the main window owns
// one of each, hands it to each new panel by reference, and puts all of them back to these
// defaults when it drops the book, so a newly opened book starts every view fresh. What a
// field means is the view's own business; the window only sets what its show_* operations
// ask for.

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/invoice_number.h"
#include "core/simple_date.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/ledger/balance_rows.h"
#include "talvero_engine/ledger/journal_order.h"
#include "talvero_engine/records/invoice_overview.h"
#include "talvero_engine/voucher_files/vouchers_panel_context.h"

#include <set>
#include <string>
#include <vector>

namespace valnor {

// The daybook's cursor cell and its box "Foreslå samme bank/kasse konto som foregående post",
// and the texts of the notices of the book's state told since the book was opened.
struct Daybook_position {
  int row = 0;
  int column = 0;
  bool suggest_same_contra_account = false;
  std::set<std::string> told_notices;
};

struct Journal_panel_context {
  using Sort_order = Journal_order;

  Sort_order sort_order = Sort_order::posting_order;
  // When set, the journal opens on the first entry of this voucher.
  Transaction_or_invoice_number voucher_number;
  Sequence_number sequence_number;
  Account_or_invoice_number account;
  bool signed_amounts = false;
};

struct Account_sheet_context {
  Account_sheet_context() = default;
  // The sheet of the account (or invoice) over the book's whole period.
  explicit Account_sheet_context(const Account_or_invoice_number& account) : account(account) {}

  Account_or_invoice_number account;
  // The zero date leaves that end of the period open.
  Simple_date from_date;
  Simple_date to_date;
  int cursor_row = 0;
  int cursor_column = 0;
  bool signed_amounts = false;
};

struct Balance_panel_context {
  // The boxes and the period; the zero dates stand for the book's whole period.
  Balance_options options;
  // The account of the row under the cursor, which the view comes back to.
  Account_number current_account;
  int cursor_row = 0;
  int cursor_column = 0;
};

struct Invoices_panel_context {
  Invoice_order sort_order = Invoice_order::priority;
  // The invoice the view puts its cursor on; unset for none.
  Invoice_number invoice_number;
  bool show_settled = false;
};

// Every view's context, reset as one when the book is dropped.
struct View_contexts {
  Daybook_position daybook;
  Journal_panel_context journal;
  Account_sheet_context account_sheet;
  // The account the chart of accounts shows first.
  Account_number chart_position;
  Balance_panel_context balance;
  Vouchers_panel_context vouchers;
  // Identifiers of the customer the customers view and the customer account sheet open on,
  // and of the product the products view opens on.
  std::string customer_list_id;
  std::string account_sheet_customer_id;
  std::string product_focus_uuid;
  Invoices_panel_context invoices;
};

}  // namespace valnor
