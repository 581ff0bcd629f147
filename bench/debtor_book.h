/*
 * Builds a book in a new temporary folder, with a customer register, an invoice list and a journal
 * file all generated here, for benchmarks to open and share. The constructor makes the customers
 * and draws the invoices from a generator with a fixed seed. It then creates the book with both
 * and writes the journal text from debtor_journal_text into the book's folder. book() reopens that
 * book from its files on first use and keeps it. The destructor closes that book and the user
 * files before it removes the folder.
 */
#pragma once
// The book of the debtor benchmarks, in a data folder of their own: 5,000 customers and 50,000
// invoices, each posted and every third one paid. The bench defines VALNOR_RESOURCES_DIR.

#include "core/uuid_text.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace valnor::bench {

// The benchmarks compare their listed row counts against these counts.
inline constexpr int customer_count = 5'000;
inline constexpr int invoice_count = 50'000;

inline const std::filesystem::path debtor_resources = VALNOR_RESOURCES_DIR;
inline const Simple_date debtor_first_day(2024, 1, 1);
inline const Simple_date debtor_last_day(2024, 12, 31);

// Names that start with every kind of letter, Danish ones and letter case included, so that
// the collation has real work.
inline std::string customer_name(int i) {
  static const char* const starts[] = {"Aalborg", "abe", "Bager", "Cykel",  "Ærø",
                                       "øst",     "Åge", "Zulu",  "hansen", "Ørsted"};
  // Example: i = 3 gives "Cykel 23757", because 3 × 7919 = 23757. 7919 shares no factor with
  // 100,000, so the number part differs for every i below 100,000, and all 5,000 names are
  // distinct.
  return std::string(starts[i % 10]) + " " + std::to_string(i * 7919 % 100'000);
}

// "posteringer.csv" with each invoice posted against sales, and every third one paid into the
// bank a month later.
inline std::string debtor_journal_text(const std::vector<Invoice>& invoices) {
  std::ostringstream text;
  text << "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n";
  // The sequence numbers every line from 1. The payment count numbers the payment vouchers apart
  // from the invoice numbers.
  int sequence = 0;
  int payment = 0;
  // Writes one quoted, semicolon-separated line. The sequence is increased before it is written,
  // so the first line gets 1, and the time field is the same text on every line.
  const auto entry = [&](const std::string& voucher, const Simple_date& date, const char* what,
                         const std::string& account, const std::string& amount) {
    text << '"' << ++sequence << "\";\"2024-06-01T08:00:00Z|a|b\";\"" << voucher << "\";\"" << date.to_iso_text()
         << "\";\"" << what << "\";\"" << account << "\";\"" << amount << "\"\n";
  };
  for (const Invoice& invoice : invoices) {
    const std::string number = invoice.number.to_text();
    const std::string amount = invoice.total.to_signed_text();
    const std::string negated = (-invoice.total).to_signed_text();
    // Each invoice becomes two lines under its own number as the voucher: the total with the
    // invoice number in the account column, and the negated total on 1100. The two lines sum to
    // zero.
    entry(number, invoice.invoice_date, "Faktura", number, amount);
    entry(number, invoice.invoice_date, "Faktura", "1100", negated);
    // Invoices 3, 6, 9 and so on get payment vouchers 1, 2, 3 and so on, dated on the invoice's
    // due date, with the signs the reverse of the invoice lines.
    if (invoice.number.value() % 3 == 0) {
      const std::string voucher = std::to_string(++payment);
      entry(voucher, invoice.due_date, "Betaling", number, negated);
      entry(voucher, invoice.due_date, "Betaling", "5310", amount);
    }
  }
  return text.str();
}

// A data folder of the bench's own with the one book "Debitorer", removed when it goes.
class Debtor_book {
 public:
  Debtor_book() : folder_(std::filesystem::temp_directory_path() / ("talvero-debtor-bench-" + new_uuid_text())) {
    std::filesystem::create_directories(folder_);
    // user_files_ is optional so that it can be made once the folder exists, and reset in the
    // destructor before the folder is removed.
    user_files_.emplace(folder_);

    Customer_register customers;
    std::vector<std::string> uuids;
    for (int i = 0; i < customer_count; ++i) {
      Customer customer;
      customer.assign_new_uuid();
      customer.genvej = customer_name(i);
      customer.navn = customer_name(i) + " ApS";
      customer.email = "kunde" + std::to_string(i) + "@example.dk";
      customers.add_or_update(customer, false);
      // The uuids are kept by index, so that an invoice can pick its customer with a random index.
      uuids.push_back(customer.internal_uuid);
    }
    // The fixed seed gives the same customers, dates and amounts to the invoices on every run. The
    // braced list evaluates its draws left to right, so their order is fixed too.
    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> customer(0, customer_count - 1);
    std::uniform_int_distribution<int> day(0, 300);
    // The range is inclusive, so some invoice totals are negative.
    std::uniform_int_distribution<int> kroner(-500, 20'000);
    Invoice_list invoice_list;
    std::vector<Invoice> invoices;
    for (int number = 1; number <= invoice_count; ++number) {
      const Simple_date date = add_days(debtor_first_day, day(random));
      invoices.push_back(
          Invoice{uuids[customer(random)], Invoice_number(number), date, add_days(date, 30), Money(kroner(random))});
      invoice_list.add(invoices.back());
    }

    // The next invoice number, 50,001, follows the last generated one. This Book lives only until
    // the constructor ends, and the journal is written into its folder.
    Book book(&*user_files_, &backup_settings_, &temporary_settings_, "Debitorer", debtor_first_day, debtor_last_day,
              Chart_of_accounts(debtor_resources / "kontoplaner" / "Servicevirksomhed, enkeltmand.csv"),
              Vat_codes(debtor_resources / "momskoder.csv"), {}, customers, {}, invoice_list,
              Debtor_settings{true, Account_number(5220), Invoice_number(invoice_count + 1)}, {});
    // The journal text is parsed against the book's chart and year, then written as the book's
    // "posteringer.csv".
    std::istringstream text(debtor_journal_text(invoices));
    write_journal_file(book.folder() / "posteringer.csv",
                       Journal(text, book.chart_of_accounts(), debtor_first_day, debtor_last_day, 4));
  }

  // The order matters: the open book, which was given a pointer to the user files, goes first,
  // then the user files, then the folder.
  ~Debtor_book() {
    book_.reset();
    user_files_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The book as its files hold it, opened once.
  Book& book() {
    // The book is opened on the first call only; later calls return the same object.
    if (!book_)
      book_ = std::make_unique<Book>(&*user_files_, &backup_settings_, &temporary_settings_, std::string("Debitorer"));
    return *book_;
  }

  Talvero_user_files& user_files() { return *user_files_; }
  Temporary_settings& temporary_settings() { return temporary_settings_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::optional<Talvero_user_files> user_files_;
  Backup_settings backup_settings_;
  Temporary_settings temporary_settings_;
  std::unique_ptr<Book> book_;
};

}  // namespace valnor::bench
