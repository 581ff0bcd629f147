/*
 * Tests Account_or_invoice_number, which holds either an account number or an invoice number
 * depending on the text it is built from. It also tests the strict
 * parse_account_or_invoice_number. The cases check the kind, validity and number after
 * construction, the message of a refused strict parse, and comparison with Invoice_number. They
 * also check ordering and how the value is written to streams, to_string and Message_builder.
 */
#include "core/account_or_invoice_number.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/message_builder.h"
#include "support/expect_error.h"

namespace valnor {
namespace {

using testing::expect_runtime_error;

TEST(account_or_invoice_number_test, text_chooses_the_kind_by_its_first_two_bytes) {
  struct Case {
    std::string text;
    bool invoice;
    bool valid;
    std::int64_t number;
  };
  // A leading 'F' or 'f' makes the value an invoice; any other text makes it an account. In every
  // case below, an invalid value still keeps its kind but holds 0, and the accessor for the other
  // kind gives 0.
  const Case cases[] = {
      {"12345", false, true, 12345},     // account number
      {"F12345", true, true, 12345},     // invoice number
      {"123456", false, false, 0},       // account kind, beyond the chart's range
      {"F123456789", true, false, 0},    // invoice kind, beyond its range
      {"Bank", false, false, 0},         // names are not looked up here
      {"f1x", true, true, 1},            // rest after the digits ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Account_or_invoice_number value(c.text);
    EXPECT_EQ(value.is_invoice(), c.invoice);
    EXPECT_EQ(value.is_account(), !c.invoice);
    EXPECT_EQ(value.is_valid(), c.valid);
    EXPECT_EQ(value.number(), c.number);
    EXPECT_EQ(value.account_number().value(), c.invoice ? 0 : c.number);
    EXPECT_EQ(value.invoice_number().value(), c.invoice ? c.number : 0);
  }
}

TEST(account_or_invoice_number_test, strict_parse_refuses_what_gives_no_number) {
  EXPECT_EQ(parse_account_or_invoice_number("F12345").invoice_number().value(), 12345);
  EXPECT_EQ(parse_account_or_invoice_number("1000").account_number().value(), 1000);

  // Each text fails for a different reason: too long for an account, empty, invoice number 0, or a
  // name. All four give the same message quoting the text.
  for (const std::string text : {"123456", "", "F0", "konto"}) {
    SCOPED_TRACE(text);
    expect_runtime_error([&] { parse_account_or_invoice_number(text); },
                         "\"" + text + "\" er ikke et gyldigt konto- eller fakturanummer");
  }
}

TEST(account_or_invoice_number_test, compares_with_the_invoice_under_test) {
  const Account_or_invoice_number invoice("F17");
  EXPECT_TRUE(invoice == Invoice_number(17));
  EXPECT_FALSE(invoice != Invoice_number(17));
  EXPECT_TRUE(invoice != Invoice_number(18));
  // An account with the same number is not that invoice.
  EXPECT_TRUE(Account_or_invoice_number("17") != Invoice_number(17));
  // A value built from an Account_number is an account, so it does not equal invoice 17 even
  // though the number matches.
  EXPECT_FALSE(Account_or_invoice_number(Account_number(17)) == Invoice_number(17));
}

TEST(account_or_invoice_number_test, account_numbers_sort_before_invoice_numbers) {
  using A = Account_or_invoice_number;
  // Any account, even an unset one, sorts before any invoice; between invoices the number decides.
  // An unset value also equals one built from empty text.
  EXPECT_TRUE(A("99999") < A("F1"));
  EXPECT_TRUE(A() < A("F1"));
  EXPECT_FALSE(A("F1") < A("1"));
  EXPECT_TRUE(A("F117") < A("F118"));
  EXPECT_TRUE(A() == A(""));
  EXPECT_FALSE(A("5") == A("F5"));
}

TEST(account_or_invoice_number_test, inserts_its_text) {
  std::ostringstream stream;
  // "f9" is written back with a capital F. An unset value and "0", which is out of range, both
  // write nothing.
  stream << Account_or_invoice_number("f9") << '|' << Account_or_invoice_number("1000") << '|'
         << Account_or_invoice_number("0");
  EXPECT_EQ(stream.str(), "F9|1000|");
  EXPECT_EQ(to_string(Account_or_invoice_number("F3")), "F3");
  EXPECT_EQ((Message_builder() << "konto " << Account_or_invoice_number(Account_number(55))).str(), "konto 55");
}

}  // namespace
}  // namespace valnor
