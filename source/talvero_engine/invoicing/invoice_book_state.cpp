#include "talvero_engine/invoicing/invoice_book_state.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "talvero_engine/book/book.h"
#include "talvero_engine/book/next_period_books.h"
#include "talvero_engine/book/quoted_book_names.h"
#include "talvero_engine/book/temporary_settings.h"

namespace valnor {

namespace {

const char* const closed_title = "Regnskabet er afsluttet";

const char* const read_only_text =
    "Dette regnskab er skrivebeskyttet.\nDu kan derfor ikke bogføre fakturaer og kreditnotaer i regnskabet.\n\n"
    "Om nødvendigt kan du ophæve skrivebeskyttelsen i regnskabets stamdata\n(\"Vis\"->\"Stamdata for regnskab\")";

const char* const closed_text =
    "Dette regnskab er afsluttet.\nDu kan derfor ikke bogføre fakturaer og kreditnotaer i regnskabet.\n\n"
    "Du - eller snarere din revisor - kan dog have behov for at bogføre yderligere\nposter i regnskabet.\n"
    "For at åbne for dette skal du i \"Indstillinger\"->\"Midlertidige indstillinger\"\n"
    "sætte flueben ved \"Tillad posteringer i afsluttet regnskab\"\n";

// What every notice for a closed book that takes invoices says of the invoice's entries, which
// are imported into the book named.
std::string post_close_export_text(const std::string& next_book) {
  return "En redigeret udgave af fakturaens posteringer bliver gemt som efterposteringer, som du\n"
         "med \"Funktioner\"->\"Eksportér fil med efterposteringer\" overfører til en fil, der kan\n"
         "importeres i " +
         next_book + ".\n";
}

// The invoice is posted in the closed book, and its entries wait as post-close entries. With
// no book in the data folder that the year-end close made from this one, no other book is
// touched: the next period learns of the invoice, and of its number, only through the export.
const std::string closed_allowed_text =
    "Dette regnskab er afsluttet.\n\n"
    "Du kan bogføre fakturaer og kreditnotaer i regnskabet, men vær opmærksom på,\n"
    "at du skal opdatere tilsvarende i regnskabet for næste periode.\n"
    "Intet regnskab i datamappen er kendt som dette regnskabs næste periode, så fakturaen\n"
    "skal overføres med efterposteringerne.\n" +
    post_close_export_text("regnskabet for næste periode") +
    "\nFakturanummeret tages fra dette regnskabs nummerserie; ret derfor 'Næste fakturanummer'\n"
    "i stamdata for regnskabet for næste periode, så nummeret ikke bruges to gange.\n";

// Where the close made the next period's book, the posting gives it the invoice and the
// number itself.
std::string closed_allowed_with_next_book_text(const std::vector<std::string>& next_books) {
  const std::string names = quoted_book_names(next_books);
  return "Dette regnskab er afsluttet.\n\n"
         "Du kan bogføre fakturaer og kreditnotaer i regnskabet.\n"
         "Fakturanummeret tages fra den nummerserie, som regnskabet for næste periode,\n" +
         names + ", bruger, og fakturaen bliver også oprettet i " + names + ".\n" + post_close_export_text(names);
}

bool postings_allowed_when_closed(const Book& book) {
  const Temporary_settings* settings = book.temporary_settings();
  return settings && settings->allow_closed_book_changes;
}

// The refusals alone, which need no look into the data folder for the next period's books.
std::optional<Invoice_book_notice> invoice_book_refusal(const Book& book) {
  if (book.read_only()) return Invoice_book_notice{"Regnskabet er skrivebeskyttet", read_only_text, true};
  if (book.closed() && !postings_allowed_when_closed(book)) return Invoice_book_notice{closed_title, closed_text, true};
  return std::nullopt;
}

}  // namespace

std::optional<Invoice_book_notice> invoice_book_notice(const Book& book) {
  if (std::optional<Invoice_book_notice> refusal = invoice_book_refusal(book)) return refusal;
  if (!book.closed()) return std::nullopt;
  const std::vector<std::string> next_books = nearest_next_period_book_names(book);
  return Invoice_book_notice{
      closed_title, next_books.empty() ? closed_allowed_text : closed_allowed_with_next_book_text(next_books), false};
}

void check_book_takes_invoices(const Book& book) {
  if (const std::optional<Invoice_book_notice> refusal = invoice_book_refusal(book))
    throw std::runtime_error(refusal->text);
}

}  // namespace valnor
