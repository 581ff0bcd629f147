/*
 * Tests how Transaction_or_invoice_number reads a voucher reference from text into either a
 * transaction kind or an invoice kind. It also tests that the value hands out only the number of
 * its own kind, orders every transaction number before every invoice number, and writes the same
 * canonical text through to_text, to_string, an ostream and Message_builder. Each table row is
 * built from text and then checked against every accessor.
 */
#include "core/transaction_or_invoice_number.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

#include "core/message_builder.h"

namespace valnor {
namespace {

TEST(transaction_or_invoice_number_test, text_chooses_the_kind_by_its_first_two_bytes) {
  // Expected state after construction: the kind, whether the number is valid, the number (0
  // whenever invalid) and the canonical text (empty whenever invalid).
  struct Case {
    std::string text;
    bool invoice;
    bool valid;
    std::int64_t number;
    std::string to_text;
  };
  // Going by the rows, only an F or f directly followed by a digit gives the invoice kind; "F-1"
  // and " F1" are read as transaction text and fail for want of digits.
  const Case cases[] = {
      {"17", false, true, 17, "17"},                   // transaction number
      {"F17", true, true, 17, "F17"},                  // invoice number
      {"f17", true, true, 17, "F17"},                  // lower-case letter
      {"99999999", false, true, 99999999, "99999999"}, // largest voucher number
      {"100000000", false, false, 0, ""},              // beyond it
      {"F10000000", true, false, 0, ""},               // invoice number beyond its range
      {"", false, false, 0, ""},                       // empty field
      {"abc", false, false, 0, ""},                    // no number
      {"F-1", false, false, 0, ""},                    // no digit after the letter
      {" F1", false, false, 0, ""},                    // not trimmed: a transaction text without digits
      {" 17", false, true, 17, "17"},                  // leading blank read as the C library does
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Transaction_or_invoice_number value(c.text);
    EXPECT_EQ(value.is_invoice(), c.invoice);
    // Checked for every row: is_transaction is always the opposite of is_invoice, even when the
    // value is invalid.
    EXPECT_EQ(value.is_transaction(), !c.invoice);
    EXPECT_EQ(value.is_valid(), c.valid);
    EXPECT_EQ(value.number(), c.number);
    EXPECT_EQ(value.to_text(), c.to_text);
    EXPECT_EQ(to_string(value), c.to_text);
  }
}

TEST(transaction_or_invoice_number_test, only_the_chosen_number_is_handed_out) {
  // Built from a typed number, the value keeps that kind; asking for the other kind gives an
  // invalid number instead of reusing 5.
  const Transaction_or_invoice_number voucher(Transaction_number(5));
  EXPECT_EQ(voucher.transaction_number().value(), 5);
  EXPECT_FALSE(voucher.invoice_number().is_valid());

  const Transaction_or_invoice_number invoice(Invoice_number(5));
  EXPECT_TRUE(invoice.is_invoice());
  EXPECT_EQ(invoice.invoice_number().value(), 5);
  EXPECT_FALSE(invoice.transaction_number().is_valid());

  // A default value is an unset transaction number, the same state that invalid transaction text
  // gives.
  const Transaction_or_invoice_number empty;
  EXPECT_TRUE(empty.is_transaction());
  EXPECT_FALSE(empty.is_valid());
}

TEST(transaction_or_invoice_number_test, transaction_numbers_sort_before_invoice_numbers) {
  using T = Transaction_or_invoice_number;
  // Kind is compared before value, so the largest transaction number 99999999 still sorts below
  // the invoice number F1.
  EXPECT_TRUE(T("99999999") < T("F1"));
  EXPECT_TRUE(T() < T("F1"));  // even an unset transaction number
  EXPECT_FALSE(T("F1") < T("99999999"));
  EXPECT_TRUE(T("F117") < T("F118"));
  // Compared as text "10" would come before "2"; here 2 < 10 holds because numbers are compared.
  EXPECT_TRUE(T("2") < T("10"));  // by value, not by text
  EXPECT_TRUE(T("F1") > T("99999999"));
  EXPECT_FALSE(T("12") > T("12"));
  EXPECT_FALSE(T("2") > T("10"));

  // Unset values of the same kind are equal whatever text they came from.
  EXPECT_TRUE(T() == T("abc"));                  // two unset values
  EXPECT_TRUE(T("F0") == T(Invoice_number()));   // unset invoice numbers of invoice kind
  EXPECT_FALSE(T("F0") == T());                  // kinds differ
  EXPECT_FALSE(T("17") == T("F17"));

  // std::map orders its keys with operator<, so iteration gives 3, 7, F2 whatever order the pairs
  // were listed in.
  std::map<T, int> vouchers{{T("F2"), 3}, {T("7"), 2}, {T("3"), 1}};
  std::string order;
  for (const auto& [number, position] : vouchers)
    order += number.to_text() + ' ';
  EXPECT_EQ(order, "3 7 F2 ");
}

TEST(transaction_or_invoice_number_test, inserts_its_text) {
  std::ostringstream stream;
  // The lower-case f comes out as F, as the canonical text does.
  stream << Transaction_or_invoice_number("f9") << '|' << Transaction_or_invoice_number("12");
  EXPECT_EQ(stream.str(), "F9|12");
  // An invalid value inserts nothing, so only the prefix remains.
  EXPECT_EQ((Message_builder() << "bilag " << Transaction_or_invoice_number("")).str(), "bilag ");
}

}  // namespace
}  // namespace valnor
