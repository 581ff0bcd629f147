#include "talvero_engine/book/next_period_books.h"

#include "support/expect_error.h"
#include "support/program_temporary_folder.h"
#include "talvero_engine/daybook/daybook_posting.h"
#include "talvero_engine/invoicing/invoice_book_state.h"
#include "talvero_engine/invoicing/invoice_posting.h"
#include "talvero_engine/invoicing/invoice_test_support.h"
#include "talvero_engine/records/company_information.h"
#include "talvero_engine/year_end/book_close.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Answers;
using testing::folder_contents;
using testing::hansen;

const char* const next_name = "Faktura 2025";

Customer nielsen() { return testing::customer("c0ffee00-0000-4000-8000-000000000003", "nielsen", "Nielsen I/S"); }

// The book of 2024 with Hansen's invoice F1 open at the close that made "Faktura 2025", whose
// own series has since gone on to F5. The closed book has learnt of a new customer, Nielsen,
// and allows postings.
struct Closed_invoice_book : testing::Invoice_book {
  Closed_invoice_book() {
    post(testing::hansen_draft(book));
    {
      Book next = Book_close(book).close(next_name, Simple_date(2025, 12, 31));
      next.change_next_invoice_number(Invoice_number(5));
    }
    book.add_customer(nielsen());
    environment.temporary_settings.allow_closed_book_changes = true;
    // The carried lines are dated the next period's first day.
    environment.temporary_settings.allow_first_or_last_day = true;
  }

  Book open_next() { return environment.open(next_name); }

  // Nielsen's invoice as a dialogue would make it, numbered as the dialogues number it.
  Invoice_draft nielsen_draft(bool credit) {
    Invoice_draft draft = testing::hansen_draft(book, invoice_number_to_give(book));
    draft.customer = nielsen();
    draft.invoice_date = Simple_date(2024, 12, 20);
    draft.due_date = Simple_date(2024, 12, 28);
    draft.is_credit_note = credit;
    draft.recalculate(book);
    return draft;
  }

  // Checked and posted as the dialogues do it; every question asked is answered yes, and kept.
  void post_invoice_of(const Invoice_draft& draft, bool issued) {
    const Daybook_vouchers none(temporary.path() / "liste", temporary.path() / "bilag", 0);
    check_header(book, draft, answers.answer());
    post_invoice(book, draft, {}, none, issued, answers.answer());
  }

  Answers answers;

  // The closed book's post-close entries exported, imported into the next book and posted
  // there with its opening entries.
  Book carry_over_and_post() {
    const fs::path file = temporary.path() / "efterposteringer.csv";
    book.transfer_post_close_daybook_entries(file);
    Book next = open_next();
    next.import_daybook_entries(file);
    bool posted = false;
    Daybook_voucher_set moved;
    post_daybook(next, next.daybook(), posted, moved);
    EXPECT_TRUE(posted);
    return next;
  }
};

// The debtor control account of the next book agrees with its invoices.
void expect_debtors_agree(const Book& next) {
  Money open(0);
  for (const Invoice_overview& invoice : next.get_invoices_with_balances())
    if (invoice.open_balance.is_valid()) open += invoice.open_balance;
  EXPECT_EQ(next.get_balance(Account_or_invoice_number(Account_number(5220))), open);
}

// An invoice posted in a closed book once took a number the next period's book gave out too,
// and its carried lines named the debtor control account, which that book refuses to post.
TEST(next_period_books_test, an_invoice_in_a_closed_book_continues_the_series_and_posts_in_the_next_book) {
  struct Case {
    const char* what;
    bool issued;
    bool credit;
  };
  const Case cases[] = {
      {"an issued invoice", true, false},
      {"a recorded invoice", false, false},
      {"a credit note", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Closed_invoice_book fixture;
    const Invoice_draft draft = fixture.nielsen_draft(c.credit);
    ASSERT_EQ(draft.invoice_number, Invoice_number(5));
    fixture.post_invoice_of(draft, c.issued);
    // F5 follows the series, which F1 in the closed book's own journal does not show.
    EXPECT_TRUE(fixture.answers.asked.empty());
    EXPECT_EQ(fixture.book.get_next_invoice_number(), Invoice_number(6));
    EXPECT_EQ(invoice_number_to_give(fixture.book), Invoice_number(6));
    {
      const Book next = fixture.open_next();
      EXPECT_EQ(next.get_next_invoice_number(), Invoice_number(6));
      ASSERT_TRUE(next.invoices().contains(Invoice_number(5)));
      EXPECT_EQ(next.invoices().get_by_number(Invoice_number(5)), draft.invoice());
      EXPECT_EQ(next.customers().get_by_uuid(nielsen().internal_uuid).navn, "Nielsen I/S");
    }

    const Book next = fixture.carry_over_and_post();
    EXPECT_EQ(next.get_balance(Account_or_invoice_number(Invoice_number(5))), draft.signed_total());
    EXPECT_EQ(next.get_balance(Account_or_invoice_number(Invoice_number(1))),
              fixture.book.get_balance(Account_or_invoice_number(Invoice_number(1))));
    expect_debtors_agree(next);
  }
}

// The daybook's late entries on invoices reach the next book the same way: a payment of F1,
// which the close carried, and a refund on F2, paid in full before the close and so not
// carried, which the next book now takes into its list.
TEST(next_period_books_test, a_late_daybook_entry_on_an_invoice_posts_in_the_next_book) {
  testing::Invoice_book fixture;
  fixture.post(testing::hansen_draft(fixture.book));
  const Invoice_draft second = testing::hansen_draft(fixture.book, Invoice_number(2));
  fixture.post(second);
  const std::string second_total = second.signed_total().to_text(false);
  bool posted = false;
  Daybook_voucher_set moved;
  post_daybook(fixture.book, {{"3", "2024-03-20", "Indbetaling F2", "5310", "", second_total, "", "F2"}}, posted,
               moved);
  { Book_close(fixture.book).close(next_name, Simple_date(2025, 12, 31)); }
  fixture.environment.temporary_settings.allow_closed_book_changes = true;
  fixture.environment.temporary_settings.allow_first_or_last_day = true;

  post_daybook(fixture.book,
               {{"7", "2024-12-20", "Indbetaling F1", "5310", "", "500,00", "", "F1"},
                {"8", "2024-12-20", "Tilbagebetaling F2", "F2", "", "100,00", "", "5310"}},
               posted, moved);
  const fs::path file = fixture.temporary.path() / "efterposteringer.csv";
  fixture.book.transfer_post_close_daybook_entries(file);
  Book next = fixture.environment.open(next_name);
  EXPECT_EQ(next.invoices().get_by_number(Invoice_number(2)), second.invoice());
  next.import_daybook_entries(file);
  post_daybook(next, next.daybook(), posted, moved);
  EXPECT_TRUE(posted);
  EXPECT_EQ(next.get_balance(Account_or_invoice_number(Invoice_number(1))),
            fixture.book.get_balance(Account_or_invoice_number(Invoice_number(1))));
  EXPECT_EQ(next.get_balance(Account_or_invoice_number(Invoice_number(2))), Money(100));
  expect_debtors_agree(next);
}

// Hansen's invoice of two hours' consulting and the fee, dated as given and due eight days
// later, under the number given.
Invoice_draft dated_invoice(const Book& book, const Invoice_number& number, const Simple_date& date) {
  Invoice_draft draft = testing::hansen_draft(book, number);
  draft.invoice_date = date;
  draft.due_date = add_days(date, 8);
  draft.recalculate(book);
  return draft;
}

// A data folder of books with debtors, and the program's temporary folder.
struct Invoice_data_folder {
  testing::Program_temporary_folder temporary;
  testing::Book_environment environment;
  Answers answers;

  Invoice_data_folder() { environment.temporary_settings.allow_old_vouchers = true; }

  // Issued in an open book, without voucher files.
  void issue(Book& book, const Invoice_draft& draft) {
    Daybook_vouchers none(temporary.path() / "liste", temporary.path() / "bilag", 0);
    book.commit_invoice(draft.invoice(), draft.invoice_calculation.daybook_entries, none, true);
  }

  // Checked and issued as the dialogues do it; every question asked is answered yes, and kept.
  void post_as_dialogues(Book& book, const Invoice_draft& draft) {
    const Daybook_vouchers none(temporary.path() / "liste", temporary.path() / "bilag", 0);
    check_header(book, draft, answers.answer());
    post_invoice(book, draft, {}, none, true, answers.answer());
  }

  // Postings in closed books are allowed, and the carried lines are dated the next period's
  // first day.
  void allow_late_postings() {
    environment.temporary_settings.allow_closed_book_changes = true;
    environment.temporary_settings.allow_first_or_last_day = true;
  }
};

// "Butik 2023" keeps debtors and has given no invoice when it is closed into "Butik 2024",
// which issues F1 to Hansen and is closed into "Butik 2025" in turn, which issues F2 to Hansen.
// Postings in the closed books are allowed.
struct Three_periods : Invoice_data_folder {
  Book closed;

  Three_periods()
      : closed(environment.new_book("Butik 2023", testing::invoice_book_content(), Simple_date(2023, 1, 1),
                                    Simple_date(2023, 12, 31))) {
    Book next = Book_close(closed).close("Butik 2024", Simple_date(2024, 12, 31));
    // A year without postings carries nothing but its result of nil.
    next.update_daybook({});
    issue(next, dated_invoice(next, Invoice_number(1), Simple_date(2024, 3, 11)));
    Book after_next = Book_close(next).close("Butik 2025", Simple_date(2025, 12, 31));
    issue(after_next, dated_invoice(after_next, Invoice_number(2), Simple_date(2025, 3, 11)));
    allow_late_postings();
  }

  // Nielsen's invoice of December 2023 under the number given.
  Invoice_draft nielsen_draft(const Invoice_number& number) {
    Invoice_draft draft = dated_invoice(closed, number, Simple_date(2023, 12, 20));
    draft.customer = nielsen();
    return draft;
  }

  // The post-close entries of the book exported, imported into the next one's daybook and
  // posted there, with whatever waits in that daybook.
  void carry_over(Book& from, const std::string& to) {
    const fs::path file = temporary.path() / (to + ".csv");
    from.transfer_post_close_daybook_entries(file);
    Book next = environment.open(to);
    next.import_daybook_entries(file);
    bool posted = false;
    Daybook_voucher_set moved;
    post_daybook(next, next.daybook(), posted, moved);
    EXPECT_TRUE(posted);
  }
};

// An invoice in the first of three periods was once proposed, and posted, under the number the
// third period had given Hansen; carried on, Nielsen's lines then went to Hansen's invoice.
TEST(next_period_books_test, the_series_runs_through_every_following_period) {
  Three_periods periods;
  periods.closed.add_customer(nielsen());
  EXPECT_EQ(next_period_book_names(periods.closed), (std::vector<std::string>{"Butik 2024", "Butik 2025"}));
  ASSERT_EQ(invoice_number_to_give(periods.closed), Invoice_number(3));
  // Typed in, a number either of them gave is refused, naming the nearer one.
  const std::pair<int, const char*> given[] = {{1, "Butik 2024"}, {2, "Butik 2025"}};
  for (const auto& [number, name] : given) {
    SCOPED_TRACE(number);
    testing::expect_runtime_error(
        [&] { check_header(periods.closed, periods.nielsen_draft(Invoice_number(number)), periods.answers.answer()); },
        "Fakturanummer F" + std::to_string(number) + " er allerede givet i regnskabet for en senere periode \"" +
            name + "\"");
  }

  const Invoice_draft nielsens = periods.nielsen_draft(Invoice_number(3));
  periods.post_as_dialogues(periods.closed, nielsens);
  EXPECT_TRUE(periods.answers.asked.empty());
  for (const char* name : {"Butik 2024", "Butik 2025"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(periods.environment.open(name).get_next_invoice_number(), Invoice_number(4));
  }
  EXPECT_EQ(invoice_number_to_give(periods.closed), Invoice_number(4));

  // Carried on period by period, Nielsen's lines meet Nielsen's invoice, and Hansen's stays
  // as it was.
  periods.carry_over(periods.closed, "Butik 2024");
  {
    Book next = periods.environment.open("Butik 2024");
    periods.carry_over(next, "Butik 2025");
  }
  const Book last = periods.environment.open("Butik 2025");
  EXPECT_EQ(last.invoices().get_by_number(Invoice_number(3)), nielsens.invoice());
  EXPECT_EQ(last.get_balance(Account_or_invoice_number(Invoice_number(3))), nielsens.signed_total());
  EXPECT_EQ(last.invoices().get_by_number(Invoice_number(2)).customer_uuid, hansen().internal_uuid);
  EXPECT_EQ(last.get_balance(Account_or_invoice_number(Invoice_number(2))),
            dated_invoice(last, Invoice_number(2), Simple_date(2025, 3, 11)).signed_total());
  expect_debtors_agree(last);
}

// A book two periods on whose series was set back by hand gave Jensen the number Nielsen's
// invoice carries: a payment on Nielsen's invoice in the closed book, carried on, would end on
// Jensen's, so the posting is refused before anything changes, naming both invoices.
TEST(next_period_books_test, a_book_two_periods_on_holding_another_invoice_under_the_number_refuses_the_posting) {
  Three_periods periods;
  periods.closed.add_customer(nielsen());
  const Invoice_draft nielsens = periods.nielsen_draft(Invoice_number(3));
  periods.post_as_dialogues(periods.closed, nielsens);
  const Invoice_draft jensens = [&periods] {
    Book last = periods.environment.open("Butik 2025");
    last.change_next_invoice_number(Invoice_number(3));
    Invoice_draft draft = dated_invoice(last, Invoice_number(3), Simple_date(2025, 2, 3));
    draft.customer = testing::jensen();
    periods.issue(last, draft);
    return draft;
  }();

  const std::map<std::string, std::string> before = folder_contents(periods.environment.data.path());
  const std::size_t entries = periods.closed.journal().entry_count();
  bool posted = false;
  Daybook_voucher_set moved;
  testing::expect_runtime_error(
      [&] {
        post_daybook(periods.closed,
                     {{"9", "2023-12-28", "Indbetaling F3", "5310", "", nielsens.signed_total().to_text(false), "", "F3"}},
                     posted, moved);
      },
      "Fakturanummer F3 er givet to gange:\n"
      "Faktura F3 i \"Butik 2023\" til Nielsen I/S, 2023-12-20, " + nielsens.signed_total().to_signed_text() + "\n"
      "Faktura F3 i \"Butik 2025\" til Jensen & Søn, 2025-02-03, " + jensens.signed_total().to_signed_text() + "\n\n"
      "Posteringerne kan derfor ikke overføres til \"Butik 2025\", og intet er bogført.");
  EXPECT_FALSE(posted);
  EXPECT_EQ(folder_contents(periods.environment.data.path()), before);
  EXPECT_EQ(periods.closed.journal().entry_count(), entries);
}

Customer butiks_kunde() {
  return testing::customer("c0ffee00-0000-4000-8000-000000000011", "butik", "Butiks Kunde A/S");
}
Customer cafes_kunde() { return testing::customer("c0ffee00-0000-4000-8000-000000000012", "cafe", "Cafés Kunde ApS"); }

// A business's book content: its company and its one customer, with debtors from F1 or none.
testing::Book_content business(const std::string& company, const Customer& customer, bool keeps_debtors) {
  testing::Book_content content;
  if (keeps_debtors) {
    content = testing::invoice_book_content();
    content.customers = Customer_register();
    content.customers.add_or_update(customer, false);
  }
  content.company_information.set("firmanavn", company);
  return content;
}

// One data folder holds two businesses with calendar years. "Butik 2026" gave Butiks Kunde F1
// and F2 and was closed into "Butik 2027", which took both open invoices and goes on at F3.
// "Café 2027" was made by hand afterwards; with debtors it gave Cafés Kunde F1 to F3 and goes
// on at F4. Postings in the closed book are allowed.
struct Two_businesses : Invoice_data_folder {
  Book butik;
  fs::path cafe_folder;

  explicit Two_businesses(bool cafe_keeps_debtors)
      : butik(environment.new_book("Butik 2026", business("Butik ApS", butiks_kunde(), true),
                                   Simple_date(2026, 1, 1), Simple_date(2026, 12, 31))) {
    for (const int number : {1, 2})
      issue(butik, invoice_to(butik, butiks_kunde(), Invoice_number(number), Simple_date(2026, 3, number)));
    { Book_close(butik).close("Butik 2027", Simple_date(2027, 12, 31)); }
    Book cafe = environment.new_book("Café 2027", business("Café Smil ApS", cafes_kunde(), cafe_keeps_debtors),
                                     Simple_date(2027, 1, 1), Simple_date(2027, 12, 31));
    if (cafe_keeps_debtors)
      for (const int number : {1, 2, 3})
        issue(cafe, invoice_to(cafe, cafes_kunde(), Invoice_number(number), Simple_date(2027, 2, number)));
    cafe_folder = cafe.folder();
    allow_late_postings();
  }

  static Invoice_draft invoice_to(const Book& book, const Customer& customer, const Invoice_number& number,
                                  const Simple_date& date) {
    Invoice_draft draft = dated_invoice(book, number, date);
    draft.customer = customer;
    return draft;
  }

  // A payment of Butik's F1 in the closed book.
  void pay_f1(const std::string& voucher, const std::string& amount) {
    bool posted = false;
    Daybook_voucher_set moved;
    post_daybook(butik, {{voucher, "2026-12-28", "Indbetaling F1", "5310", "", amount, "", "F1"}}, posted, moved);
    EXPECT_TRUE(posted);
  }
};

// Café's year starts the day after Butik's closed year ends, and was once taken for Butik's
// next period: a late invoice in "Butik 2026" was numbered F4 from Café's series and written
// into Café's invoices and customers, and a payment of Butik's F1 was refused, as Café holds
// an F1 of its own, or is open elsewhere.
TEST(next_period_books_test, another_business_whose_year_starts_the_next_day_is_not_the_next_period) {
  for (const bool cafe_keeps_debtors : {true, false}) {
    SCOPED_TRACE(cafe_keeps_debtors ? "Café keeps debtors" : "Café keeps no debtors");
    Two_businesses folder(cafe_keeps_debtors);
    const std::map<std::string, std::string> cafe_before = folder_contents(folder.cafe_folder);
    EXPECT_EQ(next_period_book_names(folder.butik), std::vector<std::string>{"Butik 2027"});
    const std::optional<Invoice_book_notice> notice = invoice_book_notice(folder.butik);
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find("næste periode,\n\"Butik 2027\", bruger,"), std::string::npos) << notice->text;

    // Butik's own F1 is paid in the closed book, once while Café is closed and once while it
    // is open in another copy of the program.
    folder.pay_f1("9", "100,00");
    {
      const Book cafe_in_use = folder.environment.open("Café 2027");
      folder.pay_f1("10", "200,00");
    }
    const Money f1_total = Two_businesses::invoice_to(folder.butik, butiks_kunde(), Invoice_number(1),
                                                      Simple_date(2026, 3, 1))
                               .signed_total();
    EXPECT_EQ(folder.butik.get_balance(Account_or_invoice_number(Invoice_number(1))), f1_total - Money(300));

    // The late invoice continues Butik's series, and Butik's next book takes it.
    const Invoice_draft late = Two_businesses::invoice_to(
        folder.butik, butiks_kunde(), invoice_number_to_give(folder.butik), Simple_date(2026, 12, 20));
    ASSERT_EQ(late.invoice_number, Invoice_number(3));
    folder.post_as_dialogues(folder.butik, late);
    EXPECT_TRUE(folder.answers.asked.empty());
    {
      const Book next = folder.environment.open("Butik 2027");
      EXPECT_EQ(next.invoices().get_by_number(Invoice_number(3)), late.invoice());
      EXPECT_EQ(next.get_next_invoice_number(), Invoice_number(4));
    }
    EXPECT_EQ(folder_contents(folder.cafe_folder), cafe_before);
  }
}

// The close names the closed book by its uuid1, which a rename of either book keeps. A restored
// copy of the next book keeps the mark too, so both copies continue the closed book; but only
// the book the close made takes the late invoice, and the series runs past both. A copy that
// then gives the number on its own no longer stops the closed book's postings on its invoice.
TEST(next_period_books_test, the_next_period_is_known_through_renames_and_restored_copies) {
  Closed_invoice_book fixture;
  const fs::path next_folder = fixture.open_next().folder();
  EXPECT_EQ(testing::stored_metadata(next_folder, "Forrige periodes uuid1"), fixture.book.metadata().uuid1());
  const testing::Temporary_folder backup;
  fs::copy(next_folder, backup.path(), fs::copy_options::recursive);
  fixture.book.rename("Faktura 2024");
  fixture.open_next().rename("Faktura 2025, første udgave");
  fixture.environment.restore(backup.path());
  std::vector<std::string> names = next_period_book_names(fixture.book);
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Faktura 2025", "Faktura 2025, første udgave"}));
  EXPECT_EQ(nearest_next_period_book_names(fixture.book), std::vector<std::string>{"Faktura 2025, første udgave"});
  const std::optional<Invoice_book_notice> notice = invoice_book_notice(fixture.book);
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->text.find("\"Faktura 2025\" er en kopi af \"Faktura 2025, første udgave\", gendannet ved siden af "
                              "det.\nFakturaen oprettes kun i \"Faktura 2025, første udgave\""),
            std::string::npos)
      << notice->text;

  const Invoice_draft draft = fixture.nielsen_draft(false);
  ASSERT_EQ(draft.invoice_number, Invoice_number(5));
  fixture.post_invoice_of(draft, true);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Book next = fixture.environment.open(name);
    EXPECT_EQ(next.invoices().contains(Invoice_number(5)), name == "Faktura 2025, første udgave");
    EXPECT_EQ(next.get_next_invoice_number(), Invoice_number(6));
  }

  // The copy gives F5 again by hand; a payment of Nielsen's F5 in the closed book still posts,
  // and is carried to the book the close made.
  {
    Book copy = fixture.environment.open("Faktura 2025");
    copy.change_next_invoice_number(Invoice_number(5));
    Invoice_draft jensens = dated_invoice(copy, Invoice_number(5), Simple_date(2025, 2, 3));
    jensens.customer = testing::jensen();
    Daybook_vouchers none(fixture.temporary.path() / "liste", fixture.temporary.path() / "bilag", 0);
    copy.commit_invoice(jensens.invoice(), jensens.invoice_calculation.daybook_entries, none, true);
  }
  bool posted = false;
  Daybook_voucher_set moved;
  post_daybook(fixture.book, {{"9", "2024-12-28", "Indbetaling F5", "5310", "", "100,00", "", "F5"}}, posted, moved);
  EXPECT_TRUE(posted);
}

// A next book whose series was set back by hand gave a number again: a late entry in the closed
// book on its own invoice of that number must not end on the other one.
TEST(next_period_books_test, a_next_book_holding_another_invoice_under_the_number_refuses_the_posting) {
  testing::Invoice_book fixture;
  const Invoice_draft paid = testing::hansen_draft(fixture.book);
  fixture.post(paid);
  bool posted = false;
  Daybook_voucher_set moved;
  post_daybook(fixture.book,
               {{"3", "2024-03-20", "Indbetaling F1", "5310", "", paid.signed_total().to_text(false), "", "F1"}},
               posted, moved);
  {
    Book next = Book_close(fixture.book).close(next_name, Simple_date(2025, 12, 31));
    next.change_next_invoice_number(Invoice_number(1));
    Invoice_draft jensens = dated_invoice(next, Invoice_number(1), Simple_date(2025, 2, 3));
    jensens.customer = testing::jensen();
    Daybook_vouchers none(fixture.temporary.path() / "liste", fixture.temporary.path() / "bilag", 0);
    next.commit_invoice(jensens.invoice(), jensens.invoice_calculation.daybook_entries, none, true);
  }
  fixture.environment.temporary_settings.allow_closed_book_changes = true;
  fixture.environment.temporary_settings.allow_first_or_last_day = true;

  const std::map<std::string, std::string> before = folder_contents(fixture.environment.data.path());
  const std::size_t entries = fixture.book.journal().entry_count();
  const std::string total = paid.signed_total().to_signed_text();
  testing::expect_runtime_error(
      [&] {
        post_daybook(fixture.book, {{"7", "2024-12-20", "Tilbagebetaling F1", "F1", "", "100,00", "", "5310"}}, posted,
                     moved);
      },
      "Fakturanummer F1 er givet to gange:\n"
      "Faktura F1 i \"Faktura\" til Hansen ApS, 2024-03-11, " + total + "\n"
      "Faktura F1 i \"Faktura 2025\" til Jensen & Søn, 2025-02-03, " + total + "\n\n"
      "Posteringerne kan derfor ikke overføres til \"Faktura 2025\", og intet er bogført.");
  EXPECT_EQ(folder_contents(fixture.environment.data.path()), before);
  EXPECT_EQ(fixture.book.journal().entry_count(), entries);
  EXPECT_FALSE(fixture.book.has_post_close_daybook_entries());
}

// Another running copy may have the next book open: the posting is refused before either
// book changes.
TEST(next_period_books_test, a_next_book_in_use_refuses_the_posting) {
  Closed_invoice_book fixture;
  const Invoice_draft draft = fixture.nielsen_draft(false);
  const Book in_use = fixture.open_next();
  const std::map<std::string, std::string> before = folder_contents(fixture.environment.data.path());
  testing::expect_runtime_error([&] { fixture.post_invoice_of(draft, true); },
                                "Regnskabet for næste periode \"Faktura 2025\" er i brug. Luk det, før du bogfører "
                                "i det afsluttede regnskab.");
  EXPECT_EQ(folder_contents(fixture.environment.data.path()), before);
  EXPECT_FALSE(fixture.book.invoices().contains(Invoice_number(5)));
  EXPECT_EQ(fixture.book.get_next_invoice_number(), Invoice_number(2));
  EXPECT_FALSE(fixture.book.has_post_close_daybook_entries());
}

// A next book in use or write-protected refuses the posting, and the notice before the
// dialogue says so already, before anything is typed.
TEST(next_period_books_test, a_next_book_in_use_or_write_protected_is_told_before_the_dialogue) {
  {
    SCOPED_TRACE("in use");
    Closed_invoice_book fixture;
    const Book in_use = fixture.open_next();
    const std::optional<Invoice_book_notice> notice = invoice_book_notice(fixture.book);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->refused);
    EXPECT_EQ(notice->text, "Regnskabet for næste periode \"Faktura 2025\" er i brug. Luk det, før du bogfører i det "
                            "afsluttede regnskab.");
  }
  {
    SCOPED_TRACE("write-protected");
    Closed_invoice_book fixture;
    fixture.open_next().set_read_only(true);
    const std::optional<Invoice_book_notice> notice = invoice_book_notice(fixture.book);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->refused);
    EXPECT_EQ(notice->text, "Regnskabet for næste periode \"Faktura 2025\" er skrivebeskyttet. Ophæv "
                            "skrivebeskyttelsen, før du bogfører i det afsluttede regnskab.");
  }
}

// The notice before the invoice dialogues says what happens to the number and the invoice:
// with a next book that the close made, the posting takes care of both, and the notice names
// that book.
TEST(next_period_books_test, the_notice_names_the_next_book_that_takes_the_invoice) {
  Closed_invoice_book fixture;
  const std::optional<Invoice_book_notice> notice = invoice_book_notice(fixture.book);
  ASSERT_TRUE(notice);
  EXPECT_FALSE(notice->refused);
  EXPECT_EQ(notice->title, "Regnskabet er afsluttet");
  EXPECT_EQ(notice->text,
            "Dette regnskab er afsluttet.\n\n"
            "Du kan bogføre fakturaer og kreditnotaer i regnskabet.\n"
            "Fakturanummeret tages fra den nummerserie, som regnskabet for næste periode,\n"
            "\"Faktura 2025\", bruger, og fakturaen bliver også oprettet i \"Faktura 2025\".\n"
            "En redigeret udgave af fakturaens posteringer bliver gemt som efterposteringer, som du\n"
            "med \"Funktioner\"->\"Eksportér fil med efterposteringer\" overfører til en fil, der kan\n"
            "importeres i \"Faktura 2025\".\n");
}

// The next book's master data as an earlier version's close leaves them, naming no book.
void forget_the_link(const fs::path& folder) {
  const fs::path path = folder / "stamdata.csv";
  Book_metadata metadata = read_book_metadata(path);
  metadata.erase("Forrige periodes uuid1");
  write_book_metadata(path, false, metadata);
}

// Without a next book that the close made, no other book is taken by its dates alone: not one
// of another business (its company data differ), which still opens. The invoice keeps the
// closed book's series, reaches no other book, and its lines name it for the post-close
// export, as the notice tells.
TEST(next_period_books_test, without_a_next_book_made_by_the_close_the_invoice_goes_by_the_export) {
  const auto forget_the_link = [](Closed_invoice_book& fixture) {
    const fs::path folder = fixture.open_next().folder();
    valnor::forget_the_link(folder);
    Company_information other = testing::nord_company();
    other.set("cvr", "87654321");
    write_company_information(folder / "firma.csv", other);
    EXPECT_NO_THROW(fixture.open_next());
  };
  const auto delete_it = [](Closed_invoice_book& fixture) { fixture.environment.user_files.delete_book(next_name); };
  struct Case {
    const char* what;
    std::function<void(Closed_invoice_book&)> unlink;
  };
  const Case cases[] = {
      {"a book of another business starting the next day, naming no book", forget_the_link},
      {"no next book", delete_it},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Closed_invoice_book fixture;
    c.unlink(fixture);
    // Every file of the data folder but the closed book's own.
    const fs::path data = fixture.environment.data.path();
    const std::string closed_folder = fixture.book.folder().lexically_relative(data).string() + "/";
    const auto other_files = [&] {
      std::map<std::string, std::string> files = folder_contents(data);
      std::erase_if(files, [&](const auto& file) { return file.first.starts_with(closed_folder); });
      return files;
    };
    const std::map<std::string, std::string> others_before = other_files();
    EXPECT_TRUE(next_period_book_names(fixture.book).empty());
    EXPECT_EQ(invoice_number_to_give(fixture.book), Invoice_number(2));
    const std::optional<Invoice_book_notice> notice = invoice_book_notice(fixture.book);
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find("Intet regnskab i datamappen er kendt som dette regnskabs næste periode, så "
                                "fakturaen\nskal overføres med efterposteringerne.\n"),
              std::string::npos)
        << notice->text;
    EXPECT_NE(notice->text.find("ret derfor 'Næste fakturanummer'"), std::string::npos) << notice->text;

    fixture.post_invoice_of(fixture.nielsen_draft(false), true);
    EXPECT_EQ(fixture.book.get_next_invoice_number(), Invoice_number(3));
    const std::vector<Daybook_entry> carried = fixture.book.post_close_entries();
    EXPECT_TRUE(std::ranges::any_of(carried, [](const Daybook_entry& line) { return line.konto == "F2"; }));
    EXPECT_EQ(other_files(), others_before);
  }
}

// "Butik 2024" gave Hansen F1 and was closed into "Butik 2025", which gave Nielsen F2 and F3;
// then the link went, as a close by an earlier version leaves it. One business's chain: the
// late invoice continues the series at F4 and is carried to Butik 2025, and its lines never
// reach Nielsen's F2.
TEST(next_period_books_test, an_unlinked_chain_of_one_business_is_taken_by_dates_and_company_data) {
  Invoice_data_folder folder;
  Book closed = folder.environment.new_book("Butik 2024", business("Butik ApS", hansen(), true),
                                            Simple_date(2024, 1, 1), Simple_date(2024, 12, 31));
  folder.issue(closed, dated_invoice(closed, Invoice_number(1), Simple_date(2024, 3, 11)));
  Money nielsens_f2;
  {
    Book next = Book_close(closed).close("Butik 2025", Simple_date(2025, 12, 31));
    next.add_customer(nielsen());
    for (const int number : {2, 3}) {
      Invoice_draft draft = dated_invoice(next, Invoice_number(number), Simple_date(2025, 2, number));
      draft.customer = nielsen();
      if (number == 2) nielsens_f2 = draft.signed_total();
      folder.issue(next, draft);
    }
    forget_the_link(next.folder());
  }
  folder.allow_late_postings();
  EXPECT_EQ(next_period_book_names(closed), std::vector<std::string>{"Butik 2025"});
  ASSERT_EQ(invoice_number_to_give(closed), Invoice_number(4));
  Invoice_draft late = dated_invoice(closed, Invoice_number(4), Simple_date(2024, 12, 20));
  folder.post_as_dialogues(closed, late);

  const fs::path file = folder.temporary.path() / "efterposteringer.csv";
  closed.transfer_post_close_daybook_entries(file);
  Book next = folder.environment.open("Butik 2025");
  EXPECT_EQ(next.invoices().get_by_number(Invoice_number(4)), late.invoice());
  next.import_daybook_entries(file);
  bool posted = false;
  Daybook_voucher_set moved;
  post_daybook(next, next.daybook(), posted, moved);
  EXPECT_TRUE(posted);
  EXPECT_EQ(next.get_balance(Account_or_invoice_number(Invoice_number(2))), nielsens_f2);
  EXPECT_EQ(next.get_balance(Account_or_invoice_number(Invoice_number(4))), late.signed_total());
  expect_debtors_agree(next);
}

// A book of the data folder whose master data cannot be read may be the next period, which
// gave the number: the late invoice is refused, before the dialogue and at the posting, naming
// the book, its file and the reason, and nothing changes.
TEST(next_period_books_test, an_unreadable_book_of_the_data_folder_refuses_the_late_invoice) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    // Why the file did not read, as the reading of master data tells it.
    const char* reason;
  };
  const Case cases[] = {
      {"a folder where the file was",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
       },
       ""},
      {"a byte changed outside the program",
       [](const fs::path& file) {
         std::string bytes = testing::read_file(file);
         bytes[bytes.size() / 2] ^= 1;
         testing::write_file(file, bytes);
       },
       "Konsistenscheck fejlede for filen"},
      // Written by the program, so its checksum holds, but its period cannot be told.
      {"a start date that is no date",
       [](const fs::path& file) {
         Book_metadata metadata = read_book_metadata(file);
         metadata.set("Startdato", "2025-13-01");
         write_book_metadata(file, false, metadata);
       },
       "2025-13-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Closed_invoice_book fixture;
    const Invoice_draft draft = fixture.nielsen_draft(false);
    const fs::path stamdata = fixture.open_next().folder() / "stamdata.csv";
    c.spoil(stamdata);
    const std::map<std::string, std::string> before = folder_contents(fixture.environment.data.path());
    const std::optional<Invoice_book_notice> notice = invoice_book_notice(fixture.book);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->refused);
    const std::string start = "Regnskabet \"Faktura 2025\" kan ikke læses, så det kan ikke afgøres, om det er "
                              "regnskabet for næste periode:\n";
    EXPECT_TRUE(notice->text.starts_with(start)) << notice->text;
    EXPECT_NE(notice->text.find(stamdata.string()), std::string::npos) << notice->text;
    EXPECT_NE(notice->text.find(c.reason), std::string::npos) << notice->text;
    try {
      fixture.post_invoice_of(draft, true);
      ADD_FAILURE() << "posted";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), notice->text);
    }
    EXPECT_EQ(folder_contents(fixture.environment.data.path()), before);
    EXPECT_FALSE(fixture.book.invoices().contains(draft.invoice_number));
  }
}

// A post-close line names the invoice it is posted on; where the next book holds another
// invoice under the number, the import refuses the file. A file of an earlier version names
// none, and is refused where the book holds an invoice of a number its lines are posted on.
TEST(next_period_books_test, the_import_never_posts_a_line_on_another_invoice_of_its_number) {
  Closed_invoice_book fixture;
  // No book continues the closed one: another business's book holds F2 too.
  {
    Book next = fixture.open_next();
    forget_the_link(next.folder());
    Company_information other = testing::nord_company();
    other.set("cvr", "87654321");
    write_company_information(next.folder() / "firma.csv", other);
  }
  const Invoice_draft nielsens = fixture.nielsen_draft(false);
  ASSERT_EQ(nielsens.invoice_number, Invoice_number(2));
  fixture.post_invoice_of(nielsens, true);
  {
    Book next = fixture.open_next();
    next.change_next_invoice_number(Invoice_number(2));
    Invoice_draft jensens = dated_invoice(next, Invoice_number(2), Simple_date(2025, 2, 3));
    jensens.customer = testing::jensen();
    Daybook_vouchers none(fixture.temporary.path() / "liste", fixture.temporary.path() / "bilag", 0);
    next.commit_invoice(jensens.invoice(), jensens.invoice_calculation.daybook_entries, none, true);
  }
  const fs::path file = fixture.temporary.path() / "efterposteringer.csv";
  fixture.book.transfer_post_close_daybook_entries(file);
  Book next = fixture.open_next();
  const std::vector<Daybook_entry> daybook = next.daybook();
  try {
    next.import_daybook_entries(file);
    ADD_FAILURE() << "imported";
  } catch (const std::runtime_error& error) {
    const std::string text = error.what();
    EXPECT_TRUE(text.starts_with("Filen \"" + file.string() +
                                 "\" indeholder efterposteringer på fakturaer, som regnskabet har en anden faktura "
                                 "med samme nummer for:\n"))
        << text;
    EXPECT_NE(text.find("er bogført på faktura F2 til Nielsen I/S, 2024-12-20,\n  men regnskabet har faktura F2 til "
                        "Jensen & Søn, 2025-02-03"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\n\nIngen af filens linjer er indlæst.")) << text;
  }
  EXPECT_EQ(next.daybook(), daybook);

  // The same lines in a file of an earlier version, without the invoices' columns; a line on
  // an invoice the book does not hold alone imports as before.
  const auto old_file = [&](const std::string& account) {
    const fs::path path = fixture.temporary.path() / ("gammel " + account + ".csv");
    testing::write_file(path, "bilag;dato;tekst;konto;moms;til (debet);fra (kredit);modkonto;identitet\n"
                              "7;2025-01-01;Indbetaling;5310;;100,00;;" + account + ";" + account + "-id\n");
    return path;
  };
  try {
    next.import_daybook_entries(old_file("F2"));
    ADD_FAILURE() << "imported";
  } catch (const std::runtime_error& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("er lavet af en tidligere version af programmet og siger ikke, hvilke fakturaer dens linjer "
                        "er bogført på."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n7, 2025-01-01, Indbetaling, 5310, , 100,00, , F2\n"), std::string::npos) << text;
  }
  EXPECT_EQ(next.daybook(), daybook);
  next.import_daybook_entries(old_file("F9"));
  EXPECT_EQ(next.daybook().size(), daybook.size() + 1);
}

}  // namespace
}  // namespace valnor
