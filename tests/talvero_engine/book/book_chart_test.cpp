/*
 * Tests that changes to a Book's chart of accounts, accounting period and name are saved to the
 * book folder and read back by a reopened book. Each refused or failing change must leave memory
 * and disk as they were. The tests check this by comparing a summary of the chart, snapshots from
 * folder_contents and journal entry counts taken before and after. Most cases start from
 * open_book_with_a_sale, which turns on debtor accounting and posts one sale. Unwritable_file
 * makes a save fail for as long as it is in scope.
 */
#include "talvero_engine/book/book.h"

#include "support/temporary_folder.h"
#include "talvero_engine/account_test_support.h"
#include "talvero_engine/book_test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::account;
using testing::Book_content;
using testing::Book_environment;
using testing::folder_contents;
using testing::journal_with_one_sale;
using testing::Unwritable_file;
using testing::read_file;
using testing::rewrite_book_file;
using testing::stored_metadata;

// The refusal text used while debtor accounting is on, for an account whose name or shortcut is
// 'F' followed by a digit; several cases below expect it word for word.
const char* const invoice_like_name =
    "Kontoen har et navn eller genvej,\nder starter med 'F' efterfulgt af et ciffer.\nDette fungerer ikke sammen "
    "med debitorsystemet, da konti\nmed navne af denne type anvendes til fakturakonti.\n";

// A number not in the chart gives a description whose is_valid() is false, which the deletion
// check relies on.
Account_description find(const Book& book, int number) {
  return book.chart_of_accounts().find_account(Account_or_invoice_number(Account_number(number)));
}

// Enough of every account to tell a changed chart from the one before.
std::vector<std::string> summary(const Chart_of_accounts& chart) {
  std::vector<std::string> result;
  // Gives one line per account, in the chart's own order: number, name, shortcut and the type cast
  // to int.
  for (const auto& [number, a] : chart.account_descriptions())
    result.push_back(std::to_string(a.number().value()) + " " + a.name() + " " + a.shortcut() + " " +
                     std::to_string(static_cast<int>(a.type())));
  return result;
}

Account_description renamed(const Account_description& a, const std::string& name) {
  // Keeps the number, type, shortcut, VAT code and sum range, and replaces only the name; the flag
  // is false and the Erst number is empty.
  return Account_description(a.number(), name, a.type(), a.shortcut(), a.vat_code(), a.sum_from(), false,
                             Erst_account_number());
}

Account_description retyped(const Account_description& a, Account_type type) {
  // Keeps the VAT code only when the new type is income; any other type gets an empty code.
  return Account_description(a.number(), a.name(), type, a.shortcut(), type == Account_type::income ? a.vat_code() : "",
                             a.sum_from(), false, Erst_account_number());
}

// Debtor accounting on, with 5220 as its control account; one sale posted on 1100 and 5310 on
// 2024-03-01.
Book open_book_with_a_sale(Book_environment& environment) {
  Book_content content;
  // Debtor accounting on, with 5220 as the control account and 8 as the invoice number.
  content.debtor_settings = Debtor_settings{true, Account_number(5220), Invoice_number(8)};
  environment.new_book("A", content);
  // The journal is rewritten after the book is created and before it is opened, so the opened book
  // loads the sale.
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  return environment.open("A");
}

// Passes only if the change throws std::runtime_error with exactly this text; any other exception
// type escapes and fails the test.
void expect_refusal(const std::function<void()>& change, const std::string& text) {
  try {
    change();
    ADD_FAILURE() << "not refused";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), text);
  }
}

// Gives the texts of the entries from index n onward, that is, the ones added since a count of n
// was taken.
std::vector<std::string> comments_after(const Journal& journal, std::size_t n) {
  std::vector<std::string> result;
  for (std::size_t i = n; i < journal.entries().size(); ++i) result.push_back(journal.entries()[i].text);
  return result;
}

TEST(book_chart_test, account_changes_reach_the_chart_file) {
  Book_environment environment;
  {
    // The book is opened in a block, so it is closed before the reopen below reads the saved
    // files.
    Book book = open_book_with_a_sale(environment);
    book.add_account(account(1150, "Andet salg", Account_type::income, "as"));
    book.update_account(renamed(find(book, 1150), "Øvrigt salg"));
    // The control account may change its name as long as it keeps its shortcut.
    book.update_account(renamed(find(book, 5220), "Kunder"));
    // Without this setting the type change below would be refused, as the case "type change not
    // allowed" shows.
    environment.temporary_settings.allow_account_type_change = true;
    // From one posting type to another, postings or not.
    book.update_account(retyped(find(book, 1100), Account_type::expense));
    book.add_accounts({account(1160, "Salg A", Account_type::income), account(1170, "Salg B", Account_type::income)});
    // 1160 was just added and has no postings, so it may be deleted.
    book.delete_account(Account_number(1160));
  }
  const Book book = environment.open("A");
  EXPECT_EQ(find(book, 1150).name(), "Øvrigt salg");
  EXPECT_EQ(find(book, 5220).name(), "Kunder");
  EXPECT_EQ(find(book, 1100).type(), Account_type::expense);
  EXPECT_TRUE(find(book, 1170).is_valid());
  EXPECT_FALSE(find(book, 1160).is_valid());
  // The deleted account is gone from kontoplan.csv itself, not just from the chart in memory.
  EXPECT_EQ(read_file(book.folder() / "kontoplan.csv").find("1160"), std::string::npos);
}

TEST(book_chart_test, a_refused_account_change_leaves_the_chart_as_it_was) {
  struct Case {
    const char* what;
    bool allow_type_change;
    std::function<void(Book&)> change;
    std::string text;
  };
  // Each change is refused with its exact text; allow_type_change sets the temporary setting
  // before the change is tried.
  const Case cases[] = {
      {"name like an invoice", false, [](Book& b) { b.add_account(account(1150, "F1 salg", Account_type::income)); },
       invoice_like_name},
      {"shortcut like an invoice", false,
       [](Book& b) { b.add_account(account(1150, "Salg", Account_type::income, "f9")); }, invoice_like_name},
      {"existing account renamed like an invoice", false,
       [](Book& b) { b.update_account(renamed(find(b, 1100), "F2")); }, invoice_like_name},
      {"control account's shortcut", false,
       [](Book& b) {
         // Everything stays the same except the shortcut, which becomes "deb"; this alone triggers
         // the control-account refusal.
         const Account_description a = find(b, 5220);
         b.update_account(Account_description(a.number(), a.name(), a.type(), "deb", a.vat_code(), a.sum_from(),
                                              false, Erst_account_number()));
       },
       "Denne konto er debitorsamlekonto - genvej må ikke ændres"},
      {"type change not allowed", false, [](Book& b) { b.update_account(retyped(find(b, 1100), Account_type::expense)); },
       "Kontotypen kan ikke ændres\n- med mindre du tillader dette under 'Indstillinger'->'Midlertidige "
       "indstillinger'"},
      {"posting account with postings to text", true,
       [](Book& b) { b.update_account(retyped(find(b, 1100), Account_type::text)); },
       "Kontotypen kan ikke ændres til tekst- eller sumkonto, da der er posteringer på kontoen"},
      {"delete the control account", false, [](Book& b) { b.delete_account(Account_number(5220)); },
       " Denne konto må ikke slettes, da den benyttes som debitorsamlekonto"},
      {"delete an account with postings", false, [](Book& b) { b.delete_account(Account_number(5310)); },
       "Kontoen kan ikke slettes, da der er posteringer på kontoen."},
      // The third clashes: the first two are not added either.
      {"add_accounts", false,
       [](Book& b) {
         // 1100 already exists, so the whole batch is refused; the summary check shows that 1160
         // and 1170 were not added either.
         b.add_accounts({account(1160, "Salg A", Account_type::income), account(1170, "Salg B", Account_type::income),
                         account(1100, "Salg C", Account_type::income)});
       },
       "Konto 1100 findes allerede i kontoplanen"},
      // The second is refused: the first keeps its old name.
      {"update_accounts", false,
       [](Book& b) { b.update_accounts({renamed(find(b, 1100), "Salg i alt"), renamed(find(b, 5310), "F3")}); },
       invoice_like_name},
  };
  // Each case gets a fresh environment, so no case sees what an earlier case changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book book = open_book_with_a_sale(environment);
    environment.temporary_settings.allow_account_type_change = c.allow_type_change;
    // A copy of the chart is kept for comparison, because a refusal must restore the chart in
    // memory as well as the files.
    const Chart_of_accounts chart = book.chart_of_accounts();
    // A snapshot of the book folder: a refused change must not write any file.
    const auto files = folder_contents(book.folder());
    expect_refusal([&] { c.change(book); }, c.text);
    EXPECT_EQ(summary(book.chart_of_accounts()), summary(chart));
    EXPECT_EQ(folder_contents(book.folder()), files);
  }
}

TEST(book_chart_test, names_like_invoices_are_only_refused_with_debtor_accounting) {
  Book_environment environment;
  Book book = environment.new_book("A");
  // This book has no debtor settings, so "F1 salg" is accepted.
  book.add_account(account(1150, "F1 salg", Account_type::income));
  EXPECT_TRUE(find(book, 1150).is_valid());
}

TEST(book_chart_test, a_failed_chart_save_leaves_the_chart_in_memory_as_it_was) {
  Book_environment environment;
  Book book = environment.new_book("A");
  const Chart_of_accounts chart = book.chart_of_accounts();
  {
    // The chart file is unwritable only inside this block, so the add fails when the chart is
    // saved.
    const Unwritable_file unwritable(book.folder() / "kontoplan.csv");
    EXPECT_THROW(book.add_account(account(1150, "Andet salg", Account_type::income)), std::runtime_error);
  }
  // The failed save also rolls back the account that was added in memory.
  EXPECT_EQ(summary(book.chart_of_accounts()), summary(chart));
}

TEST(book_chart_test, vat_codes_are_taken_over_even_by_a_write_protected_book) {
  Book_environment environment;
  Book book = environment.new_book("A");
  // Write protection does not stop the VAT codes from being replaced.
  book.set_read_only(true);
  const testing::Temporary_folder folder;
  const std::filesystem::path path = folder / "momskoder.csv";
  // The file does not exist yet, so reading it fails with an error that names its path.
  expect_refusal([&] { book.refresh_vat_codes(path); },
                 "Fejl ved læsning af fil med momskoder, \"" + path.string() + "\":\nfilen kunne ikke åbnes");
  testing::write_file(path, "\"momskode\";\"momskonto\";\"gyldig fra\";\"procentsats\";\"fradragsfaktor\";"
                            "\"kommentar\"\n\"NY\";\"5830\";\"2024-01-01\";\"10\";\"1\";\"Ny kode\"\n");
  // The new file defines only the code "NY".
  book.refresh_vat_codes(path);
  // The codes read replace the old ones whole.
  for (const Vat_codes& codes : {book.vat_codes(), read_vat_codes_file(book.folder() / "momskoder.csv")}) {
    EXPECT_TRUE(codes.is_defined("NY"));
    // "S25" is not in the new file; its absence both in memory and in the book's copy shows that
    // the whole set was replaced.
    EXPECT_FALSE(codes.is_defined("S25"));
  }
}

TEST(book_chart_test, the_period_changes_within_the_postings_and_the_journal_says_so) {
  struct Case {
    const char* what;
    bool with_sale;
    Simple_date start;
    Simple_date end;
    std::string refusal;  // empty when accepted
    std::vector<std::string> comments;
  };
  // The sale in open_book_with_a_sale is dated 2024-03-01, and a new book runs from 2024-01-01 to
  // 2024-12-31, as the comment texts show.
  const Case cases[] = {
      // Only the creation comment: the start may move.
      {"new start, no postings", false, Simple_date(2024, 2, 1), Simple_date(2024, 12, 31), "",
       {"Startdato ændret fra 2024-01-01 til 2024-02-01"}},
      {"both dates", false, Simple_date(2024, 2, 1), Simple_date(2025, 1, 31), "",
       {"Startdato ændret fra 2024-01-01 til 2024-02-01", "Slutdato ændret fra 2024-12-31 til 2025-01-31"}},
      // On the day of the last posting.
      {"new end at the last posting", true, Simple_date(2024, 1, 1), Simple_date(2024, 3, 1), "",
       {"Slutdato ændret fra 2024-12-31 til 2024-03-01"}},
      {"new end before the last posting", true, Simple_date(2024, 1, 1), Simple_date(2024, 2, 29),
       "Slutdato for regnskabet kan ikke ændres til 2024-02-29\nda der findes posteringer frem til 2024-03-01", {}},
      {"new start with postings", true, Simple_date(2024, 2, 1), Simple_date(2024, 12, 31),
       "Startdato for regnskabet kan ikke ændres, da der allerede er bogført posteringer", {}},
      {"end on the start", false, Simple_date(2024, 6, 1), Simple_date(2024, 6, 1),
       "Slutdato for regnskabet skal være senere end startdato", {}},
      {"zero start", false, Simple_date(), Simple_date(2024, 12, 31), "Ugyldig startdato for regnskabet", {}},
      {"zero end", false, Simple_date(2024, 1, 1), Simple_date(), "Ugyldig slutdato for regnskabet", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book book = c.with_sale ? open_book_with_a_sale(environment) : environment.new_book("A");
    // The entry count is taken before the change, so comments_after gives only the comments that
    // the change added.
    const std::size_t entries = book.journal().entries().size();
    const auto files = folder_contents(book.folder());
    if (c.refusal.empty()) {
      book.change_dates(c.start, c.end);
      EXPECT_EQ(comments_after(book.journal(), entries), c.comments);
      // The dates are stored in the book's metadata as their date_text.
      EXPECT_EQ(stored_metadata(book.folder(), "Startdato"), date_text(c.start));
      EXPECT_EQ(stored_metadata(book.folder(), "Slutdato"), date_text(c.end));
      EXPECT_EQ(book.start_date(), c.start);
      EXPECT_EQ(book.end_date(), c.end);
    } else {
      expect_refusal([&] { book.change_dates(c.start, c.end); }, c.refusal);
      EXPECT_EQ(book.journal().entries().size(), entries);
      // A refused change writes no file and adds no comment.
      EXPECT_EQ(folder_contents(book.folder()), files);
    }
  }
}

TEST(book_chart_test, the_own_dates_change_nothing_whatever_the_state) {
  Book_environment environment;
  Book book = environment.new_book("A");
  book.set_closed();
  book.set_read_only(true);
  const auto files = folder_contents(book.folder());
  // Changing to the same dates is accepted, even for a closed, write-protected book, and writes
  // nothing.
  book.change_dates(book.start_date(), book.end_date());
  EXPECT_EQ(folder_contents(book.folder()), files);
  // Any real change is refused because the book is closed.
  expect_refusal([&] { book.change_dates(book.start_date(), Simple_date(2025, 1, 1)); }, "Regnskabet er afsluttet");
}

TEST(book_chart_test, a_failed_save_of_new_dates_leaves_no_comment_and_the_old_dates) {
  Book_environment environment;
  Book book = environment.new_book("A");
  const std::string journal = read_file(book.folder() / "posteringer.csv");
  const std::size_t entries = book.journal().entries().size();
  {
    const Unwritable_file unwritable(book.folder() / "posteringer.csv");
    // The new dates cannot be saved because the journal, which would record the comment, is
    // unwritable.
    EXPECT_THROW(book.change_dates(Simple_date(2024, 2, 1), Simple_date(2024, 12, 31)), std::runtime_error);
  }
  EXPECT_EQ(book.journal().entries().size(), entries);
  // The start date in memory stays 2024-01-01 after the failed save.
  EXPECT_EQ(book.start_date(), Simple_date(2024, 1, 1));
  EXPECT_EQ(read_file(book.folder() / "posteringer.csv"), journal);
}

TEST(book_chart_test, a_renamed_book_has_a_new_identity_and_opens_by_its_new_name) {
  Book_environment environment;
  {
    Book book = environment.new_book("Hansen 2024");
    book.set_closed();
    const std::string id = stored_metadata(book.folder(), "Id");
    const std::size_t entries = book.journal().entries().size();
    // Leading blanks and the trailing tab are trimmed from the name.
    book.rename("  Hansen & Søn 2024\t");
    EXPECT_EQ(book.name(), "Hansen & Søn 2024");
    EXPECT_EQ(book.owner().get_name(), "Hansen & Søn 2024");
    EXPECT_EQ(comments_after(book.journal(), entries),
              (std::vector<std::string>{"Regnskabets navn ændret fra 'Hansen 2024' til 'Hansen & Søn 2024'"}));
    EXPECT_EQ(stored_metadata(book.folder(), "Regnskabsnavn"), "Hansen & Søn 2024");
    // The rename gives the book a new Id.
    EXPECT_NE(stored_metadata(book.folder(), "Id"), id);
    // The "Fjernkopieret" value is cleared.
    EXPECT_EQ(stored_metadata(book.folder(), "Fjernkopieret"), "");
    // After the rename the generation is stored as the ten-digit text 0000000002.
    EXPECT_EQ(stored_metadata(book.folder(), "generation"), "0000000002");
    // Blanks and control characters around the same name change nothing.
    const auto files = folder_contents(book.folder());
    // The trailing \x01 is trimmed, which leaves the current name, so nothing is written.
    book.rename(" Hansen & Søn 2024\x01");
    EXPECT_EQ(folder_contents(book.folder()), files);
    // A name of only blanks and tabs trims to nothing and is refused.
    expect_refusal([&] { book.rename(" \t"); }, "Regnskabets navn er tomt");
  }
  EXPECT_EQ(environment.open("Hansen & Søn 2024").name(), "Hansen & Søn 2024");
  // The old name no longer opens a book.
  EXPECT_THROW(environment.open("Hansen 2024"), std::runtime_error);
}

TEST(book_chart_test, a_failed_save_of_a_new_name_puts_the_index_back) {
  Book_environment environment;
  {
    Book book = environment.new_book("A");
    environment.new_book("B");
    // A name that already exists is refused before anything is changed.
    expect_refusal([&] { book.rename("B"); }, "Et regnskab med navnet \"B\" findes allerede");
    const std::size_t entries = book.journal().entries().size();
    {
      const Unwritable_file unwritable(book.folder() / "posteringer.csv");
      // The journal is unwritable, so the rename fails when it saves.
      EXPECT_THROW(book.rename("C"), std::runtime_error);
    }
    EXPECT_EQ(book.name(), "A");
    // The owner's name for the book is put back as well.
    EXPECT_EQ(book.owner().get_name(), "A");
    EXPECT_EQ(book.journal().entries().size(), entries);
    EXPECT_EQ(stored_metadata(book.folder(), "Regnskabsnavn"), "A");
  }
  EXPECT_EQ(environment.open("A").name(), "A");
  // The name "C" that failed to save did not reach the index.
  EXPECT_THROW(environment.open("C"), std::runtime_error);
}

}  // namespace
}  // namespace valnor
