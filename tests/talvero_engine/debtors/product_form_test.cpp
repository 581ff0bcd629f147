/*
 * Tests check_product_form. It takes a product form's six text fields, finds the account by number
 * or shortcut, and checks the VAT code against the book's codes. It returns the form as it should
 * be shown, whether it may be saved, one flag per invalid field and the account's name. The tests
 * also cover product_account_question, which asks before saving to an account that isn't income,
 * and saved_product. saved_product turns a checked form into a Product, keeping the uuid and
 * unshown fields of an existing one, or giving a new one a 36-character uuid.
 */
#include "talvero_engine/debtors/product_form.h"

#include "talvero_engine/book_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::standard_chart;
using testing::standard_vat_codes;

// The standard chart (1100 income with S25, 1210 expense with KFULD, 1190 a sum, 1010 a
// heading, 5310 the bank, 5610 equity) and two more income accounts: one with a shortcut, one
// whose VAT code the book does not define.
Chart_of_accounts chart() {
  // 1140 can be found by its shortcut "varer". 1150 carries "XYZ", which standard_vat_codes does
  // not define.
  Chart_of_accounts result = standard_chart();
  result.add_account(Account_description(Account_number(1140), "Salg af varer", Account_type::income, "varer", "S25",
                                         Account_number(), false, Erst_account_number()));
  result.add_account(Account_description(Account_number(1150), "Salg, diverse", Account_type::income, "", "XYZ",
                                         Account_number(), false, Erst_account_number()));
  return result;
}

TEST(product_form_test, the_account_decides_whether_the_product_may_be_saved_and_its_vat_code) {
  const Chart_of_accounts accounts = chart();
  const Vat_codes vat_codes = standard_vat_codes();
  struct Case {
    const char* what;
    Product_form typed;
    bool ok;
    Product_form shown;
    std::string flags;  // p, a, v: the price, account and VAT code fields in the error colour
    std::string account_name;
  };
  const std::string salg = "Salg af ydelser, Danmark";
  // Worked cases: the price "1234,5" is shown as "1.234,50", and an empty VAT code takes the
  // account's. " s25 " is trimmed and upper-cased to match S25. The defined but different SFRI is
  // refused, while the undefined "XX" simply gives way to S25. A sum or heading account is
  // refused. No account, or an unknown one, clears the VAT code. A missing shortcut or text stops
  // saving without flagging any field.
  const Case cases[] = {
      {"the VAT code filled in from the account", {"v1", "Rådgivning", "1234,5", "time", "1100", ""}, true,
       {"v1", "Rådgivning", "1.234,50", "time", "1100", "S25"}, "", salg},
      {"\"-\" is always accepted", {"v1", "Gebyr", "", "", "1100", "-"}, true,
       {"v1", "Gebyr", "", "", "1100", "-"}, "", salg},
      {"the account's own code, typed loosely", {"v1", "T", "", "", "1100", " s25 "}, true,
       {"v1", "T", "", "", "1100", "S25"}, "", salg},
      {"another defined code", {"v1", "T", "", "", "1100", "SFRI"}, false,
       {"v1", "T", "", "", "1100", "SFRI"}, "v", salg},
      {"an undefined code gives way to the account's", {"v1", "T", "", "", "1100", "XX"}, true,
       {"v1", "T", "", "", "1100", "S25"}, "", salg},
      {"an account by its shortcut", {"v1", "T", "-5", "", "varer", ""}, true,
       {"v1", "T", "-5,00", "", "1140", "S25"}, "", "Salg af varer"},
      {"an expense account", {"v1", "T", "", "", "1210", ""}, true,
       {"v1", "T", "", "", "1210", "KFULD"}, "", "Materialer og varekøb"},
      {"a sum account", {"v1", "T", "", "", "1190", "S25"}, false,
       {"v1", "T", "", "", "1190", "S25"}, "a", ""},
      {"a heading", {"v1", "T", "", "", "1010", ""}, false,
       {"v1", "T", "", "", "1010", ""}, "a", ""},
      {"no account clears the VAT code", {"v1", "T", "", "", "", "S25"}, false,
       {"v1", "T", "", "", "", ""}, "", ""},
      {"an unknown account", {"v1", "T", "", "", "salg", "S25"}, false,
       {"v1", "T", "", "", "salg", ""}, "a", ""},
      {"a price that is no amount", {"v1", "T", "tolv", "", "1100", ""}, false,
       {"v1", "T", "tolv", "", "1100", "S25"}, "p", salg},
      {"a price beyond what a book stores", {"v1", "T", "100000000000000", "", "1100", ""}, false,
       {"v1", "T", "100000000000000", "", "1100", "S25"}, "p", salg},
      {"no shortcut", {"", "T", "", "", "1100", ""}, false,
       {"", "T", "", "", "1100", "S25"}, "", salg},
      {"no text", {"v1", "", "", "", "1100", ""}, false,
       {"v1", "", "", "", "1100", "S25"}, "", salg},
      // The account's own code is no code of the book: an invoice line could not use it.
      {"an account whose VAT code is undefined", {"v1", "T", "", "", "1150", ""}, false,
       {"v1", "T", "", "", "1150", "XYZ"}, "v", "Salg, diverse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Product_form_check check = check_product_form(accounts, vat_codes, c.typed);
    EXPECT_EQ(check.ok, c.ok);
    EXPECT_EQ(check.form, c.shown);
    // Builds the flags in the fixed order p, a, v, so the expected strings compare exactly.
    EXPECT_EQ(std::string(check.price_invalid ? "p" : "") + (check.account_invalid ? "a" : "") +
                  (check.vat_code_invalid ? "v" : ""),
              c.flags);
    // Accounts that can't be used, and no account at all, give no name.
    EXPECT_EQ(check.account_name, c.account_name);
  }
}

TEST(product_form_test, an_account_other_than_income_asks_before_saving) {
  const Chart_of_accounts accounts = chart();
  const Vat_codes vat_codes = standard_vat_codes();
  // The VAT code "-" is always accepted, so only the account decides whether a question comes. An
  // income account such as 1100 gives none.
  const auto question = [&](const char* account) {
    return product_account_question(accounts,
                                    check_product_form(accounts, vat_codes, {"v1", "Vare", "", "", account, "-"}));
  };
  EXPECT_EQ(question("1100"), std::nullopt);
  ASSERT_TRUE(question("1210"));
  EXPECT_EQ(question("1210")->text,
            "Du har angivet, at indtægter ved salg af varen\nskal posteres på konto 1210, \"Materialer og "
            "varekøb\".\nDenne konto anvendes normalt til udgifter");
  // The bank (5310) and equity (5610) accounts both get the status-account ending.
  for (const char* status_account : {"5310", "5610"}) {
    SCOPED_TRACE(status_account);
    ASSERT_TRUE(question(status_account));
    EXPECT_TRUE(question(status_account)->text.ends_with("\".\nDenne konto er en statuskonto"));
  }
  EXPECT_EQ(Product_account_question::yes, "&Ja, det er meningen");
  EXPECT_EQ(Product_account_question::no, "Nej hov, det er en fejl (Esc)");
}

TEST(product_form_test, the_saved_product_keeps_its_identity_and_what_has_no_field) {
  const Chart_of_accounts accounts = chart();
  const Vat_codes vat_codes = standard_vat_codes();
  Product original;
  original.uuid = "p-1";
  original.genvej = "v1";
  original.tekst = "Rådgivning";
  original.enhedspris = Money(750);
  original.enhed = "time";
  original.konto = Account_number(1100);
  original.momskode = "S25";
  original.mere2 = "m2";

  // The form shows the price 750 as "750,00" and the account as its number text.
  EXPECT_EQ(product_form(original), (Product_form{"v1", "Rådgivning", "750,00", "time", "1100", "S25"}));
  // Checking and saving the product's own form gives back an equal product, which keeps the uuid
  // and mere2, a field the form doesn't show.
  const Product unchanged = saved_product(original, check_product_form(accounts, vat_codes, product_form(original)));
  EXPECT_EQ(unchanged, original);
  EXPECT_EQ(unchanged.uuid, "p-1");
  EXPECT_EQ(unchanged.mere2, "m2");

  const Product added =
      saved_product(Product(), check_product_form(accounts, vat_codes, {"v2", "Kørsel", "", "", "varer", ""}));
  EXPECT_EQ(added.uuid.size(), 36u);
  EXPECT_FALSE(added.enhedspris.is_valid());
  EXPECT_EQ(added.konto, Account_number(1140));
  EXPECT_EQ(added.momskode, "S25");
}

}  // namespace
}  // namespace valnor
