#include "talvero_engine/book.h"

#include "support/expect_error.h"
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
using testing::folder_contents;
using testing::number;
using testing::Obstacle;
using testing::pending_checksum_of;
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
      {"Daybook_vouchers::remove removing", "kladdebilag.csv"},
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

TEST(book_commit_test, a_daybook_is_posted_file_by_file_and_then_its_voucher_files_move) {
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
    // The lines become the daybook and the master data stamp that; then the posting's files,
    // the master data, and, after the voucher files have moved, one write of the journal and
    // the master data for all their comments.
    EXPECT_EQ(writes_in(log.text()),
              (std::vector<std::string>{"kassekladde.csv", "stamdata.csv", "posteringer.csv",
                                        "bogførte_kladdeposter.csv", "kassekladde.csv", "stamdata.csv",
                                        "kladdebilag.csv", "kladdebilag.csv", "posteringer.csv", "stamdata.csv"}));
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

// Each write of a daybook posting, made to fail. Up to the emptied daybook nothing is posted,
// in memory or on disk; from the master data on, the posting stands and only the voucher
// files may be left to move. Whatever failed, the book opens, and posting what it then holds
// posts every line exactly once and moves every numbered voucher file.
TEST(book_commit_test, a_failure_at_any_write_of_a_daybook_posting_never_posts_a_line_twice) {
  struct Case {
    const char* file;
    bool posted;     // the posting stands after the failure
    bool committed;  // the flag the commit left
  };
  const Case cases[] = {
      {"posteringer.csv", false, false},
      {"bogførte_kladdeposter.csv", false, false},
      {"kassekladde.csv", false, false},
      {"stamdata.csv", true, false},
      {"bilag.csv", true, true},        // the first voucher file's move
      {"kladdebilag.csv", true, true},  // the first voucher file leaves the daybook
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Book_content content;
    content.daybook = two_transactions;  // as the daybook view saved it, so the commit need not
    Posting_book fixture(content);
    Book& book = fixture.book;
    fixture.attach_voucher_files();
    const std::size_t before = book.journal().entry_count();
    const auto files_before = folder_contents(book.folder());
    bool committed = !c.committed;
    Daybook_voucher_set moved;
    {
      const Obstacle obstacle(pending_checksum_of(book.folder() / c.file));
      EXPECT_THROW(book.commit_daybook_and_vouchers(two_transactions, book.daybook_vouchers(), committed, moved),
                   std::runtime_error);
    }
    EXPECT_EQ(committed, c.committed);
    EXPECT_EQ(posting_count(book.journal()), c.posted ? 4u : 0u);
    EXPECT_EQ(book.posted_daybook_entries().size(), c.posted ? 3u : 0u);
    EXPECT_EQ(book.daybook().empty(), c.posted);
    if (!c.posted) {
      EXPECT_EQ(book.journal().entry_count(), before);
      EXPECT_EQ(folder_contents(book.folder()), files_before);
    }

    Book& reopened = fixture.reopen();
    EXPECT_EQ(posting_count(reopened.journal()), c.posted ? 4u : 0u);
    EXPECT_EQ(reopened.daybook().empty(), c.posted);
    reopened.commit_daybook_and_vouchers(reopened.daybook(), reopened.daybook_vouchers(), committed, moved);
    EXPECT_TRUE(committed);
    EXPECT_EQ(posting_count(reopened.journal()), 4u);
    EXPECT_EQ(reopened.posted_daybook_entries().size(), 3u);
    EXPECT_TRUE(reopened.daybook().empty());
    EXPECT_EQ(original_names(reopened.daybook_vouchers().voucher_list()), std::vector<std::string>{"noter.pdf"});
  }
}

}  // namespace
}  // namespace valnor
