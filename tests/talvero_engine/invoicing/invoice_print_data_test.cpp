/*
 * Checks Invoice_print_data, which merges company information and an invoice draft into the
 * key-value pairs a printed invoice fills in. The third constructor argument marks a preview. It
 * also checks bank_date_text and greeting_text, which read single values in print form. Building
 * the data from a draft without an invoice number ends the process.
 */
#include "talvero_engine/invoicing/invoice_print_data.h"

#include <gtest/gtest.h>

#include "talvero_engine/invoicing/invoice_test_support.h"

namespace valnor {
namespace {

using testing::hansen_draft;
using testing::Invoice_book;
using testing::nord_company;

TEST(invoice_print_data_test, an_invoice_fills_every_key_of_company_and_invoice) {
  Invoice_book fixture;
  Invoice_draft draft = hansen_draft(fixture.book, Invoice_number(117));
  draft.attention = "Jens";
  draft.reference = "Ordre 4";
  Company_information company = nord_company();
  // The company already holds a customer-name key. The expected keys below show that the draft's
  // value replaces it.
  company.set("kundenavn", "overskrives");
  const Invoice_print_data data(company, draft, false);
  // The due date lies 8 days after the invoice date, matching the company's "respit" of 8: 11
  // March + 8 = 19 March.
  const Key_values expected_invoice_keys = {
      {"fakturanummer", "117"},
      {"fakturadato-iso", "2024-03-11"},
      {"fakturadato-bankformat", "11032024"},
      {"fakturadato-tekst", "11. marts 2024"},
      {"forfaldsdato-iso", "2024-03-19"},
      {"forfaldsdato-bankformat", "19032024"},
      {"forfaldsdato-tekst", "19. marts 2024"},
      {"faktura", "Faktura"},
      {"kreditnota", ""},
      {"art", "Faktura"},
      {"kundenavn", "Hansen ApS"},
      {"kundeatt", "Jens"},
      {"kunderef", "Ordre 4"},
      {"kundeemail", ""},
      {"kundetlf", ""},
      {"kundeadr1", "Havnegade 4"},
      {"kundeadr2", "8000 Aarhus C"},
      {"kundeadr3", ""},
      {"kundeadr4", ""},
      {"kundecvr", ""},
      {"kladde", ""},
      {"fakturatotal", "2.325,00"},
      // 117, its Luhn check digit 2, to 15 digits.
      {"fik-betalingsid", "000000000001172"},
  };
  for (const auto& [key, value] : expected_invoice_keys) EXPECT_EQ(data.values.at(key), value) << key;
  EXPECT_EQ(data.values.at("firmanavn"), "Nord Rådgivning");
  EXPECT_EQ(data.values.at("respit"), "8");
  // The company does not set "brug-fik", so FIK payment is off and the key prints empty.
  EXPECT_FALSE(data.uses_fik);
  EXPECT_EQ(data.values.at("brug-fik"), "");
  EXPECT_EQ(greeting_text(data), "");
}

TEST(invoice_print_data_test, a_credit_note_preview_without_due_date) {
  Invoice_book fixture;
  Invoice_draft draft = hansen_draft(fixture.book);
  draft.is_credit_note = true;
  // A cleared due date leaves all three due-date forms empty, and recalculate refreshes the totals
  // after the credit-note switch.
  draft.due_date = Simple_date();
  draft.recalculate(fixture.book);
  Company_information company = nord_company();
  company.set("brug-fik", "ja");
  company.set("hilsen", "Med venlig hilsen\\nNord");
  // As a preview, "kladde" is filled. The credit-note total still prints unsigned as 2.325,00.
  const Invoice_print_data data(company, draft, true);
  EXPECT_EQ(data.values.at("faktura"), "");
  EXPECT_EQ(data.values.at("kreditnota"), "Kreditnota");
  EXPECT_EQ(data.values.at("art"), "Kreditnota");
  EXPECT_EQ(data.values.at("forfaldsdato-iso"), "");
  EXPECT_EQ(data.values.at("forfaldsdato-bankformat"), "");
  EXPECT_EQ(data.values.at("forfaldsdato-tekst"), "");
  EXPECT_EQ(data.values.at("kladde"), "KLADDE");
  EXPECT_EQ(data.values.at("fakturatotal"), "2.325,00");
  EXPECT_TRUE(data.uses_fik);
  EXPECT_TRUE(data.is_preview);
  // The greeting comes back exactly as stored, with the backslash-n left as written.
  EXPECT_EQ(greeting_text(data), "Med venlig hilsen\\nNord");
}

TEST(invoice_print_data_test, bank_dates_are_day_month_year_without_separators) {
  EXPECT_EQ(bank_date_text(Simple_date(2019, 6, 7)), "07062019");
  EXPECT_EQ(bank_date_text(Simple_date(2099, 12, 31)), "31122099");
  // An empty date gives an empty string rather than zeros.
  EXPECT_EQ(bank_date_text(Simple_date()), "");
}

// The print data cannot be made without a number: the header check stops that first.
TEST(invoice_print_data_test, a_draft_without_number_is_a_broken_contract) {
  Invoice_book fixture;
  Invoice_draft draft = hansen_draft(fixture.book);
  draft.invoice_number = Invoice_number();
  // The number is checked by an assertion that exits with code 1 and prints the failed condition,
  // which the regex matches with escaped parentheses.
  EXPECT_EXIT(Invoice_print_data(nord_company(), draft, false), ::testing::ExitedWithCode(1),
              "invoice_number.is_valid\\(\\)");
}

}  // namespace
}  // namespace valnor
