/*
 * Checks Account_description, one account of a chart, and the functions that parse account numbers
 * and read and write an account as a CSV row. Fields carries the eight values with defaults equal
 * to a default account. make turns them into an Account_description and expect_fields compares
 * every getter, so each case lists only the fields it sets. The refusal tables show that the
 * constructor and the row reader each test their rules in a fixed order and report the first one
 * broken. The reader also cleans what a file may hold, dropping values that do not apply and
 * accepting older type codes, and the writer's rows read back as the same account.
 */
#include "talvero_engine/records/account_description.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "talvero_engine/account_test_support.h"
#include "support/expect_error.h"

namespace valnor {
namespace {

using testing::expect_runtime_error;

// An account's eight fields, any tail of them left at the default account's values.
struct Fields {
  // The defaults are what a default Account_description reports, as the first test checks, so
  // Fields{} stands for that account and any tail of arguments may be left out.
  Fields(int number = 0, std::string name = "", Account_type type = Account_type::text, std::string shortcut = "",
         std::string vat_code = "", int sum_from = 0, bool show_balance = false, int erst_number = 0)
      : number(number),
        name(std::move(name)),
        type(type),
        shortcut(std::move(shortcut)),
        vat_code(std::move(vat_code)),
        sum_from(sum_from),
        show_balance(show_balance),
        erst_number(erst_number) {}

  int number;
  std::string name;
  Account_type type;
  std::string shortcut;
  std::string vat_code;
  int sum_from;
  bool show_balance;
  int erst_number;
};

// Turns the plain ints into Account_number and Erst_account_number. 0 gives a number whose value()
// is 0, which is how the cases mark a field as absent.
Account_description make(const Fields& f) {
  return Account_description(Account_number(f.number), f.name, f.type, f.shortcut, f.vat_code,
                             Account_number(f.sum_from), f.show_balance, Erst_account_number(f.erst_number));
}

// Numbers compare by value(), so an absent sum-from or ERST number matches 0 in Fields.
void expect_fields(const Account_description& account, const Fields& f) {
  EXPECT_EQ(account.number().value(), f.number);
  EXPECT_EQ(account.name(), f.name);
  EXPECT_EQ(account.type(), f.type);
  EXPECT_EQ(account.shortcut(), f.shortcut);
  EXPECT_EQ(account.vat_code(), f.vat_code);
  EXPECT_EQ(account.sum_from().value(), f.sum_from);
  EXPECT_EQ(account.show_balance(), f.show_balance);
  EXPECT_EQ(account.erst_account_number().value(), f.erst_number);
}

TEST(account_description_test, default_account_is_an_invalid_heading) {
  const Account_description account;
  EXPECT_FALSE(account.is_valid());
  expect_fields(account, Fields{});
}

TEST(account_description_test, constructor_refuses_the_first_rule_broken) {
  // The name is 257 characters, one more than the 256 the message names as the limit.
  const std::string long_name(257, 'x');
  struct Case {
    const char* label;
    Fields fields;
    const char* message;
  };
  // Pairs such as "no number before no name" break two rules at once, so the expected message
  // fixes the order: number, then name, then shortcut. A sum account's sum-from must lie strictly
  // below its own number, so account 1000 is refused with sum-from 1000 as well as with 2000.
  const Case cases[] = {
      {"no number", {0, "Bank", Account_type::asset}, "Ugyldigt kontonummer"},
      {"no number before no name", {0, "", Account_type::asset}, "Ugyldigt kontonummer"},
      {"no name", {1000, "", Account_type::asset}, "Kontonavn mangler"},
      {"no name before shortcut on a heading", {1000, "", Account_type::text, "g"}, "Kontonavn mangler"},
      {"shortcut on a heading", {1000, "Overskrift", Account_type::text, "g"},
       "Genvej kan ikke angives for Tekst konti"},
      {"sum-from equal to own number", {1000, "Sum", Account_type::income_sum, "", "", 1000},
       "Sum-fra er ikke lavere end kontonummeret for Sumkontoen"},
      {"sum-from above own number", {1000, "Sum", Account_type::sum_check, "", "", 2000},
       "Sum-fra er ikke lavere end kontonummeret for Sumkontoen"},
      {"sum-from on a regular account", {1000, "Salg", Account_type::income, "", "", 10},
       "Sum-fra kan kun angives for sumkonti"},
      {"sum-from on a heading", {1000, "Overskrift", Account_type::text, "", "", 10},
       "Sum-fra kan kun angives for sumkonti"},
      {"sum account without sum-from", {1000, "Sum", Account_type::asset_sum}, "Sumkonto mangler sum-fra kontonummer"},
      // Texts that the book file would give back changed are refused instead of altered.
      {"name with a blank at the end", {1000, "Bank ", Account_type::asset},
       "Kontonavn kan ikke gemmes i kontoplanen: teksten begynder eller slutter med mellemrum"},
      {"name with a TAB", {1000, "Bank\tkonto", Account_type::asset},
       "Kontonavn kan ikke gemmes i kontoplanen: teksten indeholder et kontroltegn (fx tabulator eller linjeskift)"},
      {"name longer than a field", {1000, long_name, Account_type::asset},
       "Kontonavn kan ikke gemmes i kontoplanen: teksten er længere end 256 tegn"},
      {"name that is not UTF-8", {1000, "Bank\xff", Account_type::asset},
       "Kontonavn kan ikke gemmes i kontoplanen: teksten er ikke gyldig UTF-8"},
      {"shortcut with a blank in front", {1000, "Bank", Account_type::asset, " b"},
       "Genvej kan ikke gemmes i kontoplanen: teksten begynder eller slutter med mellemrum"},
      {"VAT code with a line end", {1000, "Salg", Account_type::income, "", "S25\n"},
       "Momskode kan ikke gemmes i kontoplanen: teksten indeholder et kontroltegn (fx tabulator eller linjeskift)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expect_runtime_error([&] { make(c.fields); }, c.message);
  }
}

TEST(account_description_test, constructor_keeps_the_fields_and_the_balance_flag_only_on_regular_accounts) {
  struct Case {
    Fields given;
    Fields kept;
  };
  // Every field survives, except the show-balance flag: given as true on an income_sum or text
  // account, it comes back false.
  const Case cases[] = {
      // Every field of a regular account is kept; quotes and separators are ordinary text.
      {{5310, "Bank \"Nord\"; ø", Account_type::asset, "b", "", 0, true, 6480},
       {5310, "Bank \"Nord\"; ø", Account_type::asset, "b", "", 0, true, 6480}},
      {{1100, "Salg", Account_type::income, "salg", "S25", 0, true, 1010},
       {1100, "Salg", Account_type::income, "salg", "S25", 0, true, 1010}},
      // The daybook shows balances of accounts that take postings only.
      {{1190, "Omsætning i alt", Account_type::income_sum, "", "", 1000, true},
       {1190, "Omsætning i alt", Account_type::income_sum, "", "", 1000, false}},
      {{1000, "RESULTAT", Account_type::text, "", "", 0, true}, {1000, "RESULTAT", Account_type::text}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.name);
    expect_fields(make(c.given), c.kept);
  }
}

TEST(account_description_test, kind_predicates_of_each_type) {
  struct Case {
    Account_type type;
    bool sum, posting, operating, status, debit_side;
  };
  // Sum is true for the four sums and sum_check, posting for the four regular types, operating for
  // income and expense, and status for asset and liability. The debit side holds for expense,
  // asset, their sums and sum_check.
  const Case cases[] = {
      {Account_type::income, false, true, true, false, false},
      {Account_type::expense, false, true, true, false, true},
      {Account_type::asset, false, true, false, true, true},
      {Account_type::liability, false, true, false, true, false},
      {Account_type::income_sum, true, false, false, false, false},
      {Account_type::expense_sum, true, false, false, false, true},
      {Account_type::asset_sum, true, false, false, false, true},
      {Account_type::liability_sum, true, false, false, false, false},
      {Account_type::sum_check, true, false, false, false, true},
      {Account_type::text, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(account_type_text(c.type, true));
    // A sum type needs a sum-from below 5000 and any other type must have none, or the constructor
    // throws, so sum types get 1 and the rest 0.
    const Account_description a = make({5000, "Konto", c.type, "", "", is_sum_account_type(c.type) ? 1 : 0});
    EXPECT_EQ(a.is_sum_account(), c.sum);
    EXPECT_EQ(a.is_posting_account(), c.posting);
    EXPECT_EQ(a.is_operating_account(), c.operating);
    EXPECT_EQ(a.is_status_account(), c.status);
    EXPECT_EQ(a.is_debit_side(), c.debit_side);
  }
}

TEST(account_description_test, parses_account_and_erst_numbers) {
  // Leading blanks are skipped and text after the number is ignored, so " 1000 kasse" gives 1000;
  // 99999 is accepted.
  EXPECT_EQ(parse_account_number(" 1000 kasse").value(), 1000);
  EXPECT_EQ(parse_account_number("99999").value(), 99999);
  // An empty ERST field is no error but gives an invalid number; 9999 is accepted.
  EXPECT_FALSE(parse_erst_account_number("").is_valid());
  EXPECT_EQ(parse_erst_account_number("9999").value(), 9999);
  struct Case {
    bool erst;
    const char* text;
    const char* message;
  };
  // 0 is refused for both kinds of number. So are 100000 as an account number, 10000 as an ERST
  // number, and plain text. The message quotes the input as given.
  const Case cases[] = {
      {false, "", "\"\" er ikke et gyldigt kontonummer"},
      {false, "0", "\"0\" er ikke et gyldigt kontonummer"},
      {false, "100000", "\"100000\" er ikke et gyldigt kontonummer"},
      {false, "kasse", "\"kasse\" er ikke et gyldigt kontonummer"},
      {true, "0", "\"0\" er ikke et gyldigt ERST-kontonummer"},
      {true, "10000", "\"10000\" er ikke et gyldigt ERST-kontonummer"},
      {true, "x", "\"x\" er ikke et gyldigt ERST-kontonummer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.erst)
      expect_runtime_error([&] { parse_erst_account_number(c.text); }, c.message);
    else
      expect_runtime_error([&] { parse_account_number(c.text); }, c.message);
  }
}

TEST(account_description_test, row_reader_accepts_and_cleans_what_a_file_may_hold) {
  struct Case {
    const char* label;
    csv::Row row;
    Fields account;
  };
  // The columns in order are number, name, type code, shortcut, VAT code, sum-from, balance mark
  // and ERST number. Both "x" and "ja" set the flag, and "su" is still read as expense_sum. A flag
  // on a sum account and a sum-from on a regular account or heading are dropped rather than
  // refused.
  const Case cases[] = {
      {"all eight columns", {"5310", "Bank", "a", "b", "", "", "x", "6480"},
       {5310, "Bank", Account_type::asset, "b", "", 0, true, 6480}},
      {"missing columns read as empty", {"1000", "Overskrift", "t"}, {1000, "Overskrift", Account_type::text}},
      {"further columns are ignored", {"1100", "Salg", "i", "", "S25", "", "", "1010", "ekstra"},
       {1100, "Salg", Account_type::income, "", "S25", 0, false, 1010}},
      {"any mark sets the balance flag", {"5300", "Kasse", "a", "", "", "", "ja"},
       {5300, "Kasse", Account_type::asset, "", "", 0, true}},
      {"the balance flag is dropped on a sum account", {"9000", "Kontrol", "sk", "", "", "1000", "x"},
       {9000, "Kontrol", Account_type::sum_check, "", "", 1000, false}},
      {"sum-from is ignored on a regular account", {"1000", "Salg", "i", "", "", "10"},
       {1000, "Salg", Account_type::income}},
      {"sum-from is ignored on a heading", {"5", "Overskrift", "t", "", "", "1"},
       {5, "Overskrift", Account_type::text}},
      {"a sum account may have a shortcut", {"2990", "Periodens resultat", "si", "&pr", "", "1000"},
       {2990, "Periodens resultat", Account_type::income_sum, "&pr", "", 1000}},
      {"an old type code", {"1290", "Vareforbrug i alt", "su", "", "", "1200"},
       {1290, "Vareforbrug i alt", Account_type::expense_sum, "", "", 1200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expect_fields(account_from_row(c.row), c.account);
  }
}

TEST(account_description_test, row_reader_refuses_the_first_fault_of_a_row) {
  struct Case {
    const char* label;
    csv::Row row;
    const char* message;
  };
  // Paired cases fix the reader's order: number first, then type, then parsing the ERST number,
  // then name, then VAT code. The unknown type is quoted trimmed and in lower case. A VAT code is
  // refused on assets, liabilities and sum accounts. A missing, zero or non-numeric sum-from
  // shares one message, while a sum-from not below the account number gets the same message as the
  // constructor.
  const Case cases[] = {
      {"no number", {"", "Bank", "a"}, "\"\" er ikke et gyldigt kontonummer"},
      {"no fields at all", {}, "\"\" er ikke et gyldigt kontonummer"},
      {"number before type", {"x", "Bank", "z"}, "\"x\" er ikke et gyldigt kontonummer"},
      {"unknown type", {"1000", "Bank", " Z "}, "Ukendt kontotype \"z\""},
      {"type before name", {"1000", "", "z"}, "Ukendt kontotype \"z\""},
      {"bad ERST number", {"1000", "Salg", "i", "", "", "", "", "10000"},
       "\"10000\" er ikke et gyldigt ERST-kontonummer"},
      {"ERST number read before the name is tested", {"1000", "", "i", "", "", "", "", "x"},
       "\"x\" er ikke et gyldigt ERST-kontonummer"},
      {"no name", {"1000", "", "i"}, "Kontonavn mangler"},
      {"name before VAT code", {"5", "", "t", "", "S"}, "Kontonavn mangler"},
      {"shortcut on a heading", {"5", "Overskrift", "t", "g"}, "Genvej kan ikke angives for Tekst konti"},
      {"VAT code on an asset", {"56000", "Debitorer", "a", "", "S"},
       "Momskode kan kun angives for indtægts- og omkostningskonti"},
      {"VAT code on a liability", {"86000", "Salgsmoms", "p", "", "S"},
       "Momskode kan kun angives for indtægts- og omkostningskonti"},
      {"VAT code on a sum account", {"1996", "Sum", "si", "", "S", "10"},
       "Momskode kan kun angives for indtægts- og omkostningskonti"},
      {"ERST number on a sum account", {"1996", "Sum", "si", "", "", "10", "", "1010"},
       "ERST kontonummer kan kun angives for regulære konti (ikke sum/tekst konti)"},
      {"ERST number on a heading", {"5", "Overskrift", "t", "", "", "", "", "1010"},
       "ERST kontonummer kan kun angives for regulære konti (ikke sum/tekst konti)"},
      {"sum account without sum-from", {"1996", "Sum", "si"}, "Ugyldigt eller manglende sum-fra felt for sumkonto"},
      {"sum-from zero", {"1996", "Sum", "si", "", "", "0"}, "Ugyldigt eller manglende sum-fra felt for sumkonto"},
      {"sum-from not a number", {"1996", "Sum", "so", "", "", "abc"},
       "Ugyldigt eller manglende sum-fra felt for sumkonto"},
      {"sum-from equal to own number", {"1996", "Sum", "sa", "", "", "1996"},
       "Sum-fra er ikke lavere end kontonummeret for Sumkontoen"},
      {"sum-from above own number", {"1996", "Sum", "sp", "", "", "2000"},
       "Sum-fra er ikke lavere end kontonummeret for Sumkontoen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expect_runtime_error([&] { account_from_row(c.row); }, c.message);
  }
}

TEST(account_description_test, row_writer_writes_what_the_reader_reads_back) {
  struct Case {
    Fields account;
    csv::Row row;
  };
  // The writer fills all eight columns, writes the flag as "x", and leaves sum-from, flag and ERST
  // number empty where they are absent.
  const Case cases[] = {
      {{5310, "Bank", Account_type::asset, "b", "", 0, true, 6480}, {"5310", "Bank", "a", "b", "", "", "x", "6480"}},
      {{1100, "Salg", Account_type::income, "", "S25", 0, false, 1010},
       {"1100", "Salg", "i", "", "S25", "", "", "1010"}},
      {{1290, "I alt", Account_type::expense_sum, "", "", 1200}, {"1290", "I alt", "so", "", "", "1200", "", ""}},
      {{5, "Overskrift", Account_type::text}, {"5", "Overskrift", "t", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account.name);
    const csv::Row row = account_to_row(make(c.account));
    EXPECT_EQ(row, c.row);
    // Reading the written row gives back the same fields, so writer and reader agree.
    expect_fields(account_from_row(row), c.account);
  }
}

}  // namespace
}  // namespace valnor
