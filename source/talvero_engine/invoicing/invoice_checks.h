#pragma once
// The checks an invoice or credit note passes before it is printed or posted: its header with
// the invoice-number sequence, the search for a double posting, and the book's own check of
// the postings it would make. None of them changes the book or the invoice.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "talvero_engine/book/posting.h"
#include "talvero_engine/invoicing/field_refusal.h"
#include "talvero_engine/invoicing/invoice_draft.h"

namespace valnor {

class Book;
class Daybook_vouchers;

// A question the user answers before the work goes on, with the captions of its two buttons:
// the first lets it go on, the second (also Escape) stops it.
struct Invoice_question {
  std::string text;
  std::string confirm;
  std::string refuse;

  friend bool operator==(const Invoice_question&, const Invoice_question&) = default;
};

// Asks the user; true only for the confirming button. The dialogue shows the question box.
using Confirm = std::function<bool(const Invoice_question&)>;

// The parts of an invoice's header that a refusal can name.
enum class Invoice_header_field { customer, invoice_date, due_date, lines };

// A rule of the header broken, naming the part to mend.
using Invoice_header_error = Field_refusal<Invoice_header_field>;

// Throws Invoice_header_error with the first rule broken: "Kunde ikke valgt", "Ugyldig
// fakturadato", "Fakturadato er udenfor regnskabsåret", "Forfaldsdato kan ikke være før
// fakturadato", "Ugyldig forfaldsdato" (an invoice only), "Fakturalinjer mangler"; then those
// of check_invoice_number, as std::runtime_error.
void check_header(const Book& book, const Invoice_draft& draft, const Confirm& confirm);

// The question to ask when the number does not follow the highest invoice number in the
// journal; none when it follows, when the journal holds no invoice, or when, in a closed book,
// it is the number that the next period's books have the series go on with. The number must
// be unused and set.
std::optional<Invoice_question> invoice_number_question(const Book& book, const Invoice_number& number);

// Refuses an unset number (every number used up) with "Ugyldigt fakturanummer\n...", a
// number the journal already holds and, in a closed book, one that a book of a later period
// has given (check_not_given_later); asks about a number out of sequence and throws "Afbrudt
// - forkert fakturanummer\nRet opsætning i regnskabets Stamdata" unless the user confirms.
void check_invoice_number(const Book& book, const Invoice_number& number, const Confirm& confirm);

// One question per invoice of the book, in number order, of the same customer, date and
// signed total: each may be a double posting.
std::vector<Invoice_question> duplicate_questions(const Book& book, const Invoice_draft& draft);

// Asks each duplicate question; the first not confirmed throws "Afbrudt - mulig
// dobbeltpostering".
void check_duplicate(const Book& book, const Invoice_draft& draft, const Confirm& confirm);

// The question before an invoice that is not posted is thrown away, when it holds a customer
// or a line; none for an empty one.
std::optional<Invoice_question> close_question(const Invoice_draft& draft);

// The book's check of the calculation's lines with the voucher files the posting will take.
// A late voucher and a posting on the period's first or last day are thrown again as
// std::runtime_error with where the user may allow them; a reused voucher number cannot come
// from the user after check_invoice_number and is an internal error; other errors pass.
// Returns the postings the lines make.
std::vector<Posting> check_postings(const Book& book, const Invoice_draft& draft, const Daybook_vouchers& vouchers);

}  // namespace valnor
