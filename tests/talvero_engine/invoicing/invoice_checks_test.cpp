/*
 * Tests the checks run before an invoice is posted: the header, the invoice number against the
 * journal, possible double postings, the book's own posting rules and the question asked on
 * closing. Each test builds an Invoice_book fixture and Hansen drafts, and passes the checks a
 * confirm callback from Answers, which records every question and answers with its confirm flag. A
 * refused check throws a runtime error whose text is compared, and header refusals also name the
 * field to mend. Earlier invoices are posted through the fixture to show how the number and
 * duplicate checks read the journal.
 */
#include "talvero_engine/invoicing/invoice_checks.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/expect_error.h"
#include "talvero_engine/invoicing/invoice_test_support.h"

namespace valnor {
namespace {

using testing::Answers;
using testing::expect_runtime_error;
using testing::hansen_draft;
using testing::Invoice_book;
using testing::message_of;

TEST(invoice_checks_test, the_header_needs_customer_dates_in_the_year_lines_and_a_number) {
  using Field = Invoice_header_field;
  struct Case {
    const char* name;
    // Each case alters a fresh Hansen draft in one way; cases with a nullptr message show that the
    // altered draft still passes.
    void (*change)(Invoice_draft&);
    const char* message;  // nullptr: passes
    std::optional<Field> field;  // the part to mend that the refusal names
  };
  // Hansen's draft is dated 2024-03-11 in a book for 2024, so a due date of 2024-03-10 is one day
  // early and both 2023-12-31 and 2025-01-01 fall outside the year.
  const Case cases[] = {
      {"no customer", [](Invoice_draft& d) { d.customer = Customer(); }, "Kunde ikke valgt", Field::customer},
      {"no invoice date", [](Invoice_draft& d) { d.invoice_date = Simple_date(); }, "Ugyldig fakturadato",
       Field::invoice_date},
      {"dated before the year", [](Invoice_draft& d) { d.invoice_date = Simple_date(2023, 12, 31); },
       "Fakturadato er udenfor regnskabsåret", Field::invoice_date},
      {"dated after the year", [](Invoice_draft& d) { d.invoice_date = Simple_date(2025, 1, 1); },
       "Fakturadato er udenfor regnskabsåret", Field::invoice_date},
      {"due before the invoice date", [](Invoice_draft& d) { d.due_date = Simple_date(2024, 3, 10); },
       "Forfaldsdato kan ikke være før fakturadato", Field::due_date},
      {"a credit note due before its date too",
       [](Invoice_draft& d) {
         d.is_credit_note = true;
         d.due_date = Simple_date(2024, 3, 10);
       },
       "Forfaldsdato kan ikke være før fakturadato", Field::due_date},
      {"an invoice without due date", [](Invoice_draft& d) { d.due_date = Simple_date(); }, "Ugyldig forfaldsdato",
       Field::due_date},
      {"a credit note needs none",
       [](Invoice_draft& d) {
         d.is_credit_note = true;
         d.due_date = Simple_date();
       },
       nullptr, std::nullopt},
      {"due on the invoice date", [](Invoice_draft& d) { d.due_date = d.invoice_date; }, nullptr, std::nullopt},
      {"no lines", [](Invoice_draft& d) { d.items.clear(); }, "Fakturalinjer mangler", Field::lines},
      // After the last invoice number the book has none to give; nothing may be printed or
      // posted under it.
      {"no invoice number", [](Invoice_draft& d) { d.invoice_number = Invoice_number(); },
       "Ugyldigt fakturanummer\nKontrollér opsætning af 'Næste fakturanummer' i regnskabets Stamdata", std::nullopt},
  };
  Invoice_book fixture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Invoice_draft draft = hansen_draft(fixture.book);
    c.change(draft);
    Answers answers;
    try {
      check_header(fixture.book, draft, answers.answer());
      // Reaching here means the check passed, which only cases with a nullptr message allow.
      EXPECT_EQ(c.message, nullptr) << "passed";
    } catch (const std::runtime_error& error) {
      // A null expected message becomes "", so any error thrown in a passing case fails.
      EXPECT_EQ(error.what(), std::string(c.message ? c.message : ""));
      // Only an Invoice_header_error carries a field; any other runtime error, such as the missing
      // number's, compares as nullopt.
      const auto* named = dynamic_cast<const Invoice_header_error*>(&error);
      EXPECT_EQ(named ? std::optional<Field>(named->field()) : std::nullopt, c.field);
    }
    // No header check asks the user anything, whether it passes or not.
    EXPECT_TRUE(answers.asked.empty());
  }
}

TEST(invoice_checks_test, numbers_follow_the_highest_invoice_in_the_journal) {
  Invoice_book fixture;
  // Without invoices in the journal any number is taken without a question.
  Answers answers;
  check_invoice_number(fixture.book, Invoice_number(40), answers.answer());
  EXPECT_TRUE(answers.asked.empty());

  // Posts F1 to F7, making 7 the highest number in the journal.
  for (int number = 1; number <= 7; ++number) fixture.post(hansen_draft(fixture.book, Invoice_number(number)));

  // 8 follows 7, so it is taken without a question.
  check_invoice_number(fixture.book, Invoice_number(8), answers.answer());
  EXPECT_TRUE(answers.asked.empty());

  const Invoice_question out_of_sequence{
      "Foregående fakturanummer var F7\nDette fakturanummer er ikke næstfølgende nummer\n", "Det er med &vilje",
      "Nej hov, det er en fejl! (Esc)"};
  // 10 skips 9, so the user is asked; Answers confirms by default, so the number is let through.
  check_invoice_number(fixture.book, Invoice_number(10), answers.answer());
  EXPECT_EQ(answers.asked, std::vector<Invoice_question>{out_of_sequence});

  // Declining the same question aborts, and the question is still recorded, bringing the count to
  // 2.
  answers.confirm = false;
  expect_runtime_error([&] { check_invoice_number(fixture.book, Invoice_number(10), answers.answer()); },
                       "Afbrudt - forkert fakturanummer\nRet opsætning i regnskabets Stamdata");
  EXPECT_EQ(answers.asked.size(), 2u);

  // 5 is already used and is refused outright, without a question, so the count stays at 2.
  expect_runtime_error([&] { check_invoice_number(fixture.book, Invoice_number(5), answers.answer()); },
                       "Fakturanummer er allerede anvendt!\nKontrollér opsætning af 'Næste fakturanummer' i "
                       "regnskabets Stamdata");
  EXPECT_EQ(answers.asked.size(), 2u);
}

TEST(invoice_checks_test, each_invoice_of_the_same_customer_date_and_amount_asks_once) {
  Invoice_book fixture;
  // F1 and F2 share customer, date and amount; F3 differs only in its date.
  fixture.post(hansen_draft(fixture.book, Invoice_number(1)));
  fixture.post(hansen_draft(fixture.book, Invoice_number(2)));
  Invoice_draft other_date = hansen_draft(fixture.book, Invoice_number(3));
  other_date.invoice_date = Simple_date(2024, 3, 12);
  // Recalculating carries the new date into the draft's calculation before it is posted.
  other_date.recalculate(fixture.book);
  fixture.post(other_date);

  Invoice_draft draft = hansen_draft(fixture.book, Invoice_number(4));
  // The draft matches F1 and F2 but not F3, giving one question each.
  EXPECT_EQ(duplicate_questions(fixture.book, draft).size(), 2u);
  Answers answers;
  check_duplicate(fixture.book, draft, answers.answer());
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0].text,
            "Der er allerede registreret en faktura med nummer F1 til\nHansen ApS\npå beløbet 2.325,00, udstedt "
            "2024-03-11\n- altså samme dato og beløb som indeværende faktura. Dobbeltpostering??");
  EXPECT_EQ(answers.asked[1].text.substr(0, 57), "Der er allerede registreret en faktura med nummer F2 til\n");
  EXPECT_EQ(answers.asked[0].confirm, "Det er med &vilje");

  // Declining the first question stops the check, so the second is never asked.
  answers.confirm = false;
  answers.asked.clear();
  expect_runtime_error([&] { check_duplicate(fixture.book, draft, answers.answer()); },
                       "Afbrudt - mulig dobbeltpostering");
  EXPECT_EQ(answers.asked.size(), 1u);

  // A credit note of the same amount is no double posting of an invoice.
  draft.is_credit_note = true;
  // The calculation is redone so its entries post as a credit note before the duplicate search.
  draft.recalculate(fixture.book);
  EXPECT_TRUE(duplicate_questions(fixture.book, draft).empty());
}

TEST(invoice_checks_test, the_book_check_explains_what_the_user_may_allow) {
  struct Case {
    const char* name;
    Simple_date date;
    bool allow_old;
    const char* explanation;
  };
  // 2024-12-31 is the year's last day and gets its explanation even with old vouchers allowed;
  // 2024-03-11 with old vouchers not allowed gets the explanation about old vouchers.
  const Case cases[] = {
      {"the year's last day", Simple_date(2024, 12, 31), true,
       "\n\nPosteringer på regnskabsårets første og sidste dag bør forbeholdes\nrevisor til brug for primo- og "
       "ultimoposteringer.\nHvis du vil postere på en af disse dage, kan du åbne for dette\nunder menupunktet "
       "\"Indstillinger\" -> \"Midlertidige indstillinger\""},
      {"an old voucher", Simple_date(2024, 3, 11), false,
       "\n\nBogføring af et bilag skal ske snarest muligt!\nDu kan åbne for bogføring af \"ældre\" bilag "
       "under\n\"Indstillinger\" -> \"Midlertidige indstillinger\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Invoice_book fixture;
    fixture.environment.temporary_settings.allow_old_vouchers = c.allow_old;
    Invoice_draft draft = hansen_draft(fixture.book);
    draft.invoice_date = c.date;
    draft.due_date = c.date;
    draft.recalculate(fixture.book);
    Answers answers;
    // The header check passes, so any refusal below comes from the book's posting rules.
    EXPECT_NO_THROW(check_header(fixture.book, draft, answers.answer()));
    const Daybook_vouchers& none = fixture.book.daybook_vouchers();
    // The book's own message for these entries is captured, so the test compares only what
    // check_postings appends to it.
    const std::string book_message = message_of<Journal::daybook_error>(
        [&] { fixture.book.check(draft.invoice_calculation.daybook_entries, none, draft.invoice_number, nullptr); });
    expect_runtime_error([&] { check_postings(fixture.book, draft, none); }, book_message + c.explanation);
  }
  Invoice_book fixture;
  // Hansen's usual draft passes the book check.
  EXPECT_NO_THROW(check_postings(fixture.book, hansen_draft(fixture.book), fixture.book.daybook_vouchers()));
}

TEST(invoice_checks_test, closing_asks_only_about_an_invoice_with_a_customer_or_lines) {
  Invoice_draft draft;
  // An empty draft closes without a question.
  EXPECT_FALSE(close_question(draft));
  // A single text line is enough to ask before closing.
  draft.items.emplace_back().text = "Levering uge 12";
  const Invoice_question question{"Fakturaen er ikke bogført!", "&Slet fakturaen", "Tilbage til fakturaen (Esc)"};
  EXPECT_EQ(close_question(draft), question);
  draft.items.clear();
  // A customer alone, without lines, is also enough.
  draft.customer = testing::hansen();
  EXPECT_EQ(close_question(draft), question);
}

}  // namespace
}  // namespace valnor
