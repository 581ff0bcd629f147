#pragma once
// The rows of the simulated entries: what posting the daybook would put into the journal,
// posting by posting, with each account's balance after it.

#include "talvero_engine/book/posting.h"

#include <array>
#include <string>
#include <vector>

namespace valnor {

class Book;

// bilagsnr, dato, tekst, konto, kontonavn, til (debet), fra (kredit), saldo.
using Accounting_entry_row = std::array<std::string, 8>;

// One row per posting, in the postings' order. A zero amount shows "0,00" on the side where
// the account's balance normally stands: debit for an invoice and for expense, asset, their
// sums and the sum check; credit for the others. The balance starts at the account's (or
// invoice's) journal balance and follows the postings before it, as "D "/"K " text.
std::vector<Accounting_entry_row> accounting_entry_rows(const Book& book, const std::vector<Posting>& postings);

}  // namespace valnor
