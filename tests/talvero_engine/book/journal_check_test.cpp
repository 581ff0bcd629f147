/*
 * Tests the book's check of a daybook, which turns daybook lines into postings or refuses them.
 * Each test builds a book in a temporary environment and hands lists of Daybook_entry lines to
 * Book::check_daybook, or to Book::check with voucher files. It then compares the postings
 * returned, the daybook_error thrown (its text and line member), or the warnings written to a
 * stream. The allowances in environment.temporary_settings decide whether a reused voucher, a
 * first or last day, or an old voucher is refused or only warned about. Tests change them between
 * calls on the same book.
 */
#include "talvero_engine/book/journal.h"

#include "support/expect_error.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/voucher_fixtures.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::journal_with_one_sale;
using testing::rewrite_book_file;
using testing::write_file;

// bilag, dato, tekst, konto, moms, debet, kredit, modkonto.
Daybook_entry line(std::string bilag, std::string dato, std::string konto, std::string moms, std::string debet,
                   std::string kredit, std::string modkonto, std::string tekst = "Tekst") {
  // The braces follow Daybook_entry's own field order, so tekst moves from the last parameter to
  // third place. Passing "" as the eighth argument gives a line without text.
  return {bilag, dato, tekst, konto, moms, debet, kredit, modkonto};
}

// A book of the standard chart for 2024. Its vouchers are all older than the age limit, so
// that allowance is on unless a test is about it.
struct Checked_book {
  // Declared before book on purpose: members are built in declaration order, and book's
  // initializer calls environment.new_book.
  Book_environment environment;
  Book book;
  explicit Checked_book(const Book_content& content = {}) : book(environment.new_book("A", content)) {
    // Set after the book is made, on the same settings object that tests reach through
    // fixture.environment when they switch an allowance on or off.
    environment.temporary_settings.allow_old_vouchers = true;
  }
};

// A posting flattened to four strings, so vectors of them compare with EXPECT_EQ and a mismatch
// prints readably through the operator<< below.
struct Posting_text {
  std::string voucher, date, account, amount;
  bool operator==(const Posting_text&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const Posting_text& p) {
  return stream << p.voucher << " " << p.date << " " << p.account << " " << p.amount;
}

// Keeps the postings' order, and writes amounts through to_signed_text, so a credit of 1.000 reads
// "-1.000,00".
std::vector<Posting_text> texts(const std::vector<Posting>& postings) {
  std::vector<Posting_text> result;
  for (const Posting& p : postings)
    result.push_back({p.transaction.to_text(), p.date.to_iso_text(), p.account.to_text(), p.amount.to_signed_text()});
  return result;
}

// What the date reader says of a date that does not exist.
std::string date_error(const std::string& text) {
  // Building the date is what throws. If the text parses, "no error" comes back and the case using
  // it fails with a visible mismatch.
  try {
    Simple_date date(text);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

TEST(journal_check_test, each_refused_line_names_its_error_and_line) {
  struct Case {
    std::vector<Daybook_entry> lines;
    std::string message;
    int line;
  };
  const Case cases[] = {
      // nothing to check at all
      {{}, "Ingen kladdeposter eller bilagsfiler fundet", 0},
      {{line("x", "1/3 2024", "1100", "", "", "100", "5310")}, "Ugyldigt bilagsnummer \"x\"", 1},
      // the date reader's own message, with the line prefix once
      {{line("1", "31/2 2024", "2340", "", "100", "", "5310")}, date_error("31/2 2024"), 1},
      {{line("1", "1/3 2024", "2340", "", "100", "", ""), line("1", "2/3 2024", "5310", "", "", "100", "")},
       "Datoen 2024-03-02 stemmer ikke med øvrige poster for bilag 1", 2},
      {{line("1", "31/12 2023", "2340", "", "100", "", "5310")}, "Datoen \"31/12 2023\" er udenfor regnskabsåret", 1},
      {{line("1", "1/3 2024", "2340", "", "100", "", "5310", "")}, "Tekst mangler", 1},
      {{line("1", "1/3 2024", "", "", "100", "", "5310")}, "Kontonummer mangler", 1},
      // without debtor accounting "F5" is no invoice
      {{line("1", "1/3 2024", "F5", "", "100", "", "5310")}, "Konto \"F5\" er ikke gyldig", 1},
      {{line("1", "1/3 2024", "1010", "", "100", "", "5310")},
       "Der kan ikke posteres på konto \"1010\" - det er en tekstkonto", 1},
      {{line("1", "1/3 2024", "1190", "", "100", "", "5310")},
       "Der kan ikke posteres på konto \"1190\" - det er en sumkonto", 1},
      {{line("1", "1/3 2024", "2340", "", "100", "100", "5310")}, "Der er angivet beløb i både Debet- og Kreditfelt", 1},
      // nought in one column leaves the other's amount without a way to go
      {{line("1", "1/3 2024", "2340", "", "0,00", "100", "5310")}, "Der er angivet beløb i både Debet- og Kreditfelt", 1},
      {{line("1", "1/3 2024", "2340", "", "snavs", "0", "5310")}, "Der er angivet beløb i både Debet- og Kreditfelt", 1},
      {{line("1", "1/3 2024", "2340", "", "", "", "5310")}, "Beløb mangler", 1},
      {{line("1", "1/3 2024", "2340", "", "snavs", "", "5310")}, "\"snavs\" er ikke et gyldigt beløb", 1},
      {{line("1", "1/3 2024", "5310", "S25", "100", "", "5300")}, "Momskode kan kun angives for driftkonti", 1},
      // 2340 has no VAT code, 1100 has another
      {{line("1", "1/3 2024", "2340", "KFULD", "100", "", "5310")}, "Momskode KFULD kan ikke anvendes for konto 2340", 1},
      {{line("1", "1/3 2024", "1100", "KFULD", "", "100", "5310")}, "Momskode KFULD kan ikke anvendes for konto 1100", 1},
      {{line("1", "1/3 2024", "2340", "", "100", "", "1190")}, "Konto \"1190\"\ner ikke en gyldig bank/kasse konto", 1},
      {{line("1", "1/3 2024", "2340", "", "100", "", "9999")}, "Konto \"9999\"\ner ikke en gyldig bank/kasse konto", 1},
      {{line("1", "1/3 2024", "5310", "", "100", "", "5310")}, "Posteringskonto og modregningskonto er den samme", 1},
      // named at the line that ends the transaction
      {{line("7", "1/3 2024", "2340", "", "100", "", ""), {}, line("7", "1/3 2024", "5310", "", "", "90", "")},
       "Bilagsnummer 7 balancerer ikke for datoen 2024-03-01 - ubalancen er 10,00 kr", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new fixture per case keeps one case's allowances or state from reaching the next.
    Checked_book fixture;
    try {
      // nullptr for the warning stream; only the thrown error is looked at.
      fixture.book.check_daybook(c.lines, nullptr);
      ADD_FAILURE() << "nothing was thrown";
    } catch (const Journal::daybook_error& error) {
      // The expected text is built the same way for all cases, so each table message is the bare
      // text after the prefix.
      const std::string prefix = c.line == 0 ? "" : "Kassekladde linje " + std::to_string(c.line) + ": ";
      EXPECT_EQ(error.what(), prefix + c.message);
      EXPECT_EQ(error.line, c.line);
    }
  }
}

// With debtor accounting switched on, account 5220 is the debtor control account and invoices are
// posted on as "F" numbers. The test expects a refusal for an unknown invoice, for VAT on an
// invoice, for 5220 used directly on either side, and for a payment dated before the invoice was
// issued.
TEST(journal_check_test, with_debtor_accounting_lines_go_on_invoices_not_on_the_control_account) {
  Book_content content;
  content.debtor_settings = Debtor_settings{true, Account_number(5220), Invoice_number(6)};
  // F5 is issued 10/3 2024 for 1000, so lines dated 11/3 may settle it, while the 1/3 case lies
  // before its issue. F6 is not in the list.
  content.invoices.add(Invoice{"", Invoice_number(5), Simple_date(2024, 3, 10), Simple_date(2024, 3, 20), Money(1000)});
  // One fixture serves every case, since each call is expected to refuse its line.
  Checked_book fixture(content);
  struct Case {
    Daybook_entry line;
    std::string message;
  };
  const Case cases[] = {
      {line("1", "11/3 2024", "F6", "", "", "100", "5310"), "Faktura eller kreditnota \"F6\" findes ikke"},
      {line("1", "11/3 2024", "F5", "S25", "", "100", "5310"), "Momskode kan ikke anvendes for fakturakonti"},
      {line("1", "11/3 2024", "5220", "", "", "100", "5310"),
       "Der kan ikke konteres på konto \"5220\", da denne er debitorsamlekonto - kontér på fakturanummer i stedet"},
      {line("1", "11/3 2024", "5310", "", "100", "", "5220"),
       "Der kan ikke konteres direkte på konto \"5220\", da denne er debitorsamlekonto - kontér på fakturanummer i "
       "stedet"},
      {line("1", "11/3 2024", "5310", "", "100", "", "F6"), "Faktura/Kreditnota \"F6\" findes ikke"},
      {line("1", "11/3 2024", "F5", "", "100", "", "F5"), "Posteringskonto og modregningskonto er den samme"},
      // paid before it was issued
      {line("1", "1/3 2024", "5310", "", "100", "", "F5"), "Faktura F5 var ikke udstedt på transaktionsdatoen 1/3 2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each refusal names the line at fault, here the second, after an empty one.
    try {
      // The leading empty entry shifts the line at fault to 2, showing that empty lines keep their
      // place in the numbering.
      fixture.book.check_daybook({{}, c.line}, nullptr);
      ADD_FAILURE() << "nothing was thrown";
    } catch (const Journal::daybook_error& error) {
      EXPECT_EQ(error.what(), "Kassekladde linje 2: " + c.message);
      EXPECT_EQ(error.line, 2);
    }
  }
  // A payment of the invoice posts on it.
  EXPECT_EQ(texts(fixture.book.check_daybook({line("1", "11/3 2024", "5310", "", "1.000,00", "", "F5")}, nullptr)),
            (std::vector<Posting_text>{{"1", "2024-03-11", "5310", "1.000,00"}, {"1", "2024-03-11", "F5", "-1.000,00"}}));
  // An invoice under test may not take a number the list already holds.
  testing::expect_error<Journal::daybook_error>(
      [&] {
        // Invoice_number(5) is handed in as the invoice being made, and the voucher F5 already
        // exists in the invoice list, so the check must refuse it.
        fixture.book.check({line("F5", "11/3 2024", "F5", "", "100", "", "1100")}, fixture.book.daybook_vouchers(),
                           Invoice_number(5), nullptr);
      },
      "Faktura eller kreditnota \"F5\" findes allerede");
}

// Each file in the daybook's voucher list must name a voucher of the daybook or of the journal.
// The test expects an unknown voucher or unposted invoice to stop the check, while a file of an
// already posted voucher, a file without a number, and a daybook voucher without a file only warn.
TEST(journal_check_test, every_voucher_file_belongs_to_a_voucher_of_the_daybook_or_the_journal) {
  Book_environment environment;
  environment.new_book("A");
  // Replaces the new book's journal with one holding a sale, so that voucher 1 counts as posted
  // before the book is opened.
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  Book book = environment.open("A");
  // Set after opening, on the environment the opened book is expected to consult.
  environment.temporary_settings.allow_old_vouchers = true;
  testing::Temporary_folder folder;
  write_file(folder / "kvittering.pdf", "%PDF-1.4\n% bilag\n");
  // Builds a fresh voucher list for each call, filing the same PDF under every number given. An
  // empty string gives a file without a voucher number.
  const auto files_for = [&](std::initializer_list<const char*> numbers) {
    auto vouchers = std::make_unique<Daybook_vouchers>(folder / "liste.csv", folder / "bilag", 0);
    for (const char* number : numbers) vouchers->add(Transaction_or_invoice_number(number), folder / "kvittering.pdf");
    return vouchers;
  };
  const std::vector<Daybook_entry> lines = {line("2", "2/3 2024", "2340", "", "100", "", "5310"),
                                            line("3", "2/3 2024", "2340", "", "100", "", "5310")};

  // Voucher 9 is nowhere, invoice F4 was never posted.
  testing::expect_runtime_error([&] { book.check(lines, *files_for({"9"}), Invoice_number(), nullptr); },
                                "Bilagsfilen \"kvittering.pdf\" hører til bilag 9, som ikke findes i kassekladden og "
                                "ikke tidligere er bogført\n");
  testing::expect_runtime_error([&] { book.check(lines, *files_for({"F4"}), Invoice_number(), nullptr); },
                                "Bilagsfilen \"kvittering.pdf\" hører til faktura F4, som ikke er bogført\n");

  // A file of the daybook passes quietly, one of the journal's voucher 1 and one without a number warn, and
  // voucher 3 has no file.
  std::ostringstream warnings;
  // Four postings: each of the two lines gives its posting and its contra posting. The warnings
  // come in the order shown, each closed by an empty line.
  EXPECT_EQ(book.check(lines, *files_for({"2", "1", ""}), Invoice_number(), &warnings).size(), 4u);
  EXPECT_EQ(warnings.str(),
            "Der er ikke angivet bilags- eller fakturanummer for filen \"kvittering.pdf\"; den vil derfor blive "
            "oversprunget\n\n"
            "Bilagsfilen \"kvittering.pdf\" hører til bilag 1, som ikke findes i kassekladden men er bogført "
            "tidligere\n\n"
            "Der er ingen bilagsfil for bilag 3\n\n");
}

// A voucher file whose original name is too long to post ends the check with an error naming the
// file.
TEST(journal_check_test, a_voucher_file_whose_name_cannot_be_posted_stops_the_check) {
  Checked_book fixture;
  const std::string long_name(72, 'a');
  testing::Voucher_book_folder folder("kladdebilag.csv", "kladdebilag",
                                      "\"bilagsnummer\";\"sekvens\";\"oprindeligt filnavn\";\"lagringsfilnavm\"\n");
  // One list row binds voucher 2 to the 72-character original name, stored on disk as s.pdf.
  folder.write_list("\"2\";\"1\";\"" + long_name + "\";\"s.pdf\"\n", {"s.pdf"});
  const Daybook_vouchers vouchers(folder.list(), folder.folder(), 4);
  testing::expect_runtime_error(
      [&] {
        fixture.book.check({line("2", "2/3 2024", "2340", "", "100", "", "5310")}, vouchers, Invoice_number(), nullptr);
      },
      "Bilagsfilen \"" + long_name + "\"\nhar et navn, der er lidt vel langt - brug venligst et kortere navn");
}

// Reusing a voucher number and posting on the first or last day of the year each throw their own
// subclass of daybook_error until their allowance is set. After that the same lines pass, and the
// reuse is reported among the warnings.
TEST(journal_check_test, the_three_allowable_errors_pass_once_allowed) {
  Checked_book fixture;
  Temporary_settings& allow = fixture.environment.temporary_settings;
  const std::vector<Daybook_entry> reused = {line("7", "1/3 2024", "2340", "", "100", "", "5310"),
                                             line("8", "1/3 2024", "2340", "", "100", "", "5310"),
                                             line("7", "1/3 2024", "2340", "", "100", "", "5310")};
  testing::expect_error<Journal::transaction_number_reused>([&] { fixture.book.check_daybook(reused, nullptr); },
                                                             "Kassekladde linje 3: Bilagsnummer 7 er allerede benyttet.");
  const std::vector<Daybook_entry> last_day = {line("1", "31/12 2024", "2340", "", "100", "", "5310")};
  testing::expect_error<Journal::first_day_last_day_error>(
      [&] { fixture.book.check_daybook(last_day, nullptr); },
      "Kassekladde linje 1: Postering på første eller sidste dag i regnskabsåret bør forbeholdes revisor");

  allow.allow_reused_transaction_number = true;
  allow.allow_first_or_last_day = true;
  std::ostringstream warnings;
  // Six postings, two from each of the three lines.
  EXPECT_EQ(fixture.book.check_daybook(reused, &warnings).size(), 6u);
  EXPECT_NE(warnings.str().find("kassekladde linje 3: bilag 7 findes allerede\n"), std::string::npos);
  EXPECT_EQ(fixture.book.check_daybook(last_day, nullptr).size(), 2u);

  // With the allowance a voucher carries one transaction per date.
  const std::vector<Daybook_entry> two_dates = {line("7", "1/4 2024", "2340", "", "100", "", "5310"),
                                                line("7", "2/4 2024", "2340", "", "100", "", "5310")};
  EXPECT_EQ(fixture.book.check_daybook(two_dates, nullptr).size(), 4u);
}

// A voucher more than 60 days before today is refused as late_entry unless old vouchers are
// allowed. Exactly 60 days still passes.
TEST(journal_check_test, a_voucher_older_than_the_limit_is_refused_unless_allowed) {
  Book_environment environment;
  const Simple_date today = Simple_date::today();
  // The accounting year runs from 300 days before today to 300 days after, so both test dates lie
  // inside it and only the age rule can refuse them.
  Book book = environment.new_book("A", {}, subtract_days(today, 300), add_days(today, 300));
  // Dates are given as ISO text here, so the daybook reader is expected to accept that form as
  // well.
  const auto voucher_of_age = [](int days) {
    return std::vector<Daybook_entry>{
        line("1", subtract_days(Simple_date::today(), days).to_iso_text(), "2340", "", "100", "", "5310")};
  };
  EXPECT_EQ(book.check_daybook(voucher_of_age(60), nullptr).size(), 2u);
  testing::expect_error<Journal::late_entry>([&] { book.check_daybook(voucher_of_age(61), nullptr); },
                                             "Kassekladde linje 1: Bilagets dato ligger mere end 60 dage tilbage");
  environment.temporary_settings.allow_old_vouchers = true;
  EXPECT_EQ(book.check_daybook(voucher_of_age(61), nullptr).size(), 2u);
}

TEST(journal_check_test, a_voucher_already_in_the_journal_is_reused) {
  Book_environment environment;
  environment.new_book("A");
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  Book book = environment.open("A");
  environment.temporary_settings.allow_old_vouchers = true;
  // Voucher 1 is already in the journal written above, so a daybook line with that number counts
  // as reuse even though the daybook holds it only once.
  testing::expect_error<Journal::transaction_number_reused>(
      [&] { book.check_daybook({line("1", "2/3 2024", "2340", "", "100", "", "5310")}, nullptr); },
      "Kassekladde linje 1: Bilagsnummer 1 er allerede benyttet.");
}

// The VAT part of each amount is expected to be posted to the VAT code's own account. A deduction
// factor scales the VAT posted, "-" asks for no VAT, a zero-rate code gives no VAT posting, and
// zero amounts still make postings.
TEST(journal_check_test, vat_is_split_off_onto_the_codes_vat_account) {
  Checked_book fixture;
  const std::vector<Daybook_entry> lines = {
      // 25 % sales VAT out of a credit of 10.000,00.
      line("1", "1/3 2024", "1100", "S25", "", "10.000,00", "5310"),
      // 25 % with deduction factor 0,25: a quarter of 200,00.
      line("2", "1/3 2024", "2020", "KREST", "1.000,00", "", "5310"),
      // "-" asks for no VAT on an account that has a code.
      line("3", "1/3 2024", "2110", "-", "100,00", "", "5310"),
      // A code of rate 0 gives no VAT posting.
      line("4", "1/3 2024", "1130", "SFRI", "", "50,00", "5310"),
      // Zero is an amount.
      line("5", "1/3 2024", "2340", "", "0", "", "5310"),
      // And so is nought in both columns, as the year-end close carries a result of nil.
      line("6", "1/3 2024", "2340", "", "0,00", "0", "5310"),
  };
  // Voucher 1: 10.000,00 × 25/125 = 2.000,00 VAT, leaving 8.000,00 on 1100. Voucher 2: 1.000,00 ×
  // 25/125 = 200,00, of which the factor 0,25 leaves 50,00 on the VAT account and 950,00 on 2020.
  // The contra account 5310 always carries the full amount with the opposite sign.
  const std::vector<Posting_text> expected = {
      {"1", "2024-03-01", "1100", "-8.000,00"}, {"1", "2024-03-01", "5810", "-2.000,00"},
      {"1", "2024-03-01", "5310", "10.000,00"}, {"2", "2024-03-01", "2020", "950,00"},
      {"2", "2024-03-01", "5820", "50,00"},     {"2", "2024-03-01", "5310", "-1.000,00"},
      {"3", "2024-03-01", "2110", "100,00"},    {"3", "2024-03-01", "5310", "-100,00"},
      {"4", "2024-03-01", "1130", "-50,00"},    {"4", "2024-03-01", "5310", "50,00"},
      {"5", "2024-03-01", "2340", "0,00"},      {"5", "2024-03-01", "5310", "0,00"},
      {"6", "2024-03-01", "2340", "0,00"},      {"6", "2024-03-01", "5310", "0,00"},
  };
  EXPECT_EQ(texts(fixture.book.check_daybook(lines, nullptr)), expected);
}

// A VAT code whose account is a sum account, a text account or missing from the chart is refused
// when a line uses the code, and the error names both the account and the code.
TEST(journal_check_test, a_vat_account_that_cannot_take_postings_is_refused) {
  // Posted anyway, a VAT amount on such an account makes a journal the book cannot read back.
  struct Case {
    const char* vat_account;
    std::string expected;
  };
  const Case cases[] = {
      {"1190", "Kassekladde linje 1: Momskonto \"1190\" for momskode \"S25\" er ikke en konto, der kan posteres på"},  // sum
      {"1010", "Kassekladde linje 1: Momskonto \"1010\" for momskode \"S25\" er ikke en konto, der kan posteres på"},  // text
      {"4711", "Kassekladde linje 1: Momskonto \"4711\" for momskode \"S25\" findes ikke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vat_account);
    testing::Temporary_folder folder;
    // A VAT code file with the single code S25, pointing at the case's account with rate 25 and
    // factor 1.
    write_file(folder / "momskoder.csv",
               std::string("\"momskode\";\"momskonto\";\"gyldig fra\";\"procentsats\";\"fradragsfaktor\";\"kommentar\"\n"
                           "\"S25\";\"") + c.vat_account + "\";\"1992-01-01\";\"25\";\"1\";\"Salg\"\n");
    Book_content content;
    content.vat_codes = Vat_codes(folder / "momskoder.csv");
    // The book is made from the content holding these codes, so each case gets its own chart of
    // VAT codes.
    Checked_book fixture(content);
    testing::expect_error<Journal::daybook_error>(
        [&] { fixture.book.check_daybook({line("1", "1/3 2024", "1100", "S25", "", "100", "5310")}, nullptr); },
        c.expected);
  }
}

// Lines with the same voucher number and date form one transaction even with an empty line between
// them, and balance together.
TEST(journal_check_test, lines_of_one_voucher_form_one_transaction_even_across_empty_lines) {
  Checked_book fixture;
  const std::vector<Daybook_entry> lines = {line("7", "1/3 2024", "2340", "", "100", "", ""), {},
                                            line("7", "1/3 2024", "5310", "", "", "100", "")};
  EXPECT_EQ(texts(fixture.book.check_daybook(lines, nullptr)),
            (std::vector<Posting_text>{{"7", "2024-03-01", "2340", "100,00"}, {"7", "2024-03-01", "5310", "-100,00"}}));
  // Only empty lines: nothing to post and nothing wrong.
  EXPECT_TRUE(fixture.book.check_daybook({{}, {}}, nullptr).empty());
}

// Each warning is followed by an empty line, and warnings about voucher files come after those
// about daybook lines.
TEST(journal_check_test, warnings_each_end_with_a_line_end) {
  Checked_book fixture;
  std::ostringstream warnings;
  fixture.book.check_daybook({// a cost on an income account, with an operating contra account
                              line("1", "1/3 2024", "1130", "", "100", "", "2340"),
                              // income on an expense account
                              line("2", "1/3 2024", "2340", "", "", "100", "5310")},
                             &warnings);
  EXPECT_EQ(warnings.str(),
            "kassekladde linje 1, bilag 1: Der er posteret en omkostning på konto 1130, der normalt anvendes til "
            "indtægter\n\n"
            "kassekladde linje 1, bilag 1: Konto 2340,der er angivet som bank/kasse,\ner en driftkonto og ikke en "
            "statuskonto.\nVær opmærksom på at momskode for bank/kasse IKKE tages i betragtning\n\n"
            "kassekladde linje 1, bilag 1: Der er posteret en indtægt på konto 2340, der normalt anvendes til "
            "omkostninger\n\n"
            "kassekladde linje 2, bilag 2: Der er posteret en indtægt på konto 2340, der normalt anvendes til "
            "omkostninger\n\n"
            "Der er ingen bilagsfil for bilag 1\n\n"
            "Der er ingen bilagsfil for bilag 2\n\n");
}

}  // namespace
}  // namespace valnor
