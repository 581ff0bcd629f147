#include "talvero_engine/invoicing/invoice_book_state.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_error_reason.h"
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
// number itself. A copy of that book restored beside it only has the number passed over: two
// books taking one invoice would each go their own way with it.
std::string closed_allowed_with_next_book_text(const std::vector<std::string>& next_books,
                                               const std::vector<std::string>& copies) {
  const std::string names = quoted_book_names(next_books);
  std::string text = "Dette regnskab er afsluttet.\n\n"
                     "Du kan bogføre fakturaer og kreditnotaer i regnskabet.\n"
                     "Fakturanummeret tages fra den nummerserie, som regnskabet for næste periode,\n" +
                     names + ", bruger, og fakturaen bliver også oprettet i " + names + ".\n" +
                     post_close_export_text(names);
  if (!copies.empty())
    text += "\n" + quoted_book_names(copies) + (copies.size() == 1 ? " er en kopi" : " er kopier") + " af " + names +
            ", gendannet ved siden af det.\nFakturaen oprettes kun i " + names +
            ", som årsafslutningen oprettede; i " + (copies.size() == 1 ? "kopien" : "kopierne") +
            " springes\nfakturanummeret blot over, så det ikke gives to gange.\n";
  return text;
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

std::optional<Invoice_book_notice> invoice_book_notice(Book& book) {
  if (std::optional<Invoice_book_notice> refusal = invoice_book_refusal(book)) return refusal;
  if (!book.closed()) return std::nullopt;
  // The following books are taken as the posting takes them, and let go again: what would
  // refuse the posting is told before anything is typed.
  try {
    const Next_period_books taken(book);
  } catch (const std::exception& error) {
    return Invoice_book_notice{closed_title, platform::failure_text(error), true};
  }
  const std::vector<std::string> next_books = nearest_next_period_book_names(book);
  return Invoice_book_notice{closed_title,
                             next_books.empty()
                                 ? closed_allowed_text
                                 : closed_allowed_with_next_book_text(next_books, restored_next_period_copy_names(book)),
                             false};
}

Number_after_posting number_to_give_after_posting(const Book& book, const Invoice_number& posted, bool credit,
                                                  const std::vector<std::string>& next_books) {
  try {
    return {invoice_number_to_give(book), ""};
  } catch (const std::exception& error) {
    std::string stands = std::string(credit ? "Kreditnotaen " : "Fakturaen ") + posted.to_text() +
                         " er bogført i \"" + book.name() + "\"";
    if (!next_books.empty()) stands += " og oprettet i " + quoted_book_names(next_books);
    return {Invoice_number(),
            stands + ".\nNæste fakturanummer kunne dog ikke findes:\n" + platform::failure_text(error) +
                "\n\nLuk vinduet, og åbn det igen, før du bogfører den næste."};
  }
}

void check_book_takes_invoices(const Book& book) {
  if (const std::optional<Invoice_book_notice> refusal = invoice_book_refusal(book))
    throw std::runtime_error(refusal->text);
}

}  // namespace valnor
