/*
 * Tests the year-end close of a book. A Book_close is built on an open book and refuses in its
 * constructor when the book cannot be closed; it proposes the next period's name and dates, checks
 * a chosen name and end date, and close() makes the next book and marks the old one closed. Most
 * tests build books through Book_environment, often writing a posted journal straight to disk with
 * store_journal, then reopen the books to check what was stored. Further tests cover the notice
 * after a close, debtor settings carried over, post-close entries moved by file, and what each
 * failing step of the close leaves behind.
 */
#include "talvero_engine/year_end/book_close.h"

#include "support/expect_error.h"
#include "support/file_faults.h"
#include "talvero_engine/daybook/daybook_posting.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_engine/year_end/opening_entries.h"
#include "talvero_engine/year_end/post_close_entries_file_name.h"
#include "talvero_engine/year_end/year_end_test_support.h"

#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Book_content;
using testing::Book_environment;
using testing::expect_runtime_error;
using testing::Unwritable_file;
using testing::store_journal;
using testing::stored_metadata;
using testing::year_of_trade;

// Fills only the voucher, date and text, and puts the last argument in the sixth field, where the
// carried opening entries hold the debit amount; the other four fields stay empty.
Daybook_entry line(std::string bilag, std::string dato = "", std::string tekst = "", std::string til = "") {
  return Daybook_entry{std::move(bilag), std::move(dato), std::move(tekst), "", "", std::move(til), "", ""};
}

// Each case must make the constructor itself throw, so the user is refused before being asked for
// a name or an end date.
TEST(book_close_test, refuses_a_book_that_cannot_be_closed_before_anything_is_asked) {
  // Both kinds of unposted daybook line share this refusal; a pending voucher file has its own
  // wording.
  const std::string unposted_lines =
      "Kassekladden indeholder poster, der ikke er bogførte;\n- du skal bogføre posterne eller slette dem,\n"
      "før du kan afslutte regnskabet";
  struct Case {
    const char* what;
    std::function<void(Book&, const fs::path& sources)> prepare;
    std::string refusal;
  };
  // In the amount-only case, the first line holds just a voucher and a date, which alone does not
  // stop a close (see the next test), so the refusal comes from the second line's amount.
  const Case cases[] = {
      {"a line with only a text", [](Book& book, const fs::path&) { book.update_daybook({line("", "", "Husleje")}); },
       unposted_lines},
      {"a line with only an amount",
       [](Book& book, const fs::path&) { book.update_daybook({line("7", "2024-05-01"), line("", "", "", "10")}); },
       unposted_lines},
      {"a voucher file",
       [](Book& book, const fs::path& sources) {
         // The voucher file has to exist before it can be attached; the sources folder is made for
         // each case before prepare runs.
         testing::write_file(sources / "bilag.pdf", testing::pdf_bytes);
         book.add_daybook_voucher(testing::number("1"), sources / "bilag.pdf");
       },
       "Kassekladden indeholder bilagsfiler, der ikke er bogførte;\n- du skal bogføre bilagsfilerne eller slette "
       "dem,\nfør du kan afslutte regnskabet"},
      {"write protection", [](Book& book, const fs::path&) { book.set_read_only(true); },
       "Regnskabet er skrivebeskyttet"},
      {"a closed book", [](Book& book, const fs::path&) { book.set_closed(); }, "Regnskabet er afsluttet"},
      {"no result account",
       [](Book& book, const fs::path&) {
         // After this update, no account in the chart carries either name the refusal asks for, so
         // the close has nowhere to put the period's result.
         book.update_account(Account_description(Account_number(2990), "Resultat", Account_type::income_sum, "",
                                                 "", Account_number(1000), false, Erst_account_number()));
       },
       "Fejl i kontoplan: Konto med navn \"&pr\" eller \"periodens resultat\" findes ikke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh environment and book, so the state one case prepares cannot affect
    // the next.
    Book_environment environment;
    Book book = environment.new_book("Butik 2024");
    const fs::path sources = environment.data / "kilder";
    fs::create_directories(sources);
    c.prepare(book, sources);
    expect_runtime_error([&] { Book_close close(book); }, c.refusal);
  }
}

// Lines with only a voucher number and a date do not count as unposted entries, unlike the
// text-only and amount-only lines above.
TEST(book_close_test, a_daybook_of_voucher_numbers_and_dates_alone_does_not_stop_the_close) {
  Book_environment environment;
  Book book = environment.new_book("Butik 2024");
  book.update_daybook({line("1", "2024-12-31"), line("2")});
  EXPECT_NO_THROW(Book_close close(book));
}

TEST(book_close_test, proposes_the_next_year_as_name_and_period) {
  struct Case {
    Simple_date start, end;
    Simple_date next_start, next_end;
  };
  // The next period starts the day after the old end and ends the day before the same date a year
  // later. For example, 2023-03-01 to 2024-02-29 gives 2024-03-01 to 2025-02-28. In every case
  // "2024" in the name becomes "2025", whatever the dates.
  const Case cases[] = {
      // a calendar year
      {Simple_date(2024, 1, 1), Simple_date(2024, 12, 31), Simple_date(2025, 1, 1), Simple_date(2025, 12, 31)},
      // over 29 February: the next year has none
      {Simple_date(2023, 3, 1), Simple_date(2024, 2, 29), Simple_date(2024, 3, 1), Simple_date(2025, 2, 28)},
      // up to 28 February: the next year holds 29 February, which must belong to a period
      {Simple_date(2022, 3, 1), Simple_date(2023, 2, 28), Simple_date(2023, 3, 1), Simple_date(2024, 2, 29)},
      // a year from the middle of a month
      {Simple_date(2023, 7, 15), Simple_date(2024, 7, 14), Simple_date(2024, 7, 15), Simple_date(2025, 7, 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end.to_text());
    Book_environment environment;
    Book book = environment.new_book("Butik 2024", {}, c.start, c.end);
    const Book_close close(book);
    EXPECT_EQ(close.proposed_name(), "Butik 2025");
    EXPECT_EQ(close.start_date(), c.next_start);
    EXPECT_EQ(close.proposed_end_date(), c.next_end);
  }
}

TEST(book_close_test, checks_the_end_date_then_the_name) {
  Book_environment environment;
  Book book = environment.new_book("Butik 2024");
  const Book_close close(book);
  // The check reports which field is wrong, so the dialogue can point at it, and the same message
  // is later thrown by close().
  const Book_close_problem bad_end{Book_close_field::end_date, "Ugyldig slutdato"};
  const Book_close_problem no_name{Book_close_field::name, "Det nye regnskab skal have et navn"};
  struct Case {
    std::string name;
    Simple_date end;
    std::optional<Book_close_problem> problem;
    bool shown_wrong;
  };
  // The next period starts on 2025-01-01, so an end date must be later than that: 2025-01-02
  // passes, and the start itself fails. A default Simple_date counts as a problem but is not
  // marked wrong, because it is not yet a date. With both fields bad, the end date is reported
  // first.
  const Case cases[] = {
      {"B", Simple_date(2025, 12, 31), std::nullopt, false},  //
      {"B", Simple_date(2025, 1, 2), std::nullopt, false},    // one day after the start
      {"B", Simple_date(2025, 1, 1), bad_end, true},          // on the start
      {"B", Simple_date(2024, 6, 1), bad_end, true},          // before it
      {"B", Simple_date(), bad_end, false},                   // not a date (yet)
      {"", Simple_date(), bad_end, false},                    // the end date first
      {"", Simple_date(2025, 12, 31), no_name, false},        //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.end.to_text());
    EXPECT_EQ(close.check(c.name, c.end), c.problem);
    EXPECT_EQ(close.end_date_is_wrong(c.end), c.shown_wrong);
    // Each failing close uses a fresh Book_close and must throw the same message that check()
    // returned.
    if (c.problem) expect_runtime_error([&] { Book_close(book).close(c.name, c.end); }, c.problem->message);
  }
  // After all the refused closes, no second book exists and the old one is still open.
  EXPECT_EQ(environment.user_files.get_book_names(), std::vector<std::string>{"Butik 2024"});
  EXPECT_FALSE(book.closed());
}

TEST(book_close_test, makes_the_next_book_with_the_opening_entries_and_marks_the_old_one_closed) {
  Book_environment environment;
  Book_content content;
  content.company_information.set("Firmanavn", "Butikken");
  // Here folder(1) is the closing book's folder and folder(2) the next book's, as the checks below
  // read them.
  environment.new_book("Butik 2024", content);
  store_journal(environment.folder(), year_of_trade);
  std::vector<Daybook_entry> opening;
  {
    Book closing = environment.open("Butik 2024");
    opening = opening_entries(closing, Simple_date(2025, 1, 1)).daybook;
    const Book next = Book_close(closing).close("Butik 2025", Simple_date(2025, 12, 31));
    EXPECT_TRUE(next.is_valid());
    EXPECT_TRUE(closing.closed());
  }
  EXPECT_EQ(stored_metadata(environment.folder(1), "Afsluttet"), "ja");
  EXPECT_TRUE(environment.open("Butik 2024").closed());
  const Book next = environment.open("Butik 2025");
  EXPECT_FALSE(next.closed());
  EXPECT_EQ(next.start_date(), Simple_date(2025, 1, 1));
  EXPECT_EQ(next.end_date(), Simple_date(2025, 12, 31));
  EXPECT_EQ(next.daybook(), opening);
  // The chart of accounts and the VAT codes are copied byte for byte.
  for (const char* file : {"kontoplan.csv", "momskoder.csv"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(testing::read_file(environment.folder(2) / file), testing::read_file(environment.folder(1) / file));
  }
  EXPECT_EQ(next.company_information().get("Firmanavn"), "Butikken");
  // Nothing posted is carried but the opening entries, which wait in the daybook.
  ASSERT_EQ(next.journal().entry_count(), 1u);
  EXPECT_EQ(next.journal().entries()[0].text, "Regnskab oprettet");
}

// A result of nil is carried as the close writes every result, "0,00" in both columns; the next
// book once refused to post its own opening entries for it.
TEST(book_close_test, the_opening_entries_of_a_year_with_a_result_of_nil_post_as_they_were_made) {
  // In the second case the income on 1100 and the expense on 2340 cancel out, giving a result of
  // 0, while the bank (5310) ends at D 1.000,00 and the cash (5300) at K 1.000,00. Both are
  // carried, and 5620 gets 0,00 in both columns.
  struct Case {
    const char* what;
    std::vector<testing::Stored_posting> journal;
    std::vector<Daybook_entry> opening;
  };
  const Case cases[] = {
      {"nothing posted", {}, {{"1", "2025-01-01", "overført", "5620", "", "0,00", "0,00", ""}}},
      {"income and expenses that cancel out",
       {{"1", "5310", "1.000,00"}, {"1", "1100", "-1.000,00"}, {"2", "2340", "1.000,00"}, {"2", "5300", "-1.000,00"}},
       {{"1", "2025-01-01", "overført", "5300", "", "", "1.000,00", ""},
        {"1", "2025-01-01", "overført", "5310", "", "1.000,00", "", ""},
        {"1", "2025-01-01", "overført", "5620", "", "0,00", "0,00", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    environment.new_book("Butik 2024");
    store_journal(environment.folder(), c.journal);
    Book closing = environment.open("Butik 2024");
    Book next = Book_close(closing).close("Butik 2025", Simple_date(2025, 12, 31));
    ASSERT_EQ(next.daybook(), c.opening);
    // The close notice says that posting the opening entries needs postings opened on the first
    // day of the year; both temporary settings are set before post_daybook runs.
    environment.temporary_settings.allow_first_or_last_day = true;
    environment.temporary_settings.allow_old_vouchers = true;
    bool posted = false;
    Daybook_voucher_set moved;
    // post_daybook reports through its out-parameters; a full posting also empties the daybook.
    post_daybook(next, next.daybook(), posted, moved);
    EXPECT_TRUE(posted);
    EXPECT_TRUE(next.daybook().empty());
    // The result is there, as nothing.
    EXPECT_EQ(next.get_balance(Account_or_invoice_number(Account_number(5620))), Money(0));
    // The bank's posted balance in the next book must equal its closing balance.
    EXPECT_EQ(next.get_balance(Account_or_invoice_number(Account_number(5310))),
              closing.get_balance(Account_or_invoice_number(Account_number(5310))));
  }
}

TEST(book_close_test, debtor_accounting_and_its_numbering_go_on_in_the_next_book) {
  Book_environment environment;
  Book_content content;
  // The settings are: debtor accounting on, control account 5220, and next invoice number 8.
  content.debtor_settings = {true, Account_number(5220), Invoice_number(8)};
  content.invoices.add(Invoice{"u", Invoice_number(7), Simple_date(2024, 3, 1), Simple_date(2024, 4, 1), Money(80)});
  environment.new_book("A", content);
  // "F7" posts to invoice 7: a sale of 80 against income account 1100, still unpaid.
  store_journal(environment.folder(), {{"F7", "F7", "80,00"}, {"F7", "1100", "-80,00"}});
  Book closing = environment.open("A");
  Book_close(closing).close("B", Simple_date(2025, 12, 31));
  const Book next = environment.open("B");
  EXPECT_TRUE(next.debtor_accounting_is_used());
  EXPECT_EQ(next.get_debtor_account_number(), Account_number(5220));
  EXPECT_EQ(next.get_next_invoice_number(), Invoice_number(8));
  EXPECT_TRUE(next.invoices().contains(Invoice_number(7)));
  // The balance is the default Money, not 80, because the carried opening entries wait unposted in
  // the daybook.
  EXPECT_EQ(next.get_balance(Invoice_number(7)), Money());
}

// Only the mark can fail once the new book stands: the close is then undone, and the user
// keeps the open book and no second book to wonder about.
TEST(book_close_test, a_close_whose_mark_cannot_be_saved_leaves_no_next_book) {
  Book_environment environment;
  environment.new_book("Butik 2024");
  store_journal(environment.folder(), year_of_trade);
  Book closing = environment.open("Butik 2024");
  // This snapshot lets the test check that an undone close leaves the old folder exactly as it
  // was.
  const auto before = testing::folder_contents(closing.folder());
  {
    // With the closing book's master data unwritable, the closed mark is the step that fails; the
    // guard's scope ends before the retry below.
    const Unwritable_file unwritable(closing.folder() / "stamdata.csv");
    const std::string message = testing::message_of<std::runtime_error>(
        [&] { Book_close(closing).close("Butik 2025", Simple_date(2025, 12, 31)); });
    EXPECT_TRUE(message.starts_with("Fejl ved skrivning af ")) << message;
  }
  EXPECT_FALSE(closing.closed());
  EXPECT_EQ(environment.user_files.get_book_names(), std::vector<std::string>{"Butik 2024"});
  // folder(2) is where the next book would have been made; it must not exist after the undo.
  EXPECT_FALSE(fs::exists(environment.folder(2)));
  EXPECT_EQ(testing::folder_contents(closing.folder()), before);
  // The book is as usable as before: the close can simply be tried again.
  Book_close(closing).close("Butik 2025", Simple_date(2025, 12, 31));
  EXPECT_TRUE(environment.open("Butik 2025").is_valid());
}

// Once the change that closes the year stands, a file of it that cannot be changed (as the
// immutable flag leaves it) no longer undoes the close: the close is made and says what was
// left, which the next one to take the data folder finishes once the file can be written.
TEST(book_close_test, a_close_that_cannot_be_put_wholly_in_place_stands_and_names_the_file) {
  // Unchangeable_file is used here, unlike the Unwritable_file of the test before, and the outcome
  // differs: the close stands with one file change left unfinished. The cases are the books' index
  // and the closing book's master data.
  struct Case {
    const char* what;
    std::function<fs::path(const Book_environment&)> file;
  };
  const Case cases[] = {
      {"the index", [](const Book_environment& environment) { return environment.user_files.get_index_path(); }},
      {"the closing book's master data",
       [](const Book_environment& environment) { return environment.folder(1) / "stamdata.csv"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    environment.new_book("Butik 2024");
    store_journal(environment.folder(), year_of_trade);
    Book closing = environment.open("Butik 2024");
    const fs::path file = c.file(environment);
    std::vector<Daybook_entry> opening;
    {
      // Both the close and the checks of its half-finished state happen while the file cannot be
      // changed.
      const testing::Unchangeable_file unchangeable(file);
      const Book next = Book_close(closing).close("Butik 2025", Simple_date(2025, 12, 31));
      opening = next.daybook();
      EXPECT_TRUE(closing.closed());
      // The unfinished change names exactly the file that could not be changed, and the notice
      // repeats that path.
      ASSERT_TRUE(next.unfinished_data_folder_change());
      EXPECT_EQ(next.unfinished_data_folder_change()->path(), file);
      const std::string notice = closed_notice("Butik 2024", next);
      EXPECT_TRUE(notice.starts_with("Regnskabet \"Butik 2024\" er nu afsluttet\nog regnskabet \"Butik 2025\" er "
                                     "oprettet for næste regnskabsperiode.\n\nAfslutningen kunne dog ikke skrives "
                                     "helt færdig: \"" +
                                     file.string() +
                                     "\" kunne ikke ændres.\nDer er ikke adgang til at skrive her.\n"
                                     "Afslutningen står ved magt. Når der igen kan skrives til datamappen, gør du "
                                     "den færdig\nmed \"Filer\"->\"Åbn eksisterende regnskab\".\n\n"
                                     "Primoposterne for det ny regnskab er indsat som kladdeposter\n"))
          << notice;
      // Until then the books are not listed half changed.
      EXPECT_TRUE(testing::message_of<std::runtime_error>([&] { environment.user_files.get_book_names(); })
                      .starts_with("Den afbrudte ændring i mappen"));
    }
    // Once the guard is gone, listing the books succeeds and shows both books, the old one is
    // marked closed, and the next book's daybook still holds the same opening entries.
    EXPECT_EQ(environment.user_files.get_book_names(), (std::vector<std::string>{"Butik 2024", "Butik 2025"}));
    EXPECT_EQ(stored_metadata(environment.folder(1), "Afsluttet"), "ja");
    EXPECT_EQ(environment.open("Butik 2025").daybook(), opening);
  }
}

// A close put wholly in place tells only what it made and what comes next.
TEST(book_close_test, the_notice_of_a_close_names_both_books_and_where_the_opening_entries_wait) {
  Book_environment environment;
  // This book has no journal, so the close meets no fault and nothing is left unfinished.
  Book closing = environment.new_book("Butik 2024");
  const Book next = Book_close(closing).close("Butik 2025", Simple_date(2025, 12, 31));
  EXPECT_FALSE(next.unfinished_data_folder_change());
  // Without a failure, the notice skips the paragraph about an unfinished close and goes straight
  // to the opening entries and how to post them.
  EXPECT_EQ(closed_notice("Butik 2024", next),
            "Regnskabet \"Butik 2024\" er nu afsluttet\nog regnskabet \"Butik 2025\" er oprettet for næste "
            "regnskabsperiode.\n\n"
            "Primoposterne for det ny regnskab er indsat som kladdeposter\n"
            "med bilagsnummer 1 (dette kan du ændre, hvis det ikke er passende for dig)\n\n"
            "Når du bogfører disse kladdeposter, skal du åbne for posteringer på første dag i\n"
            "regnskabsåret. Dette gør du under \"Indstillinger\"->\"Midlertidige indstillinger\".\n\n"
            "Det er muligt at postere i det \"gamle\" regnskab, men det kræver, at du ændrer en\n"
            "\"revisorindstilling\" under \"Indstillinger\"->\"Midlertidige indstillinger\".\n");
}

// What is posted in the closed book afterwards travels to the next book in a file the user
// chooses: exported from the one, imported into the other's daybook after its opening entries.
TEST(book_close_test, post_close_entries_reach_the_next_book_through_their_file) {
  Book_environment environment;
  Book closing = environment.new_book("Butik 2024");
  Book next = Book_close(closing).close("Butik 2025", Simple_date(2025, 12, 31));
  const std::vector<Daybook_entry> opening = next.daybook();
  const std::vector<Daybook_entry> late = {
      Daybook_entry{"9", "2024-12-30", "Efterpostering", "5310", "", "100,00", "", "1100"}};
  // The late entry is dated inside the closed year and waits in the closed book until it is
  // transferred.
  closing.append_post_close_daybook_entries(late);

  // The file name is built as the user's file chooser would propose it, with ".csv" added here.
  const fs::path file = environment.data / "ud" / (post_close_entries_file_name(closing.name()) + ".csv");
  fs::create_directories(file.parent_path());
  // Transferring writes the file and clears the pending entries in the closed book; importing
  // appends them after the next book's opening entries.
  closing.transfer_post_close_daybook_entries(file);
  EXPECT_FALSE(closing.has_post_close_daybook_entries());
  next.import_daybook_entries(file);

  std::vector<Daybook_entry> expected = opening;
  expected.insert(expected.end(), late.begin(), late.end());
  EXPECT_EQ(next.daybook(), expected);
}

TEST(book_close_test, a_next_book_that_cannot_be_made_leaves_the_old_one_open) {
  Book_environment environment;
  // An existing book named "Butik 2025" makes the next book impossible to create under that name.
  environment.new_book("Butik 2025");
  Book closing = environment.new_book("Butik 2024");
  expect_runtime_error([&] { Book_close(closing).close("Butik 2025", Simple_date(2025, 12, 31)); },
                       "Et regnskab med navn\n\"Butik 2025\"\n findes allerede");
  EXPECT_FALSE(closing.closed());
  // The refusal comes before the mark: the stored metadata still says "nej".
  EXPECT_EQ(stored_metadata(closing.folder(), "Afsluttet"), "nej");
}

}  // namespace
}  // namespace valnor
