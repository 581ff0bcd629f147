#include "talvero_engine/book/book.h"

#include "platform/durable_change.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/log_capture.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/voucher_fixtures.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Book_content;
using testing::Book_environment;
using testing::expect_runtime_error;
using testing::Faulty_file_calls;
using testing::folder_contents;
using testing::number;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

const std::string daybook_header_line =
    "\"bilag\";\"dato\";\"tekst\";\"konto\";\"moms\";\"til (debet)\";\"fra (kredit)\";\"modkonto\"\n";

// bilag, dato, tekst, konto, moms, debet, kredit, modkonto: a sale paid into the bank, an
// empty line, and a loss on a debtor paid from the bank.
const std::vector<Daybook_entry> two_transactions = {
    {"1", "5/3 2024", "Salg", "5310", "", "1.000,00", "", "1100"},
    {},
    {"2", "6/3 2024", "Tab", "2340", "", "500,00", "", "5310"},
};

// A book of the standard chart for 2024, whose vouchers are all older than the age limit,
// with files of its own to attach.
struct Posting_book {
  Book_environment environment;
  Book book;
  Temporary_folder sources;

  explicit Posting_book(const Book_content& content = {}) : book(environment.new_book("A", content)) {
    environment.temporary_settings.allow_old_vouchers = true;
  }

  fs::path source(const std::string& name) const {
    write_file(sources / name, testing::pdf_bytes);
    return sources / name;
  }

  // Numbered files for vouchers 1 and 2, and one without a number, which is never posted.
  void attach_voucher_files() {
    book.add_daybook_voucher(number("2"), source("husleje.pdf"));
    book.add_daybook_voucher(number("1"), source("kvittering.pdf"));
    book.add_daybook_voucher(Transaction_or_invoice_number(), source("noter.pdf"));
  }

  Book& reopen() {
    book = Book();
    book = environment.open("A");
    return book;
  }
};

// "<sequence> <voucher> <account> <amount> <text>" for each entry from the position on.
std::vector<std::string> entry_texts(const Journal& journal, std::size_t from = 0) {
  std::vector<std::string> texts;
  for (std::size_t i = from; i < journal.entries().size(); ++i) {
    const Journal_entry& entry = journal.entries()[i];
    texts.push_back(entry.sequence_number.to_text() + " " + entry.transaction.to_text() + " " +
                    entry.account.to_text() + " " + entry.amount.to_signed_text() + " " + entry.text);
  }
  return texts;
}

std::size_t posting_count(const Journal& journal) {
  std::size_t count = 0;
  for (const Journal_entry& entry : journal.entries()) count += entry.is_posting() ? 1 : 0;
  return count;
}

std::vector<std::string> original_names(const Daybook_voucher_set& records) {
  std::vector<std::string> names;
  for (const Daybook_voucher_record& record : records) names.push_back(record.original_filename.string());
  return names;
}

std::vector<std::string> posted_names(const Vouchers& vouchers) {
  std::vector<std::string> names;
  for (const Voucher_record& record : vouchers.voucher_list()) names.push_back(record.filename);
  return names;
}

// The writes of book files that the log shows, in their order.
std::vector<std::string> writes_in(const std::string& log) {
  const std::vector<std::pair<std::string, std::string>> markers = {
      {"journaled daybook entries saved to", "bogførte_kladdeposter.csv"},
      {"journal saved to", "posteringer.csv"},
      {"kassekladde.csv\"", "kassekladde.csv"},  // "daybook saved to \"<path>\""
      {"saving metadata", "stamdata.csv"},
      {"valnor::Vouchers::save entry", "bilag.csv"},
      {"valnor::Daybook_vouchers::save entry", "kladdebilag.csv"},
  };
  std::vector<std::string> writes;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    for (const auto& [marker, file] : markers)
      if (line.find(marker) != std::string::npos) {
        // The journal's writer and the book's saver both log the journal's write.
        if (file != "posteringer.csv" || writes.empty() || writes.back() != file) writes.push_back(file);
        break;
      }
  return writes;
}

TEST(book_commit_test, a_daybook_and_its_voucher_files_are_posted_together_each_file_written_once) {
  Posting_book fixture;
  Book& book = fixture.book;
  fixture.attach_voucher_files();
  const std::size_t before = book.journal().entry_count();
  const std::string generation = testing::stored_metadata(book.folder(), "generation");
  bool committed = false;
  Daybook_voucher_set moved;

  {
    testing::Log_capture log;
    book.commit_daybook_and_vouchers(two_transactions, book.daybook_vouchers(), committed, moved);
    // The lines become the daybook and the master data stamp that; then the posting is one
    // change in which each file is written once: the voucher lists, the journal with the
    // postings and the comments on the voucher files, the posted lines, the emptied daybook
    // and the master data.
    EXPECT_EQ(writes_in(log.text()),
              (std::vector<std::string>{"kassekladde.csv", "stamdata.csv", "bilag.csv", "kladdebilag.csv",
                                        "posteringer.csv", "bogførte_kladdeposter.csv", "kassekladde.csv",
                                        "stamdata.csv"}));
  }

  EXPECT_TRUE(committed);
  EXPECT_EQ(original_names(moved), (std::vector<std::string>{"kvittering.pdf", "husleje.pdf"}));
  const auto sequence = [&](int offset) { return std::to_string(before + offset); };
  EXPECT_EQ(entry_texts(book.journal(), before),
            (std::vector<std::string>{
                sequence(1) + " 1 5310 1.000,00 Salg",
                sequence(2) + " 1 1100 -1.000,00 Salg",
                sequence(3) + " 2 2340 500,00 Tab",
                sequence(4) + " 2 5310 -500,00 Tab",
                sequence(5) + " 1   Bilagsfil 'bilag 0001-1 kvittering.pdf'",
                sequence(6) + " 2   Bilagsfil 'bilag 0002-1 husleje.pdf'",
            }));
  // Every line, the empty one too, is recorded as posted by the same posting.
  const std::string author = book.journal().entries()[before].time;
  ASSERT_EQ(book.posted_daybook_entries().size(), two_transactions.size());
  for (std::size_t i = 0; i < two_transactions.size(); ++i) {
    EXPECT_EQ(static_cast<const Daybook_entry&>(book.posted_daybook_entries()[i]), two_transactions[i]);
    EXPECT_EQ(book.posted_daybook_entries()[i].bogfoert, author);
    EXPECT_EQ(book.journal().entries()[before + i].time, author);
  }
  EXPECT_TRUE(book.daybook().empty());
  EXPECT_EQ(original_names(book.daybook_vouchers().voucher_list()), std::vector<std::string>{"noter.pdf"});
  EXPECT_EQ(posted_names(book.vouchers()),
            (std::vector<std::string>{"bilag 0001-1 kvittering.pdf", "bilag 0002-1 husleje.pdf"}));

  // The files hold what memory holds.
  EXPECT_EQ(read_file(book.folder() / "kassekladde.csv"), daybook_header_line);
  EXPECT_GT(std::stoi(testing::stored_metadata(book.folder(), "generation")), std::stoi(generation));
  const std::vector<std::string> journal = entry_texts(book.journal());
  const std::vector<Posted_daybook_entry> posted = book.posted_daybook_entries();
  Book& reopened = fixture.reopen();
  EXPECT_EQ(entry_texts(reopened.journal()), journal);
  EXPECT_EQ(reopened.posted_daybook_entries(), posted);
  EXPECT_TRUE(reopened.daybook().empty());
  EXPECT_EQ(reopened.daybook_vouchers().voucher_list().size(), 1u);
  EXPECT_EQ(reopened.vouchers().voucher_list().size(), 2u);
}

TEST(book_commit_test, a_daybook_that_fails_the_check_becomes_the_daybook_but_nothing_is_posted) {
  Posting_book fixture;
  Book& book = fixture.book;
  fixture.attach_voucher_files();
  std::vector<Daybook_entry> lines = two_transactions;
  lines[2].modkonto = "";  // voucher 2 no longer balances
  const std::vector<std::string> journal = entry_texts(book.journal());
  bool committed = true;
  Daybook_voucher_set moved;

  testing::expect_error<Journal::daybook_error>(
      [&] { book.commit_daybook_and_vouchers(lines, book.daybook_vouchers(), committed, moved); },
      "Kassekladde linje 3: Bilagsnummer 2 balancerer ikke for datoen 2024-03-06 - ubalancen er 500,00 kr");

  EXPECT_FALSE(committed);
  EXPECT_EQ(entry_texts(book.journal()), journal);
  EXPECT_TRUE(book.posted_daybook_entries().empty());
  EXPECT_EQ(book.daybook(), lines);
  EXPECT_EQ(book.daybook_vouchers().voucher_list().size(), 3u);
  Book& reopened = fixture.reopen();
  EXPECT_EQ(reopened.daybook(), lines);
  EXPECT_EQ(entry_texts(reopened.journal()), journal);
}

// A posting either stands whole or not at all: here the Nth call of the file layer fails
// with an I/O error (the sweep in fault_sweep_test tries every call, and crashes). Before
// the change stands nothing is posted, in memory or on disk, and the committed flag stays
// false; after it, the posting stands in both, no error is raised, and the next open finds it
// whole. Whatever failed, posting what the book then holds posts every line exactly once.
TEST(book_commit_test, a_failure_at_any_call_of_a_daybook_posting_posts_all_or_nothing) {
  for (long position = 1;; ++position) {
    SCOPED_TRACE("call " + std::to_string(position) + " fails");
    // The syncs of the fixture's many writes would cost seconds on a real disk.
    Faulty_file_calls no_syncs(0);
    const platform::Scoped_file_calls quiet(no_syncs);
    Book_content content;
    content.daybook = two_transactions;  // as the daybook view saved it, so the commit need not
    Posting_book fixture(content);
    Book& book = fixture.book;
    fixture.attach_voucher_files();
    const auto files_before = folder_contents(book.folder());
    bool committed = false;
    Daybook_voucher_set moved;
    Faulty_file_calls calls(position);
    bool stands = true;
    {
      const platform::Scoped_file_calls in_place(calls);
      try {
        book.commit_daybook_and_vouchers(two_transactions, book.daybook_vouchers(), committed, moved);
      } catch (const std::runtime_error&) {
        stands = false;
      }
    }
    if (!calls.reached()) break;
    EXPECT_EQ(committed, stands);
    EXPECT_EQ(moved.size(), stands ? 2u : 0u);
    EXPECT_EQ(posting_count(book.journal()), stands ? 4u : 0u);
    EXPECT_EQ(book.posted_daybook_entries().size(), stands ? 3u : 0u);
    EXPECT_EQ(book.daybook().empty(), stands);
    EXPECT_EQ(book.daybook_vouchers().voucher_list().size(), stands ? 1u : 3u);
    EXPECT_EQ(book.vouchers().voucher_list().size(), stands ? 2u : 0u);
    if (!stands) {
      EXPECT_EQ(folder_contents(book.folder()), files_before);
    }

    Book& reopened = fixture.reopen();
    EXPECT_EQ(posting_count(reopened.journal()), stands ? 4u : 0u);
    EXPECT_EQ(reopened.vouchers().voucher_list().size(), stands ? 2u : 0u);
    reopened.commit_daybook_and_vouchers(reopened.daybook(), reopened.daybook_vouchers(), committed, moved);
    EXPECT_TRUE(committed);
    EXPECT_EQ(posting_count(reopened.journal()), 4u);
    EXPECT_EQ(reopened.posted_daybook_entries().size(), 3u);
    EXPECT_EQ(original_names(reopened.daybook_vouchers().voucher_list()), std::vector<std::string>{"noter.pdf"});
    EXPECT_EQ(reopened.vouchers().voucher_list().size(), 2u);
    if (::testing::Test::HasFailure()) return;
  }
}

// Every amount the check lets through reads back from the journal: one typed as whole kroner
// beyond what the journal stores is refused where it is checked, before anything is posted.
TEST(book_commit_test, an_amount_the_journal_cannot_hold_is_refused_and_the_largest_it_can_is_posted) {
  Posting_book fixture;
  Book& book = fixture.book;
  const auto lines = [](const std::string& amount) {
    return std::vector<Daybook_entry>{{"1", "5/3 2024", "Salg", "5310", "", amount, "", "1100"}};
  };
  bool committed = false;
  Daybook_voucher_set moved;

  testing::expect_error<Journal::daybook_error>(
      [&] { book.commit_daybook_and_vouchers(lines("10000000000001"), book.daybook_vouchers(), committed, moved); },
      "Kassekladde linje 1: \"10000000000001\" er ikke et gyldigt beløb - et beløb kan højst være "
      "10.000.000.000.000,00 kr. og mindst -10.000.000.000.000,00 kr.");
  EXPECT_FALSE(committed);
  EXPECT_EQ(posting_count(book.journal()), 0u);

  book.commit_daybook_and_vouchers(lines("10000000000000"), book.daybook_vouchers(), committed, moved);
  EXPECT_TRUE(committed);
  EXPECT_EQ(fixture.reopen().get_balance(Account_or_invoice_number(Account_number(5310))),
            Money(std::int64_t{10'000'000'000'000}));
}

Customer hansen() {
  Customer customer;
  customer.internal_uuid = "c0ffee00-0000-4000-8000-000000000001";
  customer.genvej = "hansen";
  customer.navn = "Hansen ApS";
  return customer;
}

// Debtor accounting on, with the customer Hansen and a daybook that invoices leave alone.
Book_content debtor_content(Invoice_number next_invoice_number) {
  Book_content content;
  content.customers.add_or_update(hansen(), false);
  content.debtor_settings = Debtor_settings{true, Account_number(5220), next_invoice_number};
  content.daybook = {two_transactions[0]};
  return content;
}

Invoice invoice(int number) {
  return Invoice{hansen().internal_uuid, Invoice_number(number), Simple_date(2024, 3, 11), Simple_date(2024, 3, 25),
                 Money(1250)};
}

// The balanced lines the invoice calculation makes: the customer owes the sale.
std::vector<Daybook_entry> invoice_lines(int number) {
  const std::string text = "F" + std::to_string(number);
  return {{text, "11/3 2024", "Faktura", text, "", "1.250,00", "", "1100"}};
}

// The invoice document, attached under the invoice's number.
struct Invoice_document {
  Temporary_folder folder;
  Daybook_vouchers vouchers{folder / "liste.csv", folder / "bilag", 0};

  explicit Invoice_document(int number) {
    write_file(folder / "faktura.pdf", testing::pdf_bytes);
    vouchers.add(Transaction_or_invoice_number(Invoice_number(number)), folder / "faktura.pdf");
  }
};

TEST(book_commit_test, an_invoice_is_posted_listed_commented_and_raises_the_next_number) {
  struct Case {
    bool issued;
    const char* comment;
  };
  const Case cases[] = {
      {true, "udstedt til "},       // made and sent by the program
      {false, "registreret for "},  // made elsewhere and only recorded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    Posting_book fixture(debtor_content(Invoice_number(12)));
    Book& book = fixture.book;
    const std::size_t before = book.journal().entry_count();
    Invoice_document document(12);

    book.commit_invoice(invoice(12), invoice_lines(12), document.vouchers, c.issued);

    const auto sequence = [&](int offset) { return std::to_string(before + offset); };
    EXPECT_EQ(entry_texts(book.journal(), before),
              (std::vector<std::string>{
                  sequence(1) + " F12 F12 1.250,00 Faktura",
                  sequence(2) + " F12 1100 -1.250,00 Faktura",
                  sequence(3) + " F12   " + c.comment + "Hansen ApS, (" + hansen().internal_uuid + ")",
                  sequence(4) + " F12   Bilagsfil 'bilag 0F12-1 faktura.pdf'",
              }));
    ASSERT_EQ(book.posted_daybook_entries().size(), 1u);
    EXPECT_EQ(static_cast<const Daybook_entry&>(book.posted_daybook_entries()[0]), invoice_lines(12)[0]);
    EXPECT_TRUE(book.invoices().contains(Invoice_number(12)));
    EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(13));
    EXPECT_EQ(posted_names(book.vouchers()), std::vector<std::string>{"bilag 0F12-1 faktura.pdf"});
    EXPECT_TRUE(document.vouchers.voucher_list().empty());
    EXPECT_EQ(book.daybook(), debtor_content(Invoice_number()).daybook);

    const std::vector<std::string> journal = entry_texts(book.journal());
    Book& reopened = fixture.reopen();
    EXPECT_EQ(entry_texts(reopened.journal()), journal);
    EXPECT_EQ(reopened.get_invoices_with_balances().size(), 1u);
    EXPECT_EQ(reopened.get_next_invoice_number(), Invoice_number(13));
    EXPECT_EQ(reopened.posted_daybook_entries().size(), 1u);
  }
}

// A refused invoice leaves every file and everything in memory as it was.
TEST(book_commit_test, an_invoice_number_taken_or_without_a_successor_is_refused_before_anything_is_written) {
  struct Case {
    int next_invoice_number;
    int invoice;
    std::string message;
  };
  const Case cases[] = {
      // F12 is already listed
      {13, 12, "Faktura eller kreditnota \"F12\" findes allerede"},
      // after F9999999 there would be no next number, and master data without one do not load
      {9999999, 9999999, "Fakturaen kan ikke bogføres, da næste fakturanummer F9999999 er det sidste mulige"},
      {9999999, 20, "Fakturaen kan ikke bogføres, da næste fakturanummer F9999999 er det sidste mulige"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Book_content content = debtor_content(Invoice_number(c.next_invoice_number));
    content.invoices.add(invoice(12));
    Posting_book fixture(content);
    Book& book = fixture.book;
    const auto files = folder_contents(book.folder());
    const std::vector<std::string> journal = entry_texts(book.journal());
    Invoice_document document(c.invoice);

    expect_runtime_error(
        [&] { book.commit_invoice(invoice(c.invoice), invoice_lines(c.invoice), document.vouchers, true); },
        c.message);

    EXPECT_EQ(folder_contents(book.folder()), files);
    EXPECT_EQ(entry_texts(book.journal()), journal);
    EXPECT_TRUE(book.posted_daybook_entries().empty());
    EXPECT_EQ(book.invoices().size(), 1u);
    EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(c.next_invoice_number));
    EXPECT_EQ(document.vouchers.voucher_list().size(), 1u);
    EXPECT_EQ(fixture.reopen().get_next_invoice_number(), Invoice_number(c.next_invoice_number));
  }
}

TEST(book_commit_test, an_invoice_needs_debtor_accounting_and_a_customer_of_the_book) {
  Posting_book without_debtors;
  Invoice_document document(12);
  EXPECT_EXIT(without_debtors.book.commit_invoice(invoice(12), invoice_lines(12), document.vouchers, true),
              ::testing::ExitedWithCode(1), "Fejl detekteret i commit_invoice: .*debtor_accounting_is_used\\(\\)");
  Posting_book fixture(debtor_content(Invoice_number(12)));
  Invoice unknown = invoice(12);
  unknown.customer_uuid = "c0ffee00-0000-4000-8000-000000000009";
  EXPECT_EXIT(fixture.book.commit_invoice(unknown, invoice_lines(12), document.vouchers, true),
              ::testing::ExitedWithCode(1),
              "Fejl detekteret i commit_invoice: .*customers.uuid_exists\\(invoice.customer_uuid\\)");
}

TEST(book_commit_test, a_write_protected_book_refuses_both_postings_before_anything_is_written) {
  Posting_book fixture(debtor_content(Invoice_number(12)));
  Book& book = fixture.book;
  fixture.attach_voucher_files();
  book.set_read_only(true);
  const auto files = folder_contents(book.folder());
  Invoice_document document(12);
  bool committed = true;
  Daybook_voucher_set moved;

  expect_runtime_error(
      [&] { book.commit_daybook_and_vouchers(two_transactions, book.daybook_vouchers(), committed, moved); },
      "Regnskabet er skrivebeskyttet");
  EXPECT_FALSE(committed);
  expect_runtime_error([&] { book.commit_invoice(invoice(12), invoice_lines(12), document.vouchers, true); },
                       "Regnskabet er skrivebeskyttet");

  EXPECT_EQ(folder_contents(book.folder()), files);
  EXPECT_EQ(book.daybook(), debtor_content(Invoice_number()).daybook);
  EXPECT_TRUE(book.posted_daybook_entries().empty());
  EXPECT_TRUE(book.invoices().empty());
}

// The same for an invoice: the invoice list, the journal, the posted lines, the raised
// next invoice number and the invoice document's move go in place together or not at all;
// the reopened book holds the invoice at most once, and posting it again either succeeds or
// is refused as a number already taken.
TEST(book_commit_test, a_failure_at_any_call_of_an_invoice_posting_posts_all_or_nothing) {
  for (long position = 1;; ++position) {
    SCOPED_TRACE("call " + std::to_string(position) + " fails");
    // The syncs of the fixture's many writes would cost seconds on a real disk.
    Faulty_file_calls no_syncs(0);
    const platform::Scoped_file_calls quiet(no_syncs);
    Posting_book fixture(debtor_content(Invoice_number(12)));
    Book& book = fixture.book;
    const auto files = folder_contents(book.folder());
    Invoice_document document(12);
    Faulty_file_calls calls(position);
    bool stands = true;
    {
      const platform::Scoped_file_calls in_place(calls);
      try {
        book.commit_invoice(invoice(12), invoice_lines(12), document.vouchers, true);
      } catch (const std::runtime_error&) {
        stands = false;
      }
    }
    if (!calls.reached()) break;
    EXPECT_EQ(posting_count(book.journal()), stands ? 2u : 0u);
    EXPECT_EQ(book.invoices().size(), stands ? 1u : 0u);
    EXPECT_EQ(book.posted_daybook_entries().size(), stands ? 1u : 0u);
    EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(stands ? 13 : 12));
    EXPECT_EQ(document.vouchers.voucher_list().size(), stands ? 0u : 1u);
    if (!stands) {
      EXPECT_EQ(folder_contents(book.folder()), files);
    }

    Book& reopened = fixture.reopen();
    EXPECT_EQ(posting_count(reopened.journal()), stands ? 2u : 0u);
    EXPECT_EQ(reopened.invoices().size(), stands ? 1u : 0u);
    EXPECT_EQ(reopened.get_next_invoice_number(), Invoice_number(stands ? 13 : 12));
    EXPECT_EQ(reopened.vouchers().voucher_list().size(), stands ? 1u : 0u);
    if (stands) {
      testing::expect_error<Journal::daybook_error>(
          [&] { reopened.commit_invoice(invoice(12), invoice_lines(12), document.vouchers, true); },
          "Faktura eller kreditnota \"F12\" findes allerede");
    } else {
      reopened.commit_invoice(invoice(12), invoice_lines(12), document.vouchers, true);
    }
    EXPECT_EQ(posting_count(reopened.journal()), 2u);
    EXPECT_EQ(reopened.posted_daybook_entries().size(), 1u);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace valnor
