/*
 * Checks an invoice or credit note draft before it is posted. check_header validates the header
 * fields in a fixed order and then hands off to the invoice number check. The number check and the
 * duplicate check pass their questions to the caller's Confirm callback, and a refused question
 * becomes a std::runtime_error that stops the posting. close_question covers closing a draft that
 * was never posted. check_postings runs the journal's own check on the calculated daybook lines
 * and adds a how-to-enable explanation to the journal errors the user can act on.
 */
#include "talvero_engine/invoicing/invoice_checks.h"

#include <stdexcept>

#include "core/fatal_internal_error.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/next_period_books.h"

namespace valnor {

namespace {

// These are the confirm and refuse captions of the number and duplicate questions.
const char* const confirm_caption = "Det er med &vilje";
const char* const refuse_caption = "Nej hov, det er en fejl! (Esc)";

// The sign picks the word: a total of -500 reads "kreditnota" and 500 reads "faktura". A zero
// total reads "faktura".
const char* kind_text(const Money& signed_total) { return signed_total.is_negative() ? "kreditnota" : "faktura"; }

// The journal's message comes first, then a blank line and the hint. This always throws, so
// callers in catch blocks need no return.
[[noreturn]] void explain(const std::exception& error, const char* explanation) {
  throw std::runtime_error(std::string(error.what()) + "\n\n" + explanation);
}

}  // namespace

// The first failing check wins, in this order: customer, date validity, accounting year, due date
// order, due date presence, lines, and finally the number. An invoice needs a valid due date. A
// credit note may leave it unset, but a due date it does give must not fall before the invoice
// date.
void check_header(const Book& book, const Invoice_draft& draft, const Confirm& confirm) {
  using enum Invoice_header_field;
  if (!draft.customer.is_valid()) throw Invoice_header_error(customer, "Kunde ikke valgt");
  if (!draft.invoice_date.is_valid()) throw Invoice_header_error(invoice_date, "Ugyldig fakturadato");
  // Both bounds are inclusive, so an invoice dated on the year's first or last day passes here.
  if (draft.invoice_date < book.start_date() || draft.invoice_date > book.end_date())
    throw Invoice_header_error(invoice_date, "Fakturadato er udenfor regnskabsåret");
  if (draft.due_date.is_valid() && draft.due_date < draft.invoice_date)
    throw Invoice_header_error(due_date, "Forfaldsdato kan ikke være før fakturadato");
  if (!draft.due_date.is_valid() && !draft.is_credit_note) throw Invoice_header_error(due_date, "Ugyldig forfaldsdato");
  if (draft.items.empty()) throw Invoice_header_error(lines, "Fakturalinjer mangler");
  check_invoice_number(book, draft.invoice_number, confirm);
}

std::optional<Invoice_question> invoice_number_question(const Book& book, const Invoice_number& number) {
  const Invoice_number highest = book.journal().highest_invoice_number();
  // No question is asked when the journal has no invoice number yet, or when this number follows
  // the highest. For example, with a highest of 41, number 42 passes and 45 asks.
  if (!highest.is_valid() || highest.value() + 1 == number.value()) return std::nullopt;
  // A closed book's series goes on in the next period's books, beyond its own journal.
  if (book.closed() && book.get_next_invoice_number() < number && number == invoice_number_to_give(book))
    return std::nullopt;
  // The question is reached when the number skips ahead of, or falls behind, the journal's highest
  // number plus one.
  return Invoice_question{Message_builder() << "Foregående fakturanummer var " << highest.to_text() << "\n"
                                            << "Dette fakturanummer er ikke næstfølgende nummer\n",
                          confirm_caption, refuse_caption};
}

void check_invoice_number(const Book& book, const Invoice_number& number, const Confirm& confirm) {
  // After the last invoice number there is none: the book's next number is then unset, and
  // nothing may be printed or posted under it.
  if (!number.is_valid())
    throw std::runtime_error(
        "Ugyldigt fakturanummer\nKontrollér opsætning af 'Næste fakturanummer' i regnskabets Stamdata");
  // A number already in the journal is refused outright, before any question is put to the user.
  if (book.journal().contains_transaction_number(Transaction_or_invoice_number(number)))
    throw std::runtime_error(
        "Fakturanummer er allerede anvendt!\nKontrollér opsætning af 'Næste fakturanummer' i regnskabets Stamdata");
  // A closed book's series goes on in the books that follow it: a number one of them gave
  // belongs to an invoice there.
  if (book.closed()) check_not_given_later(book, number);
  // The sequence question comes only after the hard refusals, so the user is never asked to
  // confirm a number that would be refused anyway.
  const std::optional<Invoice_question> question = invoice_number_question(book, number);
  if (question && !confirm(*question))
    throw std::runtime_error("Afbrudt - forkert fakturanummer\nRet opsætning i regnskabets Stamdata");
}

// Each stored invoice whose customer uuid, date and signed total all match the draft gives one
// question. Because totals are compared with their sign, a credit note for -500 does not match an
// invoice for 500.
std::vector<Invoice_question> duplicate_questions(const Book& book, const Invoice_draft& draft) {
  const Money amount = draft.signed_total();
  std::vector<Invoice_question> questions;
  for (const auto& [number, invoice] : book.invoices()) {
    if (invoice.customer_uuid != draft.customer.internal_uuid || invoice.invoice_date != draft.invoice_date ||
        invoice.total != amount)
      continue;
    questions.push_back(Invoice_question{
        Message_builder() << "Der er allerede registreret en " << kind_text(invoice.total) << " med nummer "
                          << number.to_text() << " til\n"
                          << draft.customer.navn << "\n"
                          << "på beløbet " << amount.to_signed_text() << ", udstedt "
                          << invoice.invoice_date.to_iso_text() << "\n"
                          << "- altså samme dato og beløb som indeværende " << kind_text(amount)
                          << ". Dobbeltpostering??",
        confirm_caption, refuse_caption});
  }
  return questions;
}

void check_duplicate(const Book& book, const Invoice_draft& draft, const Confirm& confirm) {
  // The questions are asked in turn. The first refusal throws, and the questions after it are
  // never shown.
  for (const Invoice_question& question : duplicate_questions(book, draft))
    if (!confirm(question)) throw std::runtime_error("Afbrudt - mulig dobbeltpostering");
}

std::optional<Invoice_question> close_question(const Invoice_draft& draft) {
  // A draft with neither a customer nor any lines closes without asking. Either one alone is
  // enough to raise the question.
  if (!draft.customer.is_valid() && draft.items.empty()) return std::nullopt;
  return Invoice_question{"Fakturaen er ikke bogført!", "&Slet fakturaen", "Tilbage til fakturaen (Esc)"};
}

// The late-entry and first/last-day errors are rethrown with a hint on where to allow them. A
// reused transaction number is not offered to the user but ends as a fatal internal error.
std::vector<Posting> check_postings(const Book& book, const Invoice_draft& draft, const Daybook_vouchers& vouchers) {
  try {
    return book.check(draft.invoice_calculation.daybook_entries, vouchers, draft.invoice_number, nullptr);
  } catch (const Journal::late_entry& error) {
    explain(error,
            "Bogføring af et bilag skal ske snarest muligt!\n"
            "Du kan åbne for bogføring af \"ældre\" bilag under\n"
            "\"Indstillinger\" -> \"Midlertidige indstillinger\"");
  } catch (const Journal::first_day_last_day_error& error) {
    explain(error,
            "Posteringer på regnskabsårets første og sidste dag bør forbeholdes\n"
            "revisor til brug for primo- og ultimoposteringer.\n"
            "Hvis du vil postere på en af disse dage, kan du åbne for dette\n"
            "under menupunktet \"Indstillinger\" -> \"Midlertidige indstillinger\"");
  } catch (const Journal::transaction_number_reused&) {
    fatal_internal_error("Der benyttes et allerede eksisterende bilagsnummer!");
  }
}

}  // namespace valnor
