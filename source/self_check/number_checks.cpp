/*
 * Checks the number types read from text: account, transaction and invoice numbers, and two
 * combined types that hold either an account or an invoice number, or either a transaction or an
 * invoice number. post_test_numbers runs four groups in order, reporting each case through
 * check_equal. The expected results fix the ranges: accounts 1 to 99999, transactions 1 to
 * 99999999, and invoices 1 to 9999999 with an optional F or f. The combined types tell an invoice
 * by its letter and otherwise read the other kind. A default-built combined value is unset and
 * counts as the account or transaction kind.
 */
#include "self_check/suites.h"

#include <cstdint>
#include <string>

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/invoice_number.h"
#include "core/transaction_or_invoice_number.h"
#include "self_check/self_check.h"

namespace valnor {

namespace {

// The bounds of each range from text: the first and last valid number, and one past each end.
void check_bounded_numbers() {
  check_equal(Account_number(std::string("-1")).is_valid(), false, "an0");
  check_equal(Account_number(std::string("1")).is_valid(), true, "an1");
  check_equal(Account_number(std::string("99999")).is_valid(), true, "an2");
  check_equal(Account_number(std::string("0")).is_valid(), false, "an3");
  check_equal(Account_number(std::string("100000")).is_valid(), false, "an4");
  // Transaction numbers reach eight digits, against five for accounts.
  check_equal(Transaction_number(std::string("-1")).is_valid(), false, "tn0");
  check_equal(Transaction_number(std::string("1")).is_valid(), true, "tn1");
  check_equal(Transaction_number(std::string("99999999")).is_valid(), true, "tn2");
  check_equal(Transaction_number(std::string("0")).is_valid(), false, "tn3");
  check_equal(Transaction_number(std::string("100000000")).is_valid(), false, "tn4");
}

// An invoice number is read with or without its letter, in either case.
void check_invoice_numbers() {
  // Each case builds a fresh number from the text and keeps only whether it is valid.
  const auto valid = [](const char* text) { return Invoice_number(std::string(text)).is_valid(); };
  check_equal(valid("-1"), false, "in0");
  check_equal(valid("1"), true, "in1");
  check_equal(valid("9999999"), true, "in2");
  check_equal(valid("0"), false, "in3");
  check_equal(valid("10000000"), false, "in4");
  check_equal(valid("F1"), true, "in5");
  // A minus after the letter is refused, just as one without it.
  check_equal(valid("F-1"), false, "in5a");
  check_equal(valid("F9999999"), true, "in6");
  check_equal(valid("F0"), false, "in7");
  check_equal(valid("F10000000"), false, "in8");
  // The letter alone, in either case, carries no number and is not valid.
  check_equal(valid("F"), false, "in9");
  check_equal(valid("f1"), true, "in10");
  check_equal(valid("f9999999"), true, "in11");
  check_equal(valid("f0"), false, "in12");
  check_equal(valid("f10000000"), false, "in13");
  check_equal(valid("f"), false, "in14");

  // value() gives the bare number without the letter, so 117 + 1 builds the invoice expected to
  // equal the one read from F118.
  const Invoice_number first(std::string("F117"));
  const Invoice_number second(std::string("F118"));
  check_equal(Invoice_number(first.value() + 1), second, "in15");
}

void check_account_or_invoice_numbers() {
  const std::string account_text = "12345";
  const std::string invoice_text = "F12345";
  const Account_or_invoice_number none;
  // account and invoice are built from temporary copies, while ai1a and ai6a pass the named
  // strings, so both ways of handing over text are covered.
  const Account_or_invoice_number account{std::string(account_text)};
  const Account_or_invoice_number invoice{std::string(invoice_text)};
  const Account_or_invoice_number letter_only{std::string("F")};

  check_equal(none.is_valid(), false, "ai0");
  check_equal(account.is_valid(), true, "ai1");
  check_equal(Account_or_invoice_number(account_text).is_valid(), true, "ai1a");
  check_equal(account.is_account(), true, "ai2");
  check_equal(account.is_invoice(), false, "ai3");
  // number() gives the bare number whatever the kind, so 12345 fits both an account and an invoice
  // number.
  check_equal(Account_number(account.number()).is_valid(), true, "ai4");
  check_equal(account.number(), 12345, "ai5");
  check_equal(invoice.is_valid(), true, "ai6");
  check_equal(Account_or_invoice_number(invoice_text).is_valid(), true, "ai6a");
  check_equal(invoice.is_account(), false, "ai7");
  check_equal(invoice.is_invoice(), true, "ai8");
  check_equal(Invoice_number(account.number()).is_valid(), true, "ai9");
  check_equal(invoice.number(), 12345, "ai10");
  check_equal(account.to_text(), "12345", "ai11");
  // An invoice is written back with its letter.
  check_equal(Account_or_invoice_number(std::string("F1234567")).to_text(), "F1234567", "ai12");
  check_equal(none.is_valid(), false, "ai13");
  // The default-built value counts as an account yet is not valid, and its number fits neither
  // range.
  check_equal(none.is_account(), true, "ai14");
  check_equal(Account_number(none.number()).is_valid(), false, "ai15");
  check_equal(Invoice_number(none.number()).is_valid(), false, "ai16");
  // "F" without a digit is read as an account number, which is unset.
  check_equal(letter_only.is_valid(), false, "ai17");
  check_equal(letter_only.invoice_number().is_valid(), false, "ai18");
  check_equal(letter_only.invoice_number().to_text(), "", "ai19");
  // Six digits without a letter exceed the account range and are refused rather than taken as an
  // invoice.
  check_equal(Account_or_invoice_number(std::string("123456")).is_valid(), false, "ai20");
  // An invoice out of range stays an invoice, unset, and never turns into an account number.
  check_equal(Account_or_invoice_number(std::string("F123456789")).is_valid(), false, "ai21");
}

// Mirrors the account checks with transaction numbers. The last four cases probe the eight-digit
// transaction range next to the seven-digit invoice range.
void check_transaction_or_invoice_numbers() {
  const std::string transaction_text = "12345";
  const std::string invoice_text = "F12345";
  const Transaction_or_invoice_number none;
  const Transaction_or_invoice_number transaction{std::string(transaction_text)};
  const Transaction_or_invoice_number invoice{std::string(invoice_text)};
  const Transaction_or_invoice_number letter_only{std::string("F")};
  const auto valid = [](const std::string& text) { return Transaction_or_invoice_number(text).is_valid(); };

  check_equal(none.is_valid(), false, "ti1");
  check_equal(transaction.is_valid(), true, "ti1");
  check_equal(Transaction_or_invoice_number(transaction_text).is_valid(), true, "ti1a");
  check_equal(transaction.is_transaction(), true, "ti2");
  check_equal(transaction.is_invoice(), false, "ti3");
  check_equal(Account_number(transaction.number()).is_valid(), true, "ti4");
  check_equal(transaction.number(), 12345, "ti5");
  check_equal(invoice.is_valid(), true, "ti6");
  check_equal(Transaction_or_invoice_number(invoice_text).is_valid(), true, "ti6a");
  check_equal(invoice.is_transaction(), false, "ti7");
  check_equal(invoice.is_invoice(), true, "ti8");
  check_equal(Invoice_number(transaction.number()).is_valid(), true, "ti9");
  check_equal(invoice.number(), 12345, "ti10");
  check_equal(transaction.to_text(), "12345", "ti11");
  // The letter is written upper-case whatever was typed.
  const std::string lower_case_invoice = "f1234567";
  check_equal(Transaction_or_invoice_number(lower_case_invoice).to_text(), "F1234567", "ti12");
  check_equal(none.is_valid(), false, "ti13");
  check_equal(none.is_transaction(), true, "ti14");
  check_equal(Account_number(none.number()).is_valid(), false, "ti15");
  check_equal(Invoice_number(none.number()).is_valid(), false, "ti16");
  check_equal(letter_only.is_valid(), false, "ti17");
  check_equal(letter_only.invoice_number().is_valid(), false, "ti18");
  check_equal(letter_only.invoice_number().to_text(), "", "ti19");
  // 99999999 is the largest transaction number and F9999999 the largest invoice number; one more
  // digit makes each invalid.
  check_equal(valid("99999999"), true, "ti20");
  check_equal(valid("F9999999"), true, "ti21");
  check_equal(valid("100000000"), false, "ti20");
  check_equal(valid("F12345678"), false, "ti21");
}

}  // namespace

// The four groups share no state; each builds its own values.
void post_test_numbers() {
  check_bounded_numbers();
  check_invoice_numbers();
  check_account_or_invoice_numbers();
  check_transaction_or_invoice_numbers();
}

}  // namespace valnor
