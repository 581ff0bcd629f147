/*
 * Tests that Invoice_calculation turns invoice lines into daybook entries and four totals. Every
 * calculation goes through calculate(), which builds a fixed five-account chart and a VAT code
 * table read from semicolon text, always uses invoice number 12 and defaults to 1 March 2024.
 * entry_rows flattens the entries into "text | account | debit | credit" rows and checks the
 * voucher, date, VAT marker and contra account shared by every entry. totals lists the four sums
 * as signed text. Table cases cover codes, dates, rounding and credit notes; refusal tests compare
 * messages, and a seeded random run checks that the entries balance and the totals add up.
 */
#include "talvero_engine/invoicing/invoice_calculation.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/expect_error.h"

namespace valnor {
namespace {

using testing::expect_error;
using testing::expect_runtime_error;

// Income accounts 1010, 1020 and 1030; the VAT account 6010 (shortcut "moms") and 6020.
Chart_of_accounts chart() {
  Chart_of_accounts chart;
  // Only number, name, type and shortcut vary; each account gets the same empty text, empty
  // account number, false and empty Erst number.
  const auto add = [&](int number, const char* name, Account_type type, const char* shortcut) {
    chart.add_account(Account_description(Account_number(number), name, type, shortcut, "", Account_number(), false,
                                          Erst_account_number()));
  };
  add(1010, "Salg", Account_type::income, "");
  add(1020, "Gebyrer", Account_type::income, "");
  add(1030, "Rabat", Account_type::income, "");
  // 6010 alone has a shortcut, "moms", which the U25 row names instead of a number, so U25 posts
  // its VAT to 6010, as the first test's VAT row shows.
  add(6010, "Salgsmoms", Account_type::liability, "moms");
  add(6020, "Anden moms", Account_type::liability, "");
  return chart;
}

// U25 at 25 % on 6010 (by its shortcut), M12 at 12.5 % on 6020, Z0 at 0 %, NY only from
// June 2024, HALV with a deduction factor, UKEND and UKH on an account the chart lacks.
Vat_codes vat_codes() {
  // Rates and factors use a decimal point, as in 12.5, unlike the Danish comma amounts of the
  // lines; UKH has an empty account column.
  std::istringstream file(
      "momskode;momskonto;gyldig fra;procentsats;fradragsfaktor;kommentar\n"
      "U25;moms;2000-01-01;25;1;\n"
      "M12;6020;2000-01-01;12.5;1;\n"
      "Z0;6010;2000-01-01;0;1;\n"
      "NY;6010;2024-06-01;25;1;\n"
      "HALV;6010;2000-01-01;25;0.5;\n"
      "UKEND;9999;2000-01-01;25;1;\n"
      "UKH;;2000-01-01;25;0.5;\n");
  return read_vat_codes(file);
}

// A product line of that account, code and total, as the line dialogue leaves it.
Invoice_item line(int account, const std::string& code, const char* total) {
  Invoice_item item;
  // Both ids join account and code, so account 1010 with U25 gives "vare-1010U25" and "v1010U25".
  item.product.uuid = "vare-" + std::to_string(account) + code;
  item.product.genvej = "v" + std::to_string(account) + code;
  item.product.tekst = "Vare";
  item.product.konto = Account_number(account);
  item.product.momskode = code;
  // The account comes from a freshly built chart, the same content that calculate passes to the
  // calculation.
  item.account = chart().find_account(Account_or_invoice_number(Account_number(account)));
  item.text = "Vare";
  // The amount is parsed as Danish text, so "1.000,00" is one thousand; unit price and line total
  // start equal.
  item.unit_price = Money(std::string_view(total));
  item.line_total = item.unit_price;
  return item;
}

// Only the text is set, with no product, account or amount, so the calculation has nothing to post
// for it.
Invoice_item text_line(const char* text) {
  Invoice_item item;
  item.text = text;
  return item;
}

const Simple_date march_first(2024, 3, 1);

Invoice_calculation calculate(const std::vector<Invoice_item>& lines, bool credit = false,
                              Simple_date date = march_first) {
  // The invoice number is always 12, which is why every row and the receivable account read F12.
  return Invoice_calculation(chart(), vat_codes(), Invoice_number(12), date, lines, credit);
}

// "tekst | konto | debet | kredit" of each entry; every entry is on voucher F12 of the date
// with VAT code "-" and no contra account.
std::vector<std::string> entry_rows(const Invoice_calculation& calculation,
                                    const std::string& date = "2024-03-01") {
  std::vector<std::string> rows;
  for (const Daybook_entry& entry : calculation.daybook_entries) {
    EXPECT_EQ(entry.bilag, "F12");
    EXPECT_EQ(entry.dato, date);
    EXPECT_EQ(entry.moms, "-");
    EXPECT_EQ(entry.modkonto, "");
    // An empty side leaves an empty field, so a credit of 200,00 on 1020 reads "Faktura F12 | 1020
    // |  | 200,00".
    rows.push_back(entry.tekst + " | " + entry.konto + " | " + entry.til_debet + " | " + entry.fra_kredit);
  }
  return rows;
}

// subject to VAT, VAT, VAT-free, total
std::vector<std::string> totals(const Invoice_calculation& calculation) {
  // Order: subject to VAT, VAT, VAT-free, total.
  return {calculation.subtotal_subject_to_vat.to_signed_text(), calculation.total_vat.to_signed_text(),
          calculation.subtotal_vat_free.to_signed_text(), calculation.invoice_total.to_signed_text()};
}

TEST(invoice_calculation_test, the_worked_example_posts_revenue_vat_and_the_receivable) {
  // 1.000,00 at 25 % gives 250,00 VAT on 6010; the 200,00 line without a code is VAT-free; the
  // receivable is debited 1.000 + 250 + 200 = 1.450,00.
  const Invoice_calculation calculation = calculate({line(1010, "U25", "1.000,00"), line(1020, "", "200,00")});
  EXPECT_EQ(entry_rows(calculation), (std::vector<std::string>{
                                         "Faktura F12 | 1010 |  | 1.000,00",
                                         "Faktura F12 | 1020 |  | 200,00",
                                         "Faktura F12: moms, kode U25, 25% af 1.000,00 | 6010 |  | 250,00",
                                         "Faktura F12 total, heraf momsfri 200,00 | F12 | 1.450,00 | ",
                                     }));
  EXPECT_EQ(totals(calculation), (std::vector<std::string>{"1.000,00", "250,00", "200,00", "1.450,00"}));
  EXPECT_FALSE(calculation.is_credit_note);
  // Only the U25 line has a rate, so one VAT amount is kept; the line without a code gets none.
  ASSERT_EQ(calculation.vat_per_vat_code.size(), 1u);
  EXPECT_EQ(calculation.vat_per_vat_code.begin()->first.code, "U25");
  EXPECT_EQ(calculation.vat_per_vat_code.begin()->second, Money(250));
  // The neutral code of the line without one sorts first.
  ASSERT_EQ(calculation.subtotals_less_vat_per_vat_code.size(), 2u);
  EXPECT_EQ(calculation.subtotals_less_vat_per_vat_code.begin()->first.code, "");
}

TEST(invoice_calculation_test, computes_the_cases_of_vat_codes_rounding_credit_notes_and_missing_data) {
  struct Case {
    const char* name;
    std::vector<Invoice_item> lines;
    bool credit;
    Simple_date date;
    std::vector<std::string> rows;
    std::vector<std::string> totals;
  };
  // Traces: 100 + 100 + 50 on 1010 make one revenue row of 250,00; VAT is 25,00 + 12,50 = 37,50,
  // Z0 at 0 % counts as VAT-free, so the total is 200 + 37,50 + 50 = 287,50. For rounding, 25 % of
  // 0,02 is 0,005 and rounds to 0,01, and of -0,02 to -0,01.
  const Case cases[] = {
      {"no lines: still the receivable, at zero", {}, false, march_first,
       {"Faktura F12 total, heraf momsfri 0,00 | F12 | 0,00 | "}, {"0,00", "0,00", "0,00", "0,00"}},
      {"text lines and incomplete lines are passed over",
       {text_line("Tak for handlen"), [] {
          // Resetting the total to an empty Money makes the line incomplete: its product, account
          // and code remain, yet nothing is posted.
          Invoice_item unpriced = line(1010, "U25", "1,00");
          unpriced.line_total = Money();
          return unpriced;
        }()},
       false, march_first, {"Faktura F12 total, heraf momsfri 0,00 | F12 | 0,00 | "},
       {"0,00", "0,00", "0,00", "0,00"}},
      {"no invoice date: nothing at all", {line(1010, "U25", "100,00")}, false, Simple_date(), {},
       {"0,00", "0,00", "0,00", "0,00"}},
      {"one account, two codes: one revenue line, one VAT line per code with a rate",
       {line(1010, "U25", "100,00"), line(1010, "M12", "100,00"), line(1010, "Z0", "50,00")}, false, march_first,
       {"Faktura F12 | 1010 |  | 250,00", "Faktura F12: moms, kode M12, 12.5% af 100,00 | 6020 |  | 12,50",
        "Faktura F12: moms, kode U25, 25% af 100,00 | 6010 |  | 25,00",
        "Faktura F12 total, heraf momsfri 50,00 | F12 | 287,50 | "},
       {"200,00", "37,50", "50,00", "287,50"}},
      {"\"-\" adds only to the VAT-free part and its account", {line(1020, "-", "80,00")}, false, march_first,
       {"Faktura F12 | 1020 |  | 80,00", "Faktura F12 total, heraf momsfri 80,00 | F12 | 80,00 | "},
       {"0,00", "0,00", "80,00", "80,00"}},
      {"before a code's first date it is VAT-free", {line(1010, "NY", "100,00")}, false, march_first,
       {"Faktura F12 | 1010 |  | 100,00", "Faktura F12 total, heraf momsfri 100,00 | F12 | 100,00 | "},
       {"0,00", "0,00", "100,00", "100,00"}},
      {"and from it, at its rate", {line(1010, "NY", "100,00")}, false, Simple_date(2024, 6, 1),
       {"Faktura F12 | 1010 |  | 100,00", "Faktura F12: moms, kode NY, 25% af 100,00 | 6010 |  | 25,00",
        "Faktura F12 total, heraf momsfri 0,00 | F12 | 125,00 | "},
       {"100,00", "25,00", "0,00", "125,00"}},
      {"half an øre of VAT rounds away from zero", {line(1010, "U25", "0,02")}, false, march_first,
       {"Faktura F12 | 1010 |  | 0,02", "Faktura F12: moms, kode U25, 25% af 0,02 | 6010 |  | 0,01",
        "Faktura F12 total, heraf momsfri 0,00 | F12 | 0,03 | "},
       {"0,02", "0,01", "0,00", "0,03"}},
      {"also below zero", {line(1030, "U25", "-0,02")}, false, march_first,
       {"Faktura F12 | 1030 |  | -0,02", "Faktura F12: moms, kode U25, 25% af -0,02 | 6010 |  | -0,01",
        "Faktura F12 total, heraf momsfri 0,00 | F12 | -0,03 | "},
       {"-0,02", "-0,01", "0,00", "-0,03"}},
      {"a credit note posts the same positive amounts the other way round",
       {line(1010, "U25", "1.000,00"), line(1020, "", "200,00")}, true, march_first,
       {"KREDITNOTA F12 | 1010 | 1.000,00 | ", "KREDITNOTA F12 | 1020 | 200,00 | ",
        "KREDITNOTA F12: moms, kode U25, 25% af 1.000,00 | 6010 | 250,00 | ",
        "KREDITNOTA F12 total, heraf momsfri 200,00 | F12 |  | 1.450,00"},
       {"1.000,00", "250,00", "200,00", "1.450,00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Invoice_calculation calculation = calculate(c.lines, c.credit, c.date);
    // Each entry's date is compared with the case's date as ISO text; the case without a date
    // expects no entries, so none are compared.
    EXPECT_EQ(entry_rows(calculation, c.date.to_iso_text()), c.rows);
    EXPECT_EQ(totals(calculation), c.totals);
    EXPECT_EQ(calculation.is_credit_note, c.credit);
  }
}

TEST(invoice_calculation_test, refuses_vat_codes_that_an_invoice_cannot_use) {
  struct Case {
    const char* code;
    const char* message;
  };
  // The messages show the order of checks: the code must exist, then its account must be in the
  // chart, and only then must its deduction factor be 1.
  const Case cases[] = {
      {"XX", "Momskode \"XX\" er ikke defineret"},
      {"UKEND", "Konto \"9999\" hørende til momskode \"UKEND\" findes ikke."},
      // The account is looked up before the factor.
      {"UKH", "Konto \"\" hørende til momskode \"UKH\" findes ikke."},
      {"HALV",
       "Ved fakturering kan momskode 'HALV' ikke benyttes,\nda denne har en fradragsfaktor, der ikke er 1.\n"
       "Momskoden kan derfor kun benyttes ved indkøb."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each code is tried on one 100,00 line of account 1010.
    expect_runtime_error([&] { calculate({line(1010, c.code, "100,00")}); }, c.message);
  }
}

// Sums past what a book file can store are refused with the amount error, never posted.
TEST(invoice_calculation_test, refuses_sums_past_what_a_book_can_store) {
  const std::string limit = " - et beløb kan højst være 10.000.000.000.000,00 kr. og mindst -10.000.000.000.000,00 kr.";
  // Each 6 trillion line fits alone, but their sum of 12 trillion passes the 10 trillion limit.
  expect_error<std::invalid_argument>(
      [] { calculate({line(1010, "", "6.000.000.000.000,00"), line(1010, "", "6.000.000.000.000,00")}); },
      "\"12.000.000.000.000,00\" er ikke et gyldigt beløb" + limit);
  // 9 trillion plus 25 % VAT is 11.25 trillion, so adding the VAT alone pushes the total past the
  // limit.
  expect_error<std::invalid_argument>([] { calculate({line(1010, "U25", "9.000.000.000.000,00")}); },
                                      "\"11.250.000.000.000,00\" er ikke et gyldigt beløb" + limit);
}

// Over random invoices of every kind of line: the entries balance, and the totals are the
// sums of the lines and their VAT.
TEST(invoice_calculation_test, random_invoices_balance_and_total_their_lines) {
  // A fixed seed makes every run draw the same invoices.
  std::mt19937 random(20240301);
  // Only codes the calculation accepts at this date are drawn, including the VAT-free "-" and the
  // empty code.
  const char* const codes[] = {"U25", "M12", "Z0", "-", ""};
  const int accounts[] = {1010, 1020, 1030};
  for (int invoice = 0; invoice < 300; ++invoice) {
    SCOPED_TRACE("invoice " + std::to_string(invoice));
    std::vector<Invoice_item> lines;
    Money line_sum(0);
    // Zero lines can be drawn, so empty invoices are covered.
    const int count = std::uniform_int_distribution<int>(0, 25)(random);
    for (int i = 0; i < count; ++i) {
      // About one line in seven is a text line, which adds nothing to the sum.
      if (random() % 7 == 0) {
        lines.push_back(text_line("Bemærkning"));
        continue;
      }
      // Cents from -50.000 to 5.000.000, divided by 100, give totals from -500,00 to 50.000,00, so
      // negative lines occur.
      const Money total = Money(std::uniform_int_distribution<std::int64_t>(-50'000, 5'000'000)(random)) / 100.0;
      Invoice_item item = line(accounts[random() % 3], codes[random() % 5], "0,00");
      item.line_total = total;
      lines.push_back(item);
      line_sum += total;
    }
    // About half of the invoices are credit notes.
    const bool credit = random() % 2 == 0;
    const Invoice_calculation calculation = calculate(lines, credit);

    Money balance(0);
    for (const Daybook_entry& entry : calculation.daybook_entries)
      balance += Money(std::string_view(entry.til_debet)) - Money(std::string_view(entry.fra_kredit));
    EXPECT_EQ(balance, Money(0));
    Money vat(0);
    for (const auto& [spec, amount] : calculation.vat_per_vat_code) vat += amount;
    EXPECT_EQ(calculation.total_vat, vat);
    // Every priced line counts in exactly one of the two subtotals.
    EXPECT_EQ(calculation.subtotal_subject_to_vat + calculation.subtotal_vat_free, line_sum);
    EXPECT_EQ(calculation.invoice_total, line_sum + vat);
    // The receivable is the last entry, on account F12; a credit note credits it and an invoice
    // debits it.
    const Daybook_entry& receivable = calculation.daybook_entries.back();
    EXPECT_EQ(receivable.konto, "F12");
    EXPECT_EQ(credit ? receivable.fra_kredit : receivable.til_debet, calculation.invoice_total.to_signed_text());
  }
}

}  // namespace
}  // namespace valnor
