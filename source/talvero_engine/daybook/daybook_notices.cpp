#include "talvero_engine/daybook/daybook_notices.h"

#include "core/logging.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/next_period_books.h"
#include "talvero_engine/book/quoted_book_names.h"

#include <exception>

namespace valnor {

namespace {

// The book the entries go on to: the one the close made, by name, where the data folder
// holds it.
struct Next_period {
  explicit Next_period(const Book& book) {
    // A notice that cannot name the book still tells the user what to do; the posting that
    // needs the book refuses on its own when it cannot be read.
    try {
      names = quoted_book_names(nearest_next_period_book_names(book));
    } catch (const std::exception& error) {
      logging::log_error() << "daybook notice: the next period's book not named: " << error.what();
    }
  }

  // The words, and the book's name after them where it is known, followed by the mark.
  std::string named(const std::string& words, const char* mark) const {
    return names.empty() ? words : words + ", " + names + mark;
  }
  // The book's name where it is known, else "regnskabet for næste periode".
  std::string book() const { return names.empty() ? "regnskabet for næste periode" : names; }

  std::string names;
};

Daybook_notice post_close_notice(const Next_period& next) {
  return {"Efterposteringer skal overføres!",
          "VIGTIGT!\n\nDette regnskab indeholder efterposteringer, der ikke er overført til næste regnskabsperiode\n\n"
          "Med \"Funktioner\"->\"Eksportér fil med efterposteringer\" kan du overføre disse poster\n"
          "til en speciel fil, som du derefter kan importere i " +
              next.named("regnskabet for næste periode", ",") +
              "\n"
              "med \"Funktioner\"->\"Importér fil med efterposteringer fra foregående regnskabsperiode\"\n"};
}

const Daybook_notice read_only_notice{
    "Regnskabet er skrivebeskyttet",
    "Dette regnskab er skrivebeskyttet.\nDu kan derfor ikke ændre i kassekladden.\n\n"
    "Du kan derfor ikke tilføje yderligere poster i kassekladden\n"
    "Om nødvendigt kan du ophæve skrivebeskyttelsen i regnskabets stamdata\n(\"Vis\"->\"Stamdata for regnskab)\""};

// Both closed-book notices tell how the next period learns of a posting, and what becomes
// of the posted lines.
Daybook_notice closed_notice(const Next_period& next, bool postings_allowed) {
  const std::string next_period_update = "at du skal opdatere tilsvarende i " +
                                         next.named("regnskabet for næste periode", "") +
                                         ".\n"
                                         "Dette kan ske ved en eksport af kladdeposter fra dette regnskab og en\n"
                                         "efterfølgende import i " +
                                         next.book() + "\n\n";
  const std::string post_close_entries_kept =
      " du bogfører kladdeposter i dette regnskab, vil en redigeret udgave af kladdeposterne\n"
      "blive gemt til senere eksport af poster, der kan importeres i " +
      next.named("regnskabet\nfor den næste periode", "") +
      "\n\n"
      "Så længe disse poster ikke er eksporteret, vil du blive spurgt, om du vil eksportere dem,\n"
      "hver gang, du åbner dette regnskab.\n\n"
      "Vær særligt opmærksom på, hvordan du håndterer moms vedrørende fordringer, der\n"
      "først betales efter udløbet af indeværende regnskabsperiode - tal med din revisor.\n\n";
  if (postings_allowed)
    return {"Regnskabet er afsluttet",
            "Dette regnskab er afsluttet.\n\nDu kan bogføre poster i regnskabet, men vær opmærksom på,\n" +
                next_period_update + "Når" + post_close_entries_kept};
  return {"Regnskabet er afsluttet",
          "Dette regnskab er afsluttet.\nDu kan derfor ikke ændre i kassekladden\n\n"
          "Du - eller snarere din revisor - kan dog have behov for at bogføre yderligere\n"
          "poster i regnskabet.\n"
          "For at åbne for dette skal du i \"Indstillinger\"->\"Midlertidige indstillinger\"\n"
          "sætte flueben ved \"Tillad posteringer i afsluttet regnskab\"\n\n"
          "Hvis du bogfører yderligere poster i regnskabet, skal du være opmærksom på,\n" +
              next_period_update + "Hvis" + post_close_entries_kept};
}

}  // namespace

std::vector<Daybook_notice> daybook_opening_notices(const Book& book, bool closed_book_postings_allowed) {
  const bool post_close = book.has_post_close_daybook_entries();
  if (!post_close && !book.read_only() && !book.closed()) return {};
  const Next_period next(book);
  std::vector<Daybook_notice> notices;
  if (post_close) notices.push_back(post_close_notice(next));
  if (book.read_only())
    notices.push_back(read_only_notice);
  else if (book.closed())
    notices.push_back(closed_notice(next, closed_book_postings_allowed));
  return notices;
}

Daybook_notice post_close_entries_notice(const Book& book) { return post_close_notice(Next_period(book)); }

}  // namespace valnor
