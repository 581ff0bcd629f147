/*
 * Tests Journal, the numbered list of postings and comments of a book, through a fixed chart of
 * accounts. Postings enter through add, whose callback plays the daybook check and returns the
 * postings. The journal numbers the entries, stamps them with one author text, and appends them to
 * the posted lines. The tests cover writing and reading the journal's CSV form, with and without
 * the checksum file, and reading of damaged files. They also cover balances, movements and entry
 * order on accounts, sum accounts, invoices and the debtor control account, and warnings on
 * settling invoices. Plain_count recounts these by brute force over random journals, and death
 * tests show that an unbalanced posting or a comment on an unknown voucher ends the program.
 */
#include "talvero_engine/book/journal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "talvero_engine/account_test_support.h"
#include "core/fingerprint_protected_file.h"
#include "support/environment_scope.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/invoice_list.h"

namespace valnor {
namespace {

using testing::account;
using testing::expect_runtime_error;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

const std::string header_line = "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n";
// The accounting period that read_text and read_journal_file check dates against.
const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);

// Regular accounts 1000, 1020, 1600, 2000, 5000, 5600 and 6000; a heading at 1010, a partial sum
// at 1500 and the income sum 1999 from 1000. 5600 is the debtor control account where one is used.
Chart_of_accounts test_chart() {
  Chart_of_accounts chart;
  chart.add_account(account(1000, "Salg", Account_type::income));
  chart.add_account(account(1010, "Overskrift", Account_type::text));
  chart.add_account(account(1020, "Andet salg", Account_type::income));
  // Both sums count the posting accounts from 1000 up to below their own number. 1500 takes 1000
  // and 1020; 1999 also takes 1600. The text account 1010 counts nothing.
  chart.add_account(account(1500, "Delsum", Account_type::income_sum, "", 1000));
  chart.add_account(account(1600, "Renter", Account_type::expense));
  chart.add_account(account(1999, "Indtægter i alt", Account_type::income_sum, "", 1000));
  chart.add_account(account(2000, "Varekøb", Account_type::expense));
  chart.add_account(account(5000, "Bank", Account_type::asset));
  chart.add_account(account(5600, "Debitorer", Account_type::asset));
  chart.add_account(account(6000, "Egenkapital", Account_type::liability));
  return chart;
}

const Chart_of_accounts& chart() {
  // Built once on first call, so the namespace-scope Book_accounts below can use it regardless of
  // initialization order across files.
  static const Chart_of_accounts shared = test_chart();
  return shared;
}

// An invalid account number means the book has no debtor control account; with_debtors makes 5600
// that account.
const Book_accounts without_debtors{chart(), Account_number()};
const Book_accounts with_debtors{chart(), Account_number(5600)};

Account_or_invoice_number konto(int number) { return Account_number(number); }
Account_or_invoice_number faktura(int number) { return Invoice_number(number); }

Posting posting(Transaction_or_invoice_number voucher, Simple_date date, Account_or_invoice_number account,
                int kroner, std::string text = "tekst") {
  // Money(kroner) takes whole kroner, so 42 is 42,00.
  return Posting{voucher, date, std::move(text), account, Money(kroner)};
}

// One balanced transaction: the amount on the account against the bank.
std::vector<Posting> transaction(Transaction_or_invoice_number voucher, Simple_date date,
                                 Account_or_invoice_number account, int kroner) {
  // The bank line takes the negated amount, so the pair sums to zero on its date, as the journal
  // expects of a posting.
  return {posting(voucher, date, account, kroner), posting(voucher, date, konto(5000), -kroner)};
}

Transaction_or_invoice_number bilag(int number) { return Transaction_number(number); }

// Posts what a check would make of some daybook; the daybook lines themselves only matter
// to the list of posted lines.
void post(Journal& journal, const std::vector<Posting>& postings, const std::vector<Daybook_entry>& lines = {}) {
  std::vector<Posted_daybook_entry> posted;
  journal.add([&](const Journal&) { return postings; }, lines, posted);
}

std::string written(const Journal& journal) {
  std::ostringstream output;
  journal.write(output);
  return output.str();
}

// Format version 4 is the default; version 1 is read with every amount's sign turned, as a later
// test shows.
Journal read_text(const std::string& text, int format_version = 4) {
  std::istringstream input(text);
  return Journal(input, chart(), first_day, last_day, format_version);
}

// A template so it takes both entries() and the vectors that get_entries returns.
template <class Entries>
std::vector<int> sequence_numbers(const Entries& entries) {
  std::vector<int> numbers;
  for (const Journal_entry& entry : entries) numbers.push_back(static_cast<int>(entry.sequence_number.value()));
  return numbers;
}

// Queries on an empty journal give invalid numbers and dates and null balances, which differ from
// total(), a real zero.
TEST(journal_test, an_empty_journal_has_no_numbers_dates_or_balances_and_writes_only_its_header) {
  const Journal journal;
  EXPECT_FALSE(journal.last_transaction_number().is_valid());
  EXPECT_FALSE(journal.last_entry_date().is_valid());
  EXPECT_FALSE(journal.latest_posting_date().is_valid());
  EXPECT_EQ(journal.balance(without_debtors, konto(1000)), Money());
  EXPECT_EQ(journal.balance(without_debtors, konto(1999)), Money());
  EXPECT_EQ(journal.balance(with_debtors, konto(5600)), Money());
  EXPECT_EQ(journal.total(), Money(0));
  EXPECT_EQ(written(journal), header_line);
}

TEST(journal_test, posting_numbers_entries_from_one_and_records_every_line_with_one_author_text) {
  // The author text is expected to end with these two environment values, set only for this test's
  // scope.
  const testing::Environment_scope user("USERNAME", "bogholder");
  const testing::Environment_scope computer("COMPUTERNAME", "KONTOR-PC");
  Journal journal;
  std::vector<Posting> postings = transaction(bilag(7), Simple_date(2024, 4, 1), konto(2000), 100);
  const std::vector<Posting> second = transaction(bilag(8), Simple_date(2024, 4, 2), konto(1000), -250);
  // Both transactions go through a single add, and so share one author stamp.
  postings.insert(postings.end(), second.begin(), second.end());
  const std::vector<Daybook_entry> lines = {
      {"7", "1/4-24", "Køb", "2000", "", "100", "", "5000"},
      {},
      {"8", "2/4-24", "Salg", "1000", "", "", "250", "5000"},
  };
  // Posted lines already present are kept; add appends the daybook lines after them.
  std::vector<Posted_daybook_entry> posted = {{Daybook_entry{"1", "", "", "", "", "", "", ""}, "tidligere"}};

  // The check is handed the journal itself, before anything is added to it.
  journal.add([&](const Journal& checked) {
    EXPECT_EQ(&checked, &journal);
    return postings;
  }, lines, posted);

  ASSERT_EQ(journal.entry_count(), 4u);
  EXPECT_EQ(sequence_numbers(journal.entries()), (std::vector<int>{1, 2, 3, 4}));
  const std::string author = journal.entries()[0].time;
  // "YYYY-MM-DDTHH:MM:SSZ|bogholder|KONTOR-PC"; the time itself is not checked.
  ASSERT_EQ(author.size(), 20u + std::string("|bogholder|KONTOR-PC").size());
  EXPECT_EQ(author[10], 'T');
  EXPECT_EQ(author.substr(19), "Z|bogholder|KONTOR-PC");
  for (const Journal_entry& entry : journal.entries()) EXPECT_EQ(entry.time, author);

  // One earlier line plus all three daybook lines, the empty one included, each stamped with the
  // same author text as the entries.
  ASSERT_EQ(posted.size(), 4u);
  EXPECT_EQ(posted[0].bogfoert, "tidligere");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(static_cast<const Daybook_entry&>(posted[i + 1]), lines[i]);
    EXPECT_EQ(posted[i + 1].bogfoert, author);
  }
  EXPECT_EQ(journal.total(), Money(0));
  // The highest transaction number posted, 8.
  EXPECT_EQ(journal.last_transaction_number(), Transaction_number(8));
}

// When the check callback throws, add lets the error through and leaves the journal's text and the
// posted lines exactly as they were.
TEST(journal_test, a_failing_check_leaves_journal_and_posted_lines_untouched) {
  Journal journal;
  post(journal, transaction(bilag(1), Simple_date(2024, 2, 1), konto(2000), 10));
  const std::string before = written(journal);
  std::vector<Posted_daybook_entry> posted;

  EXPECT_THROW(journal.add([](const Journal&) -> std::vector<Posting> {
    throw Journal::transaction_number_reused(bilag(1), 3);
  }, {Daybook_entry{"1", "1/2-24", "x", "2000", "", "5", "", "5000"}}, posted),
               Journal::transaction_number_reused);

  EXPECT_EQ(written(journal), before);
  EXPECT_TRUE(posted.empty());
}

// Each error type puts "Kassekladde linje N: " in front of its message when N is not 0, and keeps
// N in the line member. The text survives copying the exception.
TEST(journal_test, daybook_errors_carry_their_line_in_text_and_member) {
  struct Case {
    std::function<void()> raise;
    std::string text;
    int line;
  };
  const Case cases[] = {
      // a line of the daybook
      {[] { throw Journal::daybook_error("Tekst mangler", 3); }, "Kassekladde linje 3: Tekst mangler", 3},
      // no single line: the message alone
      {[] { throw Journal::daybook_error("Ingen kladdeposter eller bilagsfiler fundet", 0); },
       "Ingen kladdeposter eller bilagsfiler fundet", 0},
      // the three that the user may allow, told apart by type
      {[] { throw Journal::transaction_number_reused(Invoice_number(12), 4); },
       "Kassekladde linje 4: Bilagsnummer F12 er allerede benyttet.", 4},
      {[] { throw Journal::first_day_last_day_error(2); },
       "Kassekladde linje 2: Postering på første eller sidste dag i regnskabsåret bør forbeholdes revisor", 2},
      {[] { throw Journal::late_entry("Bilagets dato ligger mere end 60 dage tilbage", 5); },
       "Kassekladde linje 5: Bilagets dato ligger mere end 60 dage tilbage", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      c.raise();
      ADD_FAILURE() << "nothing thrown";
    } catch (const Journal::daybook_error& error) {
      EXPECT_EQ(error.what(), c.text);
      EXPECT_EQ(error.line, c.line);
      const Journal::daybook_error copy = error;
      EXPECT_EQ(copy.what(), c.text);
    }
  }
}

// Writing and reading back must give the same text and the same entries. The journal covers a
// comment without a voucher, a large amount, an invoice voucher whose text holds a separator and
// quotes, a comment on the invoice, and zero amounts with empty text.
TEST(journal_test, reads_back_exactly_what_it_wrote) {
  Journal journal;
  journal.add_comment("Regnskab oprettet", Transaction_or_invoice_number());
  post(journal, transaction(bilag(7), Simple_date(2024, 4, 5), konto(1000), -1234567));
  post(journal, {posting(Invoice_number(17), Simple_date(2024, 4, 3), faktura(17), 1000, "Faktura; \"særlig\""),
                 posting(Invoice_number(17), Simple_date(2024, 4, 3), konto(1000), -1000)});
  journal.add_comment("udstedt til Jensen & Søn, (abc)", Invoice_number(17));
  post(journal, {posting(bilag(9), Simple_date(2024, 4, 3), konto(1600), 0, ""),
                 posting(bilag(9), Simple_date(2024, 4, 3), konto(5000), 0)});

  const std::string text = written(journal);
  const Journal read = read_text(text);

  // Byte-for-byte equal text shows that quoting of ";" and '"' in texts survives the round trip.
  EXPECT_EQ(written(read), text);
  ASSERT_EQ(read.entry_count(), journal.entry_count());
  for (std::size_t i = 0; i < read.entry_count(); ++i) {
    SCOPED_TRACE(i);
    const Journal_entry& a = journal.entries()[i];
    const Journal_entry& b = read.entries()[i];
    EXPECT_EQ(a.sequence_number, b.sequence_number);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.transaction, b.transaction);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.account, b.account);
    EXPECT_EQ(a.amount, b.amount);
    EXPECT_EQ(a.is_comment(), b.is_comment());
  }
  for (const Account_or_invoice_number& account : {konto(1000), konto(5000), konto(1999), konto(5600), faktura(17)})
    EXPECT_EQ(read.balance(with_debtors, account), journal.balance(with_debtors, account)) << account;
  EXPECT_EQ(read.used_numbers(), journal.used_numbers());
  // The latest date over all postings, 2024-04-05, although the invoice was added after it with an
  // earlier date.
  EXPECT_EQ(read.latest_posting_date(), Simple_date(2024, 4, 5));
  EXPECT_EQ(read.balance(with_debtors, konto(1000)), Money(-1234567 - 1000));
  EXPECT_TRUE(read.contains_transaction_number(Invoice_number(17)));
  // Entry order: 0 comment, 1–2 voucher 7, 3–4 invoice 17, 5 comment, 6–7 voucher 9. Index 3 is
  // therefore the invoice line with the quoted text.
  EXPECT_EQ(read.entries()[3].text, "Faktura; \"særlig\"");
  EXPECT_TRUE(read.entries()[5].is_comment());
  EXPECT_EQ(read.entries()[5].transaction, Transaction_or_invoice_number(Invoice_number(17)));
}

// write_journal_file leaves a checksum file beside the journal. A file whose bytes no longer
// match, a file without its checksum, or a checksum without its file are all refused with the same
// consistency message.
TEST(journal_test, reads_a_written_file_through_its_checksum_and_refuses_one_changed_behind_its_back) {
  const Temporary_folder folder;
  const auto path = folder / "posteringer.csv";
  Journal journal;
  post(journal, transaction(bilag(3), Simple_date(2024, 3, 3), konto(2000), 42));
  write_journal_file(path, journal);
  EXPECT_TRUE(std::filesystem::exists(checksum_path(path)));
  EXPECT_EQ(written(read_journal_file(path, chart(), first_day, last_day, 4)), written(journal));

  const std::string refused = "Fejl ved læsning af fil med posteringer, \"" + path.string() +
                              "\":\nKonsistenscheck fejlede for filen \"" + path.string() + "\"";
  // One extra line end is enough to break the match with the stored checksum.
  write_file(path, read_file(path) + "\n");
  expect_runtime_error([&] { read_journal_file(path, chart(), first_day, last_day, 4); }, refused);
  // Neither a file without its checksum nor a checksum without its file is read.
  write_fingerprint(path);
  std::filesystem::remove(checksum_path(path));
  expect_runtime_error([&] { read_journal_file(path, chart(), first_day, last_day, 4); }, refused);
  write_fingerprint(path);
  std::filesystem::remove(path);
  expect_runtime_error([&] { read_journal_file(path, chart(), first_day, last_day, 4); }, refused);
}

TEST(journal_test, a_failed_save_names_the_file_and_a_failed_stream_says_so) {
  const Temporary_folder folder;
  // The folder "mangler" is never created, so the file cannot be opened for writing.
  const auto path = folder / "mangler" / "posteringer.csv";
  expect_runtime_error([&] { write_journal_file(path, Journal()); },
                       "Fejl ved skrivning af posteringer til filen \"" + path.string() + "\": filen kunne ikke oprettes"
                       "\nFilen eller mappen findes ikke.");
  // The failed save leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(path));

  Journal journal;
  post(journal, transaction(bilag(3), Simple_date(2024, 3, 3), konto(2000), 42));
  std::ostringstream broken;
  // A stream already in a failed state makes write throw rather than return silently.
  broken.setstate(std::ios_base::badbit);
  expect_runtime_error([&] { journal.write(broken); }, "Skrivefejl");
}

// The reader accepts comment rows, invoice numbers as vouchers and accounts, version 1's turned
// signs, blank lines, short rows and tab-separated unquoted files.
TEST(journal_test, reads_comment_rows_invoice_rows_old_signs_and_blank_lines) {
  struct Case {
    std::string rows;
    int format_version;
    std::string account;
    std::string expected_balance;
  };
  const Case cases[] = {
      // a comment may lack a voucher and lie outside the period; it has no account or amount
      {"\"1\";\"t\";;\"2023-06-01\";\"Regnskab oprettet\";;\n", 4, "1000", ""},
      // invoice numbers are read without an invoice list
      {"\"1\";\"t\";\"F17\";\"2024-02-01\";\"x\";\"F17\";\"100,00\"\n\"2\";\"t\";\"F17\";\"2024-02-01\";\"x\";\"1000\";\"-100,00\"\n",
       4, "F17", "100,00"},
      // version 1 stored amounts with the opposite sign
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1000\";\"100,00\"\n\"2\";\"t\";\"4\";\"2024-02-01\";\"x\";\"5000\";\"-100,00\"\n",
       1, "1000", "-100,00"},
      // blank lines are skipped; a missing field at the end reads as empty
      {"\n\"5\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1000\";\"1.234,50\"\n\n\"6\";\"t\";\"4\";\"2024-02-01\";;\"5000\";\"-1.234,50\"\n"
       "\"7\";\"t\";;\"2024-02-01\";\"k\"\n",
       4, "1999", "1.234,50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    const Journal journal = read_text(header_line + c.rows, c.format_version);
    // Built from text, so "F17" reads as an invoice and "1999" as the sum account.
    const Account_or_invoice_number account(c.account);
    // to_signed_text of a null balance is the empty string, which the comment case expects.
    EXPECT_EQ(journal.balance(without_debtors, account).to_signed_text(), c.expected_balance);
  }
  const Journal tabs = read_text("sekvensnummer\ttid\tbilagsnummer\tdato\ttekst\tkonto\tbeløb\n"
                                 "3\tt\t1\t2024-05-01\ta\t2000\t7,00\n4\tt\t1\t2024-05-01\ta\t5000\t-7,00\n");
  EXPECT_EQ(tabs.balance(without_debtors, konto(2000)), Money(7));
  // The first row may carry any number; the next entry follows the last row.
  Journal continued = tabs;
  continued.add_comment("Skrivebeskyttet", Transaction_or_invoice_number());
  EXPECT_EQ(continued.entries().back().sequence_number, Sequence_number(5));
}

TEST(journal_test, refuses_a_damaged_file_naming_the_line) {
  const std::string good_day = "\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1000\";\"100,00\"\n"
                               "\"2\";\"t\";\"4\";\"2024-02-01\";\"x\";\"5000\";\"-100,00\"\n";
  struct Case {
    std::string rows;
    std::string message;
  };
  const Case cases[] = {
      // sequence number that is not one
      {"\"x\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1000\";\"1,00\"\n", "Linje 2: Ugyldigt sekvensnummer \"x\""},
      // sequence numbers jump from 2 to 4
      {good_day + "\"4\";\"t\";;\"2024-02-01\";\"k\";;\n", "Linje 4: Uventet sekvensnummer \"4\""},
      // a posting without a voucher
      {"\"1\";\"t\";;\"2024-02-01\";\"x\";\"1000\";\"1,00\"\n", "Linje 2: Ugyldigt bilagsnummer \"\""},
      // no author text
      {"\"1\";;\"4\";\"2024-02-01\";\"x\";\"1000\";\"1,00\"\n", "Linje 2: tidsstempel mangler"},
      // the day after the period
      {"\"1\";\"t\";\"4\";\"2025-01-01\";\"x\";\"1000\";\"1,00\"\n",
       "Linje 2: Datoen \"2025-01-01\" er udenfor regnskabsåret"},
      // a date that is not one, after a blank line that still counts
      {"\n\"1\";\"t\";\"4\";\"2024-02-30\";\"x\";\"1000\";\"1,00\"\n", "Linje 3: Datoen er ikke valid"},
      // a sum account, a text account and an account missing from the chart
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1999\";\"1,00\"\n", "Linje 2: Ugyldig konto \"1999\""},
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1010\";\"1,00\"\n", "Linje 2: Ugyldig konto \"1010\""},
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"4444\";\"1,00\"\n", "Linje 2: Ugyldig konto \"4444\""},
      // an account text that is no number, and an amount without its account
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"bank\";\"1,00\"\n",
       "Linje 2: \"bank\" er ikke et gyldigt konto- eller fakturanummer"},
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";;\"1,00\"\n", "Linje 2: \"\" er ikke et gyldigt konto- eller fakturanummer"},
      // an amount that is not one, and one too large for any book
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1000\";\"snavs\"\n", "Linje 2: \"snavs\" er ikke et gyldigt beløb"},
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1000\";\"99999999999999999999\"\n", "Linje 2: beløbet er for stort"},
      // a date whose postings do not balance before the next date begins
      {"\"1\";\"t\";\"4\";\"2024-02-01\";\"x\";\"1000\";\"100,00\"\n\"2\";\"t\";;\"2024-02-01\";\"k\";;\n"
       "\"3\";\"t\";\"5\";\"2024-02-02\";\"y\";\"5000\";\"-100,00\"\n",
       "Linje 4: Posteringerne den 2024-02-01 balancerer ikke - ubalancen er 100,00 kr"},
      // nor does the last date, which would make every later posting and save fail
      {good_day + "\"3\";\"t\";\"5\";\"2024-02-02\";\"y\";\"5000\";\"-0,01\"\n\"4\";\"t\";;\"2024-02-02\";\"k\";;\n",
       "Linje 4: Posteringerne den 2024-02-02 balancerer ikke - ubalancen er -0,01 kr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // Every message reaches the caller behind the same "file is damaged" heading.
    expect_runtime_error([&] { read_text(header_line + c.rows); }, "Fil med posteringer er beskadiget:\n" + c.message);
  }
}

// Files as they lie on disk, each under a checksum that vouches for it, so that whatever
// the reader makes of their bytes is what reaches the user.
TEST(journal_test, reads_or_refuses_a_files_bytes_whatever_their_layout_in_the_file) {
  const std::string sale = "\"1\";\"t\";\"4\";\"2024-02-01\";\"Køb\";\"1000\";\"100,00\"\n";
  // No line end, so the first case can end the file on this row.
  const std::string payment = "\"2\";\"t\";\"4\";\"2024-02-01\";\"x\";\"5000\";\"-100,00\"";
  const std::string long_text(3000, 'x');
  const std::string long_danish_text(3000, 'a');
  // 40.000 blanks, more than the reader's blocks but less than the longest line it takes.
  const std::string blanks(40'000, ' ');
  struct Case {
    std::string bytes;
    // Empty when the file is read; then the balance of account 1000.
    std::string message;
    std::string balance;
  };
  const Case cases[] = {
      // the last line without a line end
      {header_line + sale + payment, "", "100,00"},
      // CR LF line ends, a byte-order mark, a line of non-ASCII text
      {"\xEF\xBB\xBF" + header_line + "\"1\";\"t\";\"4\";\"2024-02-01\";\"Æblerne på Ærø\";\"1000\";\"100,00\"\r\n" +
           payment + "\r\n",
       "", "100,00"},
      // a line longer than the reader's blocks, whose blanks it drops
      {header_line + sale + payment + ";" + blanks + "\n", "", "100,00"},
      // no line at all, and only the header
      {"", "", ""},
      {header_line, "", ""},
      // fields with doubled quotes, separators and blanks around them, tabs between them
      {header_line + "\"1\";\"t\";\"4\";\"2024-02-01\";\"a \"\"b\"\";c\";\" 1000 \";\"100,00\"\n" +
           "2;t;4;2024-02-01;  y  ;5000;-100,00\n",
       "", "100,00"},
      {"sekvensnummer\ttid\tbilagsnummer\tdato\ttekst\tkonto\tbeløb\n1\tt\t4\t2024-02-01\tx\t1000\t7,00\n"
       "2\tt\t4\t2024-02-01\tx\t5000\t-7,00\n",
       "", "7,00"},
      // a line cut to the code points a line keeps loses its closing quote
      {header_line + "\"1\";\"t\";\"4\";\"2024-02-01\";\"" + long_text + long_text + "\";\"1000\";\"1,00\"\n",
       "fejl ved læsning af data i csv-format, linje 2:\nposition 4097: uafsluttet felt ved linjeslut", ""},
      {header_line + sale + "\"2\";\"t\";\"4\";\"2024-02-01\";\"" + long_danish_text + "æ" + long_danish_text +
           "\";\"5000\";\"-100,00\"\n",
       "fejl ved læsning af data i csv-format, linje 3:\nposition 4098: uafsluttet felt ved linjeslut", ""},
      // a line longer than any line the reader takes
      {header_line + sale + payment + std::string(70'000, ' ') + "\n",
       "For lang linje i filen, linje 3: mere end 65536 byte", ""},
      // bytes that are not text
      {header_line + sale + "\"2\";\"t\";\"4\";\"2024-02-01\";\"\xC3\x28\";\"5000\";\"-100,00\"\n",
       "Filen er ikke i utf8-format! Linje 3", ""},
      {header_line + sale + "\"2\";\"t\";\"4\";\"2024-02-01\";\"\x1b\";\"5000\";\"-100,00\"\n",
       "Uventet kontroltegn i filen, linje 3: 1bH", ""},
      {header_line + sale + "\"2\";\"t\";\"4\";\"2024-02-01\";\"a\rb\";\"5000\";\"-100,00\"\n",
       "Uventet kontroltegn i filen, linje 3: dH", ""},
      {header_line + sale + std::string("\"2\";\"t\";\"4\";\"2024-02-01\";\"a\0b\";\"5000\";\"-100,00\"\n", 45),
       "Uventet kontroltegn i filen, linje 3: 0H", ""},
      {"\xFF\xFE" + header_line,
       "Filen er i UTF-16 format (det, Microsoft kalder \"Unicode\"). Dette understøttes ikke - brug venligst UTF-8", ""},
      // quotes out of place
      {header_line + sale + "\"2\";\"t\";\"4\";\"2024-02-01\";\"x\"y;\"5000\";\"-100,00\"\n",
       "fejl ved læsning af data i csv-format, linje 3:\nposition 29: forventede separator eller linieslut", ""},
      {header_line + sale + "\"2\";\"t\";\"4\";\"2024-02-01\";\"x;5000;-100,00\n",
       "fejl ved læsning af data i csv-format, linje 3:\nposition 41: uafsluttet felt ved linjeslut", ""},
      // a row that is damaged at its end, the file ending there without a line end
      {header_line + sale + "\"2\";\"t\";\"4\";\"2024-02-01\";\"x\";\"5000\";\"-100,0x\"",
       "Fil med posteringer er beskadiget:\nLinje 3: \"-100,0x\" er ikke et gyldigt beløb", ""},
  };
  const Temporary_folder folder;
  const auto path = folder / "posteringer.csv";
  for (const Case& c : cases) {
    // Only the start of the bytes is traced, since some cases run to tens of thousands of
    // characters.
    SCOPED_TRACE(c.bytes.substr(0, 300));
    write_file(path, c.bytes);
    write_fingerprint(path);
    if (c.message.empty()) {
      const Journal journal = read_journal_file(path, chart(), first_day, last_day, 4);
      EXPECT_EQ(journal.balance(without_debtors, konto(1000)).to_signed_text(), c.balance);
      // The file reader, which also handles the byte-order mark and CR LF, must build the same
      // journal as the stream reader given the same bytes.
      EXPECT_EQ(written(read_text(c.bytes)), written(journal));
    } else {
      expect_runtime_error([&] { read_journal_file(path, chart(), first_day, last_day, 4); },
                           "Fejl ved læsning af fil med posteringer, \"" + path.string() + "\":\n" + c.message);
      // The checksum is tested first: a file changed behind it is refused for that, damaged or not.
      write_file(path, c.bytes + "\n");
      expect_runtime_error([&] { read_journal_file(path, chart(), first_day, last_day, 4); },
                           "Fejl ved læsning af fil med posteringer, \"" + path.string() +
                               "\":\nKonsistenscheck fejlede for filen \"" + path.string() + "\"");
    }
  }
}

// Sequence numbers stop at 999999. An add that would pass it is refused whole and changes nothing,
// and a journal that reaches exactly 999999 still writes and reads back.
TEST(journal_test, a_journal_holds_at_most_sequence_number_999999) {
  // One comment from 999998 leaves room for exactly one more entry.
  const Journal nearly_full = read_text(header_line + "\"999998\";\"t\";;\"2024-01-05\";\"k\";;\n");
  const std::string full_message =
      "Posteringsjournalen er fuld: sekvensnummeret kan ikke blive højere end 999999, så der kan ikke tilføjes flere "
      "poster i dette regnskab";

  Journal two_postings = nearly_full;
  std::vector<Posted_daybook_entry> posted;
  // Two postings would need 999999 and 1000000, so neither is added and no posted line is
  // recorded.
  expect_runtime_error([&] {
    two_postings.add([](const Journal&) { return transaction(bilag(1), Simple_date(2024, 2, 1), konto(2000), 5); },
                     {Daybook_entry{"1", "1/2-24", "x", "2000", "", "5", "", "5000"}}, posted);
  }, full_message);
  EXPECT_EQ(written(two_postings), written(nearly_full));
  EXPECT_TRUE(posted.empty());

  Journal full = nearly_full;
  // One comment fits exactly, taking number 999999.
  full.add_comment("Skrivebeskyttet", Transaction_or_invoice_number());
  EXPECT_EQ(full.last_sequence_number(), Sequence_number(999999));
  const std::string before = written(full);
  expect_runtime_error([&] { full.add_comment("Skrivebeskyttelse ophævet", Transaction_or_invoice_number()); },
                       full_message);
  EXPECT_EQ(written(full), before);
  EXPECT_EQ(written(read_text(before)), before);
}

// Copy and original share nothing that posting or commenting can change, and a copy can be
// move-assigned back over the original.
TEST(journal_test, a_copy_changes_independently_of_its_original) {
  Journal original;
  post(original, transaction(bilag(1), Simple_date(2024, 2, 1), konto(2000), 5));
  const std::string before = written(original);

  Journal copy = original;
  // The comment is on voucher 1, which the copied journal holds; a comment on an unknown voucher
  // would end the program.
  copy.add_comment("Bilagsfil 'kvittering.pdf'", bilag(1));
  post(copy, transaction(bilag(2), Simple_date(2024, 1, 15), konto(2000), 7));

  EXPECT_EQ(written(original), before);
  EXPECT_EQ(original.balance(without_debtors, konto(2000)), Money(5));
  EXPECT_EQ(copy.balance(without_debtors, konto(2000)), Money(12));
  EXPECT_FALSE(original.contains_transaction_number(bilag(2)));
  // Voucher 2, dated 15 January, is entry 4, and voucher 1, dated 1 February, is entry 1, so the
  // account sheet lists 4 before 1.
  EXPECT_EQ(sequence_numbers(copy.get_entries(without_debtors, konto(2000))), (std::vector<int>{4, 1}));

  original = std::move(copy);
  EXPECT_EQ(original.entry_count(), 5u);
}

// Balances of plain accounts, sum accounts over their ranges, single invoices, and the debtor
// control account as the sum of every invoice are checked, the last only when the book names it.
// Text accounts and numbers missing from the chart give a null balance.
TEST(journal_test, balances_of_accounts_sums_and_invoices) {
  Journal journal;
  post(journal, transaction(bilag(1), Simple_date(2024, 3, 1), konto(1000), -300));
  post(journal, transaction(bilag(2), Simple_date(2024, 3, 2), konto(1020), -200));
  post(journal, transaction(bilag(3), Simple_date(2024, 3, 3), konto(1600), 50));
  post(journal, transaction(bilag(4), Simple_date(2024, 3, 4), konto(2000), 1000));
  post(journal, transaction(Invoice_number(5), Simple_date(2024, 3, 5), faktura(5), 400));
  post(journal, transaction(Invoice_number(6), Simple_date(2024, 3, 6), faktura(6), -150));
  // A trailing comment, to show that it moves no balance.
  journal.add_comment("Skrivebeskyttet", Transaction_or_invoice_number());

  struct Case {
    const Book_accounts* book;
    Account_or_invoice_number account;
    Money expected;
  };
  const Case cases[] = {
      {&without_debtors, konto(1000), Money(-300)},
      // regular accounts from 1000 below 1999; the heading and the partial sum inside count nothing
      {&without_debtors, konto(1999), Money(-450)},
      {&without_debtors, konto(1500), Money(-500)},
      // an invoice
      {&without_debtors, faktura(5), Money(400)},
      // the debtor control account stands for every invoice, but only where it is one
      {&with_debtors, konto(5600), Money(250)},
      {&without_debtors, konto(5600), Money()},
      // text accounts and numbers missing from the chart
      {&without_debtors, konto(1010), Money()},
      {&without_debtors, konto(4444), Money()},
      {&without_debtors, konto(5000), Money(300 + 200 - 50 - 1000 - 400 + 150)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account.to_text());
    EXPECT_EQ(journal.balance(*c.book, c.account), c.expected);
  }
  EXPECT_TRUE(journal.has_entries(with_debtors, konto(5600)));
  EXPECT_FALSE(journal.has_entries(without_debtors, konto(5600)));
  EXPECT_FALSE(journal.has_entries(without_debtors, konto(1999)));
  // Entries 9 and 11 are the invoice sides of F5 and F6; their bank sides, 10 and 12, are not on
  // the control account.
  EXPECT_EQ(sequence_numbers(journal.get_entries(with_debtors, konto(5600))), (std::vector<int>{9, 11}));
  // A sum account has its balance but no entries of its own.
  EXPECT_EQ(journal.get_entries(without_debtors, konto(1999)).size(), 0u);
}

// The movement counts entries dated from the first day to the last day, both included. The balance
// counts everything up to the last day, so a first day after the last day leaves the movement
// null.
TEST(journal_test, movement_and_balance_split_the_entries_at_the_period) {
  Journal journal;
  post(journal, transaction(bilag(1), Simple_date(2024, 1, 31), konto(2000), 10));
  post(journal, transaction(bilag(2), Simple_date(2024, 2, 1), konto(2000), 20));
  post(journal, transaction(bilag(3), Simple_date(2024, 2, 29), konto(2000), 40));
  post(journal, transaction(bilag(4), Simple_date(2024, 3, 1), konto(2000), 80));
  post(journal, transaction(Invoice_number(1), Simple_date(2024, 2, 10), faktura(1), 3));

  struct Case {
    Account_or_invoice_number account;
    Simple_date from;
    Simple_date to;
    std::string movement;
    std::string balance;
  };
  const Case cases[] = {
      // both ends of the period are included
      {konto(2000), Simple_date(2024, 2, 1), Simple_date(2024, 2, 29), "60,00", "70,00"},
      // a first day after the last day: no movement, the balance at the end of the last day
      {konto(2000), Simple_date(2024, 3, 1), Simple_date(2024, 2, 1), "", "30,00"},
      // nothing before the period at all
      {konto(2000), Simple_date(2023, 1, 1), Simple_date(2023, 12, 31), "", ""},
      // a sum over its range, and the debtor control account over the invoices
      {konto(1999), Simple_date(2024, 2, 1), Simple_date(2024, 2, 29), "", ""},
      {konto(5600), Simple_date(2024, 2, 1), Simple_date(2024, 2, 29), "3,00", "3,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account.to_text() + " " + c.from.to_iso_text() + " " + c.to.to_iso_text());
    // Both start at 1 so the test sees them overwritten, including with a null value.
    Money movement(1);
    Money balance(1);
    journal.movement_and_balance(with_debtors, c.account, c.from, c.to, movement, balance);
    EXPECT_EQ(movement.to_signed_text(), c.movement);
    EXPECT_EQ(balance.to_signed_text(), c.balance);
  }
}

// last_entry_date is the date of the last entry added, 2 April of F8, while latest_posting_date is
// the latest of all, 5 April. Account sheets list entries by date, not by number, both after
// adding and after reading.
TEST(journal_test, entries_by_date_and_the_latest_dates) {
  Journal journal;
  post(journal, transaction(bilag(1), Simple_date(2024, 4, 1), konto(2000), 1));
  post(journal, transaction(bilag(2), Simple_date(2024, 4, 5), konto(2000), 2));
  journal.add_comment("Bilagsfil 'a.pdf'", bilag(2));
  post(journal, transaction(bilag(3), Simple_date(2024, 4, 3), konto(2000), 3));
  post(journal, transaction(Invoice_number(8), Simple_date(2024, 4, 2), faktura(8), 4));

  EXPECT_EQ(journal.last_entry_date(), Simple_date(2024, 4, 2));
  EXPECT_EQ(journal.latest_posting_date(), Simple_date(2024, 4, 5));
  // Trailing comments and invoice vouchers are passed over.
  EXPECT_EQ(journal.last_transaction_number(), Transaction_number(3));

  // Bank entries by date: 2 on 1 April, 9 on 2 April, 7 on 3 April, 4 on 5 April.
  const std::vector<int> bank_order{2, 9, 7, 4};
  EXPECT_EQ(sequence_numbers(journal.get_entries(without_debtors, konto(5000))), bank_order);
  // Reading the file gives the same order as adding did.
  EXPECT_EQ(sequence_numbers(read_text(written(journal)).get_entries(without_debtors, konto(5000))), bank_order);

  EXPECT_TRUE(journal.has_entries_until(without_debtors, konto(2000), Simple_date(2024, 4, 1)));
  EXPECT_FALSE(journal.has_entries_until(without_debtors, konto(2000), Simple_date(2024, 3, 31)));
  // With debtors, the control account's first entry is invoice F8 on 2 April, so 1 April is too
  // early.
  EXPECT_TRUE(journal.has_entries_until(with_debtors, konto(5600), Simple_date(2024, 4, 2)));
  EXPECT_FALSE(journal.has_entries_until(with_debtors, konto(5600), Simple_date(2024, 4, 1)));
  EXPECT_FALSE(journal.has_entries_until(without_debtors, konto(6000), Simple_date(2024, 12, 31)));

  EXPECT_TRUE(journal.contains_transaction_number(bilag(2)));
  EXPECT_TRUE(journal.contains_transaction_number(Invoice_number(8)));
  EXPECT_FALSE(journal.contains_transaction_number(bilag(8)));
  EXPECT_EQ(journal.used_numbers(), (std::set<Transaction_or_invoice_number>{bilag(1), bilag(2), bilag(3),
                                                                             Invoice_number(8)}));
}

// check_settlement warns when a daybook amount leaves an invoice or credit note open, hits one
// already settled, or goes past its balance. The running balances are shared across calls, so
// every row starts where the last left it.
TEST(journal_test, settlement_warns_about_invoices_left_open_overpaid_or_already_settled) {
  Invoice_list invoices;
  invoices.add(Invoice{"kunde", Invoice_number(1), Simple_date(2024, 3, 1), Simple_date(), Money(1000)});
  invoices.add(Invoice{"kunde", Invoice_number(2), Simple_date(2024, 3, 1), Simple_date(), Money(-300)});
  invoices.add(Invoice{"kunde", Invoice_number(3), Simple_date(2024, 3, 1), Simple_date(), Money(50)});
  Journal journal;
  post(journal, transaction(Invoice_number(1), Simple_date(2024, 3, 1), faktura(1), 1000));
  post(journal, transaction(Invoice_number(2), Simple_date(2024, 3, 1), faktura(2), -300));

  struct Case {
    int invoice;
    int kroner;
    std::string warning;
  };
  // One daybook: each row continues from the balances that the rows before it left.
  const Case cases[] = {
      {1, -600, "kassekladde linje 1, bilag 40: Posteringen udligner ikke faktura F1\n"},
      {1, -400, ""},
      {1, -1, "kassekladde linje 3, bilag 40: Faktura F1 er allerede udlignet\n"},
      {1, -5, "kassekladde linje 4, bilag 40: Beløbet er højere end saldoen for faktura F1\n"},
      {2, 100, "kassekladde linje 5, bilag 40: Posteringen udligner ikke kreditnota F2\n"},
      {2, 300, "kassekladde linje 6, bilag 40: Beløbet er højere end saldo for kreditnota F2\n"},
      {2, -100, ""},
      // nothing posted on the invoice yet: not followed at all
      {3, -50, ""},
  };
  // The running balances start empty and are filled from the journal the first time each invoice
  // is met.
  Journal::Invoice_balances balances;
  int line = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++line);
    std::ostringstream warnings;
    journal.check_settlement(invoices, Transaction_number(40), Invoice_number(c.invoice), Money(c.kroner), balances,
                             line, warnings);
    EXPECT_EQ(warnings.str(), c.warning);
  }
  // F3 has no postings in the journal and so never enters the balances.
  EXPECT_EQ(balances.count(Invoice_number(3)), 0u);
  // F1 runs 1000 − 600 − 400 − 1 − 5 = −6. Amounts that drew a warning are still added.
  EXPECT_EQ(balances.at(Invoice_number(1)), Money(-6));

  // A line whose voucher is the invoice itself names no transaction number.
  std::ostringstream warnings;
  Journal::Invoice_balances fresh;
  // Fresh balances again start from the journal's 1000 for F1, so −1 leaves 999 unsettled. The
  // invalid transaction number prints as nothing after "bilag".
  journal.check_settlement(invoices, Transaction_number(), Invoice_number(1), Money(-1), fresh, 9, warnings);
  EXPECT_EQ(warnings.str(), "kassekladde linje 9, bilag : Posteringen udligner ikke faktura F1\n");
}

// The balance rules stated plainly, as sums over every entry, to hold the journal's own
// bookkeeping to: by account, sum account, debtor control account and invoice, up to a date.
class Plain_count {
public:
  // Copies every entry, comments included; entries_of filters them.
  Plain_count(const Journal& journal, const Book_accounts& book) : book_(book) {
    for (std::size_t i = 0; i < journal.entry_count(); ++i) entries_.push_back(journal.entries()[i]);
  }

  // The entries of the account or invoice, in the order of account sheets.
  std::vector<Journal_entry> entries_of(const Account_or_invoice_number& account) const {
    std::vector<Journal_entry> result;
    // Only a book with a valid debtor account treats that account as standing for all invoice
    // entries.
    const bool debtor = book_.debtor_account.is_valid() && account == Account_or_invoice_number(book_.debtor_account);
    for (const Journal_entry& entry : entries_)
      if (entry.is_posting() && (debtor ? entry.account.is_invoice() : entry.account == account)) result.push_back(entry);
    // Orders by Journal_entry's own ordering. The sort is stable, so entries that compare equal
    // keep their journal order.
    std::stable_sort(result.begin(), result.end());
    return result;
  }

  // The regular accounts whose entries make up the balance.
  std::vector<Account_or_invoice_number> parts_of(const Account_or_invoice_number& account) const {
    // Invoices and posting accounts stand for themselves. A sum account takes the posting accounts
    // from its sum_from up to below its own number; 1999 gives 1000, 1020 and 1600. Text accounts
    // and numbers missing from the chart give nothing.
    if (account.is_invoice()) return {account};
    const Account_description description = book_.chart.find_account(account.account_number());
    if (description.is_posting_account()) return {account};
    std::vector<Account_or_invoice_number> parts;
    if (description.is_sum_account())
      for (const auto& [number, member] : book_.chart.account_descriptions())
        if (member.is_posting_account() && description.sum_from() <= number && number.value() < description.number().value())
          parts.push_back(number);
    return parts;
  }

  // Entries after the last day are skipped. Everything else goes into the balance, and into the
  // movement only from the first day. Both stay null, not zero, when nothing counts, matching the
  // journal.
  void movement_and_balance(const Account_or_invoice_number& account, Simple_date from, Simple_date to,
                            Money& movement, Money& balance) const {
    movement = Money();
    balance = Money();
    for (const Account_or_invoice_number& part : parts_of(account))
      for (const Journal_entry& entry : entries_of(part)) {
        if (entry.date > to) continue;
        balance += entry.amount;
        if (entry.date >= from) movement += entry.amount;
      }
  }

private:
  const Book_accounts& book_;
  std::vector<Journal_entry> entries_;
};

// Random days of balanced transactions on accounts, on the debtor control account itself and
// on invoices (some amounts empty, some zero), posted out of date order, with comments.
Journal random_journal(std::mt19937& random) {
  // 5600 is included so that the control account itself is sometimes posted on directly.
  const int accounts[] = {1000, 1020, 1600, 2000, 5000, 5600, 6000};
  std::uniform_int_distribution<int> day(0, 365);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> account(0, static_cast<int>(std::size(accounts)) - 1);
  std::uniform_int_distribution<int> invoice(1, 30);
  // Amounts in øre up to ±1.000.000,00 kr.
  std::uniform_int_distribution<std::int64_t> ore(-100'000'000, 100'000'000);
  Journal journal;
  int voucher = 0;
  const int postings = std::uniform_int_distribution<int>(1, 40)(random);
  for (int p = 0; p < postings; ++p) {
    std::vector<Posting> lines;
    const int transactions = std::uniform_int_distribution<int>(1, 6)(random);
    for (int t = 0; t < transactions; ++t) {
      const Simple_date date = add_days(first_day, day(random));
      const bool on_invoice = percent(random) < 25;
      const Transaction_or_invoice_number number =
          on_invoice ? Transaction_or_invoice_number(Invoice_number(invoice(random))) : bilag(++voucher);
      Money total(0);
      const int legs = std::uniform_int_distribution<int>(1, 3)(random);
      for (int leg = 0; leg < legs; ++leg) {
        const Account_or_invoice_number target =
            percent(random) < 30 ? faktura(invoice(random)) : konto(accounts[account(random)]);
        const int kind = percent(random);
        // 5 % null amounts, 5 % zero, and the rest random øre turned into kroner.
        const Money amount = kind < 5 ? Money() : kind < 10 ? Money(0) : Money(static_cast<double>(ore(random)) / 100);
        lines.push_back(Posting{number, date, "linje " + std::to_string(leg), target, amount});
        total += amount;
      }
      // The bank line takes the negated sum of the legs, so each transaction balances on its own
      // date.
      lines.push_back(Posting{number, date, "modpost", konto(5000), -total});
    }
    post(journal, lines);
    // Three in ten adds get a comment, half without a voucher and half on this add's first
    // voucher, which the journal now holds.
    if (percent(random) < 30)
      journal.add_comment("Bemærkning", percent(random) < 50 ? Transaction_or_invoice_number() : lines.front().transaction);
  }
  return journal;
}

void expect_same_as_plain_count(const Journal& journal, std::mt19937& random) {
  // 4444 is missing from the chart, and invoice 31 is never drawn, so empty answers are covered
  // too.
  std::vector<Account_or_invoice_number> queried = {konto(4444)};
  for (const auto& [number, description] : chart().account_descriptions()) queried.push_back(number);
  for (int invoice = 1; invoice <= 31; ++invoice) queried.push_back(faktura(invoice));
  // Days from −10 to 375 after the first day fall on both sides of the year, and from may come
  // after to.
  std::uniform_int_distribution<int> day(-10, 375);
  for (const Book_accounts* book : {&without_debtors, &with_debtors}) {
    const Plain_count count(journal, *book);
    for (const Account_or_invoice_number& account : queried) {
      SCOPED_TRACE(account.to_text() + (book == &with_debtors ? " med debitorer" : ""));
      Money expected_movement;
      Money expected_balance;
      count.movement_and_balance(account, first_day, last_day, expected_movement, expected_balance);
      EXPECT_EQ(journal.balance(*book, account), expected_balance);
      // Only an account that stands for itself has its own entries to compare. With debtors, the
      // control account 5600 counts here, and its entries are the invoices'.
      const std::vector<Journal_entry> own = count.parts_of(account).size() == 1 && count.parts_of(account)[0] == account
                                                 ? count.entries_of(account)
                                                 : std::vector<Journal_entry>();
      const bool takes_postings =
          book->chart.find_account(account.account_number()).is_posting_account() || account.is_invoice();
      if (takes_postings) {
        EXPECT_EQ(sequence_numbers(journal.get_entries(*book, account)), sequence_numbers(own));
        EXPECT_EQ(journal.has_entries(*book, account), !own.empty());
      }
      for (int round = 0; round < 3; ++round) {
        const Simple_date from = add_days(first_day, day(random));
        const Simple_date to = add_days(first_day, day(random));
        SCOPED_TRACE(from.to_iso_text() + " - " + to.to_iso_text());
        Money movement;
        Money balance;
        journal.movement_and_balance(*book, account, from, to, movement, balance);
        count.movement_and_balance(account, from, to, expected_movement, expected_balance);
        EXPECT_EQ(movement, expected_movement);
        EXPECT_EQ(balance, expected_balance);
        if (takes_postings) {
          // own is in account-sheet order, so its front entry's date decides whether anything lies
          // on or before to.
          EXPECT_EQ(journal.has_entries_until(*book, account, to), !own.empty() && own.front().date <= to);
        }
      }
    }
  }
}

// Twenty-five seeded random journals must agree with the plain count as built, after a write and
// read, and after a second random journal's postings are added to the read copy.
TEST(journal_test, balances_movements_and_entry_order_agree_with_a_plain_count_over_random_postings) {
  for (unsigned seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const Journal journal = random_journal(random);
    expect_same_as_plain_count(journal, random);
    // The file gives back the same journal, and a copy that goes on posting counts as freshly.
    const Journal read = read_text(written(journal));
    EXPECT_EQ(written(read), written(journal));
    EXPECT_EQ(read.used_numbers(), journal.used_numbers());
    EXPECT_EQ(read.latest_posting_date(), journal.latest_posting_date());
    EXPECT_EQ(read.last_transaction_number(), journal.last_transaction_number());
    expect_same_as_plain_count(read, random);
    Journal continued = read;
    const Journal more = random_journal(random);
    std::vector<Posting> postings;
    for (std::size_t i = 0; i < more.entry_count(); ++i)
      if (more.entries()[i].is_posting()) {
        const Journal_entry entry = more.entries()[i];
        postings.push_back(Posting{entry.transaction, entry.date, entry.text, entry.account, entry.amount});
      }
    // Each of its transactions balances within its date, so it can be posted in one go sorted by date.
    std::stable_sort(postings.begin(), postings.end(), [](const Posting& a, const Posting& b) { return a.date < b.date; });
    post(continued, postings);
    expect_same_as_plain_count(continued, random);
  }
}

// Posting an unbalanced transaction or a date that does not balance before the next, or commenting
// on a voucher the journal lacks, ends the process with exit code 1 and the shown report. The
// reports are regular expressions, hence the escaped parentheses.
TEST(journal_death_test, broken_postings_and_comments_on_unknown_vouchers_end_the_program) {
  struct Case {
    std::function<void(Journal&)> action;
    const char* report;
  };
  const Case cases[] = {
      // a check that leaves the posting unbalanced
      {[](Journal& journal) { post(journal, {posting(bilag(1), Simple_date(2024, 2, 1), konto(2000), 5)}); },
       "udgangsbetingelse ikke opfyldt:\nbook_balance.is_null\\(\\)"},
      // one whose first date does not balance before the next begins
      {[](Journal& journal) {
         // Each date is off by 5, so the first imbalance shows where the second date begins.
         post(journal, {posting(bilag(1), Simple_date(2024, 2, 1), konto(2000), 5),
                        posting(bilag(2), Simple_date(2024, 2, 2), konto(5000), -5)});
       },
       "Ubalance i posterinsjournal, dato: 2024-02-02, index 3"},
      // a comment on a voucher the journal does not hold
      {[](Journal& journal) { journal.add_comment("Bilagsfil 'x.pdf'", bilag(99)); },
       "Tilføjelse af kommentar til ikke-eksisterende bilag!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    Journal journal;
    // Every case starts from a journal that holds voucher 1, so only voucher 99 is unknown.
    post(journal, transaction(bilag(1), Simple_date(2024, 1, 5), konto(2000), 1));
    EXPECT_EXIT(c.action(journal), ::testing::ExitedWithCode(1), c.report);
  }
}

}  // namespace
}  // namespace valnor
