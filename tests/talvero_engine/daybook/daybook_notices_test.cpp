/*
 * Checks daybook_opening_notices, which turns a book's state into an ordered list of notices, each
 * with a title and a text. The post-close notice comes before the closed notice, and write
 * protection replaces the closed notice. The second argument switches the closed text to the
 * wording for allowed postings. A close that made a next-period book in the data folder gets that
 * book's name inserted into both texts. post_close_entries_notice yields the first of these
 * notices on its own.
 */
#include "talvero_engine/daybook/daybook_notices.h"

#include "support/program_temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/year_end/book_close.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_environment;

// A single daybook line dated after the 2024 book's period, used wherever a book needs post-close
// entries.
const Daybook_entry late_sale{"1", "2025-01-01", "Salg", "5310", "", "125,00", "", "1100"};

// The notices as they were before the data folder could name the next period's book: a closed
// book with no such book still gets these words.
const std::string closed_text =
    "Dette regnskab er afsluttet.\nDu kan derfor ikke ændre i kassekladden\n\nDu - eller snarere din revisor - kan "
    "dog have behov for at bogføre yderligere\nposter i regnskabet.\nFor at åbne for dette skal du i "
    "\"Indstillinger\"->\"Midlertidige indstillinger\"\nsætte flueben ved \"Tillad posteringer i afsluttet "
    "regnskab\"\n\nHvis du bogfører yderligere poster i regnskabet, skal du være opmærksom på,\nat du skal opdatere "
    "tilsvarende i regnskabet for næste periode.\nDette kan ske ved en eksport af kladdeposter fra dette regnskab og "
    "en\nefterfølgende import i regnskabet for næste periode\n\nHvis du bogfører kladdeposter i dette regnskab, vil "
    "en redigeret udgave af kladdeposterne\nblive gemt til senere eksport af poster, der kan importeres i "
    "regnskabet\nfor den næste periode\n\nSå længe disse poster ikke er eksporteret, vil du blive spurgt, om du vil "
    "eksportere dem,\nhver gang, du åbner dette regnskab.\n\nVær særligt opmærksom på, hvordan du håndterer moms "
    "vedrørende fordringer, der\nførst betales efter udløbet af indeværende regnskabsperiode - tal med din "
    "revisor.\n\n";
// Expected exactly, character for character, when no next-period book is known, so any change of
// wording must be made here too.
const std::string post_close_text =
    "VIGTIGT!\n\nDette regnskab indeholder efterposteringer, der ikke er overført til næste regnskabsperiode\n\nMed "
    "\"Funktioner\"->\"Eksportér fil med efterposteringer\" kan du overføre disse poster\ntil en speciel fil, som du "
    "derefter kan importere i regnskabet for næste periode\nmed \"Funktioner\"->\"Importér fil med efterposteringer "
    "fra foregående regnskabsperiode\"\n";

// Reduces notices to their titles, so cases compare presence and order without the long texts.
std::vector<std::string> titles(const std::vector<Daybook_notice>& notices) {
  std::vector<std::string> result;
  for (const Daybook_notice& notice : notices) result.push_back(notice.title);
  return result;
}

// What each state of a book is told, in order; a write-protected closed book only its
// protection.
TEST(daybook_notices_test, each_state_of_the_book_is_told_in_order) {
  // Each flag is applied to a fresh book in the loop. The expected titles are listed in the order
  // the notices must come.
  struct Case {
    const char* what;
    bool read_only;
    bool closed;
    bool post_close;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"a plain book", false, false, false, {}},
      {"write-protected", true, false, false, {"Regnskabet er skrivebeskyttet"}},
      {"write-protected and closed", true, true, false, {"Regnskabet er skrivebeskyttet"}},
      {"closed", false, true, false, {"Regnskabet er afsluttet"}},
      {"closed with post-close entries", false, true, true,
       {"Efterposteringer skal overføres!", "Regnskabet er afsluttet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new environment per case keeps one case's closed or protected book from reaching the next.
    Book_environment environment;
    Book book = environment.new_book("Butik 2024");
    // The entries are appended before the book is closed or write-protected.
    if (c.post_close) book.append_post_close_daybook_entries({late_sale});
    if (c.closed) book.set_closed();
    if (c.read_only) book.set_read_only(true);
    // Passing false means postings in the closed book are not allowed.
    EXPECT_EQ(titles(daybook_opening_notices(book, false)), c.titles);
  }
}

// With no book in the data folder known as the next period's, the words stay general.
TEST(daybook_notices_test, without_a_known_next_book_the_notices_speak_of_the_next_period) {
  Book_environment environment;
  Book book = environment.new_book("Butik 2024");
  book.append_post_close_daybook_entries({late_sale});
  book.set_closed();
  const std::vector<Daybook_notice> notices = daybook_opening_notices(book, false);
  // ASSERT stops the test before indexing if fewer than two notices came back.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].text, post_close_text);
  EXPECT_EQ(notices[1].text, closed_text);
  // The single post-close notice must equal the first opening notice, title and text alike.
  EXPECT_EQ(post_close_entries_notice(book), notices[0]);
  // With postings allowed the closed notice gets other words. rfind with position 0 can only match
  // at the start, so comparing its result to 0 tests a prefix.
  const std::string allowed = daybook_opening_notices(book, true)[1].text;
  EXPECT_EQ(allowed.rfind("Dette regnskab er afsluttet.\n\nDu kan bogføre poster i regnskabet, men vær opmærksom på,\n"
                          "at du skal opdatere tilsvarende i regnskabet for næste periode.\n",
                          0),
            0u)
      << allowed;
}

// The book the close made is named wherever the notices send the user: where the entries are
// to be carried, and where the export file is to be read in.
TEST(daybook_notices_test, the_book_the_close_made_is_named_where_the_entries_go) {
  const testing::Program_temporary_folder temporary;
  Book_environment environment;
  Book book = environment.new_book("Butik 2024");
  { const Book next = Book_close(book).close("Butik 2025", Simple_date(2025, 12, 31)); }
  // The entries are added after the close, so the book is closed and has post-close entries.
  book.append_post_close_daybook_entries({late_sale});
  // The next book's name must appear whichever closed text is chosen.
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "postings allowed" : "postings not allowed");
    const std::vector<Daybook_notice> notices = daybook_opening_notices(book, allowed);
    ASSERT_EQ(titles(notices),
              (std::vector<std::string>{"Efterposteringer skal overføres!", "Regnskabet er afsluttet"}));
    const std::string& post_close = notices[0].text;
    // find only checks that the named phrase occurs somewhere in the text. npos means it is
    // missing.
    EXPECT_NE(post_close.find("som du derefter kan importere i regnskabet for næste periode, \"Butik 2025\",\n"
                              "med \"Funktioner\"->\"Importér fil med efterposteringer"),
              std::string::npos)
        << post_close;
    const std::string& closed = notices[1].text;
    // The closed text names the next book in three places, and each is looked for separately.
    for (const char* named : {"at du skal opdatere tilsvarende i regnskabet for næste periode, \"Butik 2025\".\n",
                              "efterfølgende import i \"Butik 2025\"\n\n",
                              "der kan importeres i regnskabet\nfor den næste periode, \"Butik 2025\"\n\n"})
      EXPECT_NE(closed.find(named), std::string::npos) << named << "\n---\n" << closed;
  }
}

}  // namespace
}  // namespace valnor
