#pragma once
// A book with debtor accounting whose customers, invoices and postings on invoices a test
// chooses.

#include "talvero_engine/book_test_support.h"

#include <string>
#include <vector>

namespace valnor::testing {

inline Customer make_customer(std::string uuid, std::string genvej, std::string navn) {
  Customer customer;
  customer.internal_uuid = std::move(uuid);
  customer.genvej = std::move(genvej);
  customer.navn = std::move(navn);
  return customer;
}

inline Invoice make_invoice(std::string customer_uuid, int number, Simple_date due, Money total) {
  return Invoice{std::move(customer_uuid), Invoice_number(number), period_start, due, total};
}

// One posting on an invoice, balanced by the opposite amount on another account.
struct Invoice_posting {
  std::string voucher;  // "F3" for the invoice itself, a number for a payment
  std::string date;
  std::string text;
  std::string invoice;  // "F3"
  std::string amount;   // as stored, positive for a debit
  std::string contra = "1100";
};

// "posteringer.csv" with the book's creation comment and two entries per posting, in order.
inline std::string journal_file(const std::vector<Invoice_posting>& postings) {
  std::string file =
      "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n"
      "\"1\";\"2024-01-01T08:00:00Z|a|b\";;\"2024-01-01\";\"Regnskab oprettet\";;\n";
  int sequence = 1;
  const auto line = [&](const Invoice_posting& posting, const std::string& account, const std::string& amount) {
    file += "\"" + std::to_string(++sequence) + "\";\"" + posting.date + "T08:00:00Z|a|b\";\"" + posting.voucher +
            "\";\"" + posting.date + "\";\"" + posting.text + "\";\"" + account + "\";\"" + amount + "\"\n";
  };
  for (const Invoice_posting& posting : postings) {
    line(posting, posting.invoice, posting.amount);
    line(posting, posting.contra, posting.amount.starts_with('-') ? posting.amount.substr(1) : "-" + posting.amount);
  }
  return file;
}

// A book named "A" with debtor accounting on (control account 5220), opened after its journal
// was given the postings.
inline Book debtor_book(Book_environment& environment, const std::vector<Customer>& customers,
                        const std::vector<Invoice>& invoices, const std::vector<Invoice_posting>& postings = {}) {
  Book_content content;
  content.debtor_settings = {true, Account_number(5220), Invoice_number(100)};
  for (const Customer& customer : customers) content.customers.add_or_update(customer, false);
  for (const Invoice& invoice : invoices) content.invoices.add(invoice);
  environment.new_book("A", content);
  if (!postings.empty()) rewrite_book_file(environment.folder() / "posteringer.csv", journal_file(postings));
  return environment.open("A");
}

}  // namespace valnor::testing
