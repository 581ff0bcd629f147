#include "self_check/suites.h"

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "core/transaction_or_invoice_number.h"
#include "self_check/self_check.h"
#include "self_check/self_check_book.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/daybook_commit_call.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/book/posting.h"

namespace valnor {

namespace {

constexpr std::size_t reused_transaction_number = 0;
constexpr std::size_t old_vouchers = 3;

// A sale of 10000 on account 1000 ("o") against the bank ("b"), dated 1 April 2024.
const Daybook_entry sale = {"1", "1.4.24", "t1", "o", "", "", "10000", "b"};

// Voucher 1 twice, on two dates, then voucher 2 with a quarter's VAT deduction.
const std::vector<Daybook_entry> two_dates_daybook = {
    {"1", "1.4.24", "t1a", "o", "S", "", "10000", "b"},
    {"1", "5.4.24", "t1b", "o", "S", "-1000", "", "b"},
    {"2", "3.4.24", "t2", "r", "KK", "1000", "", "b"},
};

void check_refused_lines(const Book& book, Self_check_book_folder& folder) {
  struct Case {
    const char* id;
    Daybook_entry line;
    const char* pattern;
  };
  // Each is the sale with one field changed.
  const Case cases[] = {
      // Dates before, on the bounds of and after the period, and one that does not exist.
      {"daybook date1", {"1", "1.4.23", "t1", "o", "", "", "10000", "b"}, "udenfor regnskabsåret"},
      {"daybook date2", {"1", "13.12.23", "t1", "o", "", "", "10000", "b"}, "første eller sidste dag"},
      {"daybook date3", {"1", "1.4.25", "t1", "o", "", "", "10000", "b"}, "første eller sidste dag"},
      {"daybook date4", {"1", "2.4.25", "t1", "o", "", "", "10000", "b"}, "udenfor regnskabsåret"},
      {"daybook date5", {"1", "31.4.24", "t1", "o", "", "", "10000", "b"}, "Datoen er ikke valid"},
      // Neither a name, a shortcut nor a number of the chart.
      {"daybook account1", {"1", "1.4.24", "t1", "æ", "", "", "10000", "b"}, "Konto.*er ikke gyldig"},
      {"daybook account2", {"1", "1.4.24", "t1", "0", "", "", "10000", "b"}, "Konto.*er ikke gyldig"},
      // Amounts have at most two decimals.
      {"daybook account1", {"1", "1.4.24", "t1", "o", "", "", "100,0000", "b"}, "ikke et gyldigt beløb"},
      // Both amount fields filled is refused before either is read.
      {"daybook both D&K1", {"1", "1.4.24", "t1", "o", "", "1000", "1000", "b"}, "både Debet- og Kreditfelt"},
      {"daybook both D&K2", {"1", "1.4.24", "t1", "o", "", "1000", "snavs", "b"}, "både Debet- og Kreditfelt"},
      {"daybook both D&K3", {"1", "1.4.24", "t1", "o", "", "snavs", "1000", "b"}, "både Debet- og Kreditfelt"},
  };
  // The fixed dates lie far back; the age limit has checks of its own.
  folder.allow_only({old_vouchers});
  for (const Case& c : cases) {
    const std::vector<Daybook_entry> lines = {c.line};
    check_throws_matching<Journal::daybook_error>(
        c.id, [&] { book.check_daybook(lines, nullptr); }, c.pattern);
  }
}

// The limit counts back from the day of the run, so 1 April 2024 is long past it.
void check_old_voucher(const Book& book, Self_check_book_folder& folder) {
  const std::vector<Daybook_entry> lines = {sale};
  folder.allow_only({});
  check_throws_matching<Journal::late_entry>(
      "old_transaction1", [&] { book.check_daybook(lines, nullptr); }, "mere end 60 dage tilbage");
  folder.allow_only({old_vouchers});
  check_no_throw("old_transaction2", [&] { book.check_daybook(lines, nullptr); });
}

void check_unbalanced(const Book& book, Self_check_book_folder& folder) {
  struct Case {
    const char* id;
    std::vector<Daybook_entry> lines;
  };
  const Case cases[] = {
      // Voucher 1 is a lone credit without a contra account.
      {"balance1", {{"1", "1.4.24", "t1", "o", "", "", "10000", ""}, {"2", "2.4.24", "t2", "o", "", "10000", "", "b"}}},
      // Voucher 1 is 9000 short.
      {"balance2", {{"1", "1.4.24", "t1", "o", "", "", "10000", ""}, {"1", "1.4.24", "t1", "b", "", "1000", "", ""}}},
  };
  folder.allow_only({old_vouchers});
  for (const Case& c : cases)
    check_throws_matching<Journal::daybook_error>(
        c.id, [&] { book.check_daybook(c.lines, nullptr); }, "balancerer ikke");
}

void print_postings(const std::vector<Posting>& postings) {
  std::cout << "unexpected accounting entries:\n";
  for (const Posting& posting : postings)
    std::cout << "transaction number: " << posting.transaction.to_text() << "\n"
              << "date:               " << posting.date.to_iso_text() << "\n"
              << "text:               " << posting.text << "\n"
              << "account:            " << posting.account.to_text() << "\n"
              << "amount:             " << posting.amount.to_signed_text() << "\n"
              << "---\n";
  std::cout.flush();
}

// One voucher number on two dates is two transactions only when reused numbers are allowed;
// the postings then show the VAT split of each line. False when the postings are not the
// nine expected, and the later checks would mean nothing.
bool check_two_dates(const Book& book, Self_check_book_folder& folder) {
  std::vector<Posting> postings;
  folder.allow_only({old_vouchers});
  check_throws_matching<Journal::daybook_error>(
      "same1", [&] { postings = book.check_daybook(two_dates_daybook, nullptr); }, "Datoen.*stemmer ikke");
  folder.allow_only({reused_transaction_number, old_vouchers});
  check_no_throw("same2 (FL072)", [&] { postings = book.check_daybook(two_dates_daybook, nullptr); });
  if (!check_equal(static_cast<int>(postings.size()), 9, "same_transaction_number_2")) {
    if (post_verbosity > 0) print_postings(postings);
    return false;
  }

  struct Expected {
    const char* transaction;
    const char* date;
    const char* text;
    Account_or_invoice_number account;
    double amount;
  };
  const auto account = [](const char* text) { return Account_or_invoice_number(text); };
  // Each line gives its account the gross amount less the deductible VAT, the VAT account
  // the deductible VAT, and the contra account the gross amount negated; "-1000" as a debit
  // is a credit. Purchase VAT is named with odd letter case, which the name lookup ignores.
  const Expected expected[] = {
      {"1", "1.4.24", "t1a", account("1000"), -8000},
      {"1", "1.4.24", "t1a", account("86000"), -2000},
      {"1", "1.4.24", "t1a", account("58000"), 10000},
      {"1", "5.4.24", "t1b", account("1000"), -800},
      {"1", "5.4.24", "t1b", account("86000"), -200},
      {"1", "5.4.24", "t1b", account("58000"), 1000},
      {"2", "3.4.24", "t2", account("9200"), 950},
      {"2", "3.4.24", "t2",
       book.chart_of_accounts().account_or_invoice_number_from_text("kØbsMoms", book.debtor_accounting_is_used()), 50},
      {"2", "3.4.24", "t2", account("58000"), -1000},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    const Posting& actual = postings.at(i);
    const std::string id = "ae" + std::to_string(i) + ".";
    check_equal(actual.transaction, Transaction_or_invoice_number(e.transaction), id + "1");
    check_equal(actual.date, Simple_date(e.date), id + "2");
    check_equal(actual.text, std::string(e.text), id + "3");
    check_equal(actual.account, e.account, id + "4");
    check_equal(actual.amount, Money(e.amount), id + "5");
  }
  return true;
}

// The commit must write a journal that a fresh load reads back with every posting.
void check_commit(Book& book, Self_check_book_folder& folder) {
  bool posted = false;
  if (!check_no_throw("commitday1", Daybook_commit_call(book, two_dates_daybook, posted))) return;
  check_equal(posted, true, "commitday2");

  const std::string name = book.name();
  book = Book();
  book = folder.open_book(name);

  const Journal& journal = book.journal();
  const Book_accounts accounts = book.book_accounts();
  const auto account = [](int number) { return Account_or_invoice_number(Account_number(number)); };
  check_equal(journal.has_entries(accounts, account(1000)), true, "commitday3");
  check_equal(journal.has_entries(accounts, account(86900)), false, "commitday3");
  // Voucher 1 on two dates is still one number, and none is invented.
  const auto used = journal.used_transaction_numbers();
  if (check_equal(static_cast<int>(used.size()), 2, "commitday4")) {
    check_equal(used.contains(Transaction_or_invoice_number(Transaction_number(1))), true, "commitday4a");
    check_equal(used.contains(Transaction_or_invoice_number(Transaction_number(2))), true, "commitday4a");
  }
  check_equal(journal.has_entries(accounts, account(1000)), true, "commitday5");
  check_equal(journal.has_entries_until(accounts, account(1000), Simple_date("1.3.24")), false, "commitday5");
  // Both come from the line posted last, not from the latest date in the journal.
  check_equal(journal.last_transaction_number(), Transaction_number(2), "commitday6");
  check_equal(journal.last_entry_date(), Simple_date("3.4.24"), "commitday7");
  check_equal(journal.total(), Money(0.0), "commitday8");
  check_equal(journal.balance(accounts, account(1000)), Money(-8800.0), "commitday9");
  check_equal(journal.balance(accounts, account(9200)), Money(950.0), "commitday10");
  check_equal(journal.balance(accounts, account(86000)), Money(-2200.0), "commitday10");
  check_equal(journal.balance(accounts, account(86200)), Money(50.0), "commitday10");
  check_equal(journal.balance(accounts, account(58000)), Money(10000.0), "commitday11");
}

}  // namespace

void post_test_daybook(std::string_view program_path, const std::filesystem::path& temporary_folder) {
  Self_check_book_folder folder(program_path, temporary_folder);
  Book book = folder.new_book("");
  check_refused_lines(book, folder);
  check_old_voucher(book, folder);
  check_unbalanced(book, folder);
  if (!check_two_dates(book, folder)) return;
  check_commit(book, folder);
}

}  // namespace valnor
