#pragma once
// One entry of the posting journal: a posting, or a comment that records an event of the book.

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/book/posting.h"

#include <string>

namespace valnor {

struct Journal_entry {
  Journal_entry() = default;
  Journal_entry(Sequence_number sequence_number, std::string time, Posting posting);

  // A comment carries neither an account nor an amount; its voucher may be unset, or the
  // number of a voucher it concerns.
  bool is_comment() const { return !account.is_valid() && !amount.is_valid(); }
  bool is_posting() const { return !is_comment(); }

  Sequence_number sequence_number;
  // Who made the entry and when (see author_text).
  std::string time;
  Transaction_or_invoice_number transaction;
  Simple_date date;
  std::string text;
  Account_or_invoice_number account;
  Money amount;
};

// The order of account sheets: by date, then by sequence number.
bool operator<(const Journal_entry& a, const Journal_entry& b);

}  // namespace valnor
