#include "self_check/suites.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/invoice_number.h"
#include "self_check/sample_chart.h"
#include "self_check/self_check.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/account_type.h"
#include "talvero_engine/records/chart_of_accounts.h"

namespace valnor {

namespace {

// What the account field of a daybook line reads, and what it writes back.
void check_account_field() {
  const auto parsed = [](const char* text) { return Account_or_invoice_number(std::string(text)); };
  // A plain number reads as an account and a number after a leading "F" as an invoice; both keep
  // 12345 as their number.
  const Account_or_invoice_number account = parsed("12345");
  const Account_or_invoice_number invoice = parsed("F12345");
  // A default value is invalid yet still counts as an account, and its number makes neither a
  // valid Account_number nor a valid Invoice_number.
  const Account_or_invoice_number none;
  const Account_or_invoice_number letter_only = parsed("F");

  check_equal(account.is_valid(), true, "layout 00a.1");
  check_equal(account.is_account(), true, "layout 00a.2");
  check_equal(account.is_invoice(), false, "layout 00a.3");
  check_equal(Account_number(account.number()).is_valid(), true, "layout 00a.4");
  check_equal(account.number(), std::int64_t{12345}, "layout 00a.5");
  check_equal(invoice.is_valid(), true, "layout 00a.6");
  check_equal(invoice.is_account(), false, "layout 00a.7");
  check_equal(invoice.is_invoice(), true, "layout 00a.8");
  check_equal(Invoice_number(account.number()).is_valid(), true, "layout 00a.9");
  check_equal(invoice.number(), std::int64_t{12345}, "layout 00a.10");
  // to_text writes back what was read, and an invoice keeps its letter.
  check_equal(account.to_text(), "12345", "layout 00a.11");
  check_equal(parsed("F1234567").to_text(), "F1234567", "layout 00a.12");
  check_equal(none.is_valid(), false, "layout 00a.13");
  check_equal(none.is_account(), true, "layout 00a.14");
  check_equal(Account_number(none.number()).is_valid(), false, "layout 00a.15");
  check_equal(Invoice_number(none.number()).is_valid(), false, "layout 00a.16");
  // The letter needs a digit after it to make an invoice number.
  check_equal(letter_only.is_invoice(), false, "layout 00a.17");
  check_equal(letter_only.invoice_number().is_valid(), false, "layout 00a.18");
  check_equal(letter_only.invoice_number().to_text(), "", "layout 00a.19");
  // Out of range is unset, never an exception.
  check_equal(parsed("123456").is_valid(), false, "layout 00a.20");
  // As accounts, five digits are accepted and 123456 is unset. As invoices, F1234567 round-trips
  // in 00a.12, while F123456789 is unset.
  check_equal(parsed("F123456789").is_valid(), false, "layout 00a.21");
}

// Wraps the text in a stream for read_chart_of_accounts, so each refusal arrives as an exception
// from that call.
Chart_of_accounts read_chart(const std::string& text) {
  std::istringstream input(text);
  return read_chart_of_accounts(input);
}

// Each faulty chart differs from a valid one in a single cell. The rows hold number, name, type
// code, shortcut, VAT code, sum-from and a balance mark, where the "x" on debtors is what layout
// 6.9 reads as show_balance.
void check_refused_charts() {
  // An empty line after the header, then a nameless text account that also has a VAT code:
  // the name is checked first, and the empty line is counted.
  const std::string nameless =
      sample_chart_header + "\n5\t\tt\t\tS\t\t\n1000\tsalg1\ti\to\tS\t\t\n1996\tsum omsæt\tsi\t\t\t10\t\n";
  // Type code "z" is unknown, and it sits on the third line.
  const std::string unknown_type =
      sample_chart_header + "5\ttekst\tt\t\t\t\t\n1000\tsalg1\tz\to\tS\t\t\n1996\tsum omsæt\tsi\t\t\t10\t\n";
  const std::string text_account_with_shortcut =
      sample_chart_header + "5\ttekst\tt\tg\t\t\t\n1000\tsalg1\ti\to\tS\t\t\n1996\tsum omsæt\tsi\t\t\t10\t\n";
  const std::string sum_account_with_shortcut =
      sample_chart_header + "5\ttekst\tt\t\t\t\t\n1000\tsalg1\ti\to\tS\t\t\n1996\tsum omsæt\tsi\tg\t\t10\t\n";
  const std::string text_account_with_vat =
      sample_chart_header + "5\ttekst\tt\t\tS\t\t\n1000\tsalg1\ti\to\tS\t\t\n1996\tsum omsæt\tsi\t\t\t10\t\n";
  const std::string sum_account_with_vat =
      sample_chart_header + "5\ttekst\tt\t\t\t\t\n1000\tsalg1\ti\to\tS\t\t\n1996\tsum omsæt\tsi\t\tS\t10\t\n";
  const std::string asset_with_vat = sample_chart_header + "56000\tdebitorer\ta\t\tS\t\tx\n";
  const std::string liability_with_vat = sample_chart_header + "86000\tsalgsmoms\tp\t\tS\t\t\n";
  // The VAT cells hold a blank, which the reader trims away, so only the sum-from is wrong.
  const std::string sum_from_missing =
      sample_chart_header + "5\ttekst\tt\t\t\t\t\n1000\tsalg1\ti\to\tS\t\t\n1996\tsum omsæt\tsi\t\t \t\t\n";
  // Here the sum-from cell holds 0. It is present but invalid, so the message differs from the
  // missing case.
  const std::string sum_from_zero =
      sample_chart_header + "5\ttekst\tt\t\t\t\t\n1000\tsalg1\ti\to\tS\t\t\n1996\tsum omsæt\tsi\t\t \t0\t\n";
  // Sum account 1996 sums from 2000, which is above its own number; sum-from must be lower.
  const std::string sum_from_above = sample_chart_header + "1996\tsum omsæt\tsi\t\t\t2000\t\n";
  const std::string name_twice = sample_chart_header + "1000\tsalg1\ti\to\tS\t\t\n1001\tsalg1\ti\tp\tS\t\t\n";
  const std::string shortcut_as_name = sample_chart_header + "1000\tsalg1\ti\to\tS\t\t\n1001\tsalg2\ti\tsalg1\tS\t\t\n";
  const std::string name_as_shortcut = sample_chart_header + "1000\tsalg1\ti\to\tS\t\t\n1001\to\ti\tq\tS\t\t\n";

  // Each faulty chart must raise std::runtime_error with a message matching pattern, where .*
  // joins the line number to the field name.
  const auto refused = [](const char* id, const std::string& text, const std::string& pattern) {
    check_throws_matching<std::runtime_error>(id, [&] { read_chart(text); }, pattern);
  };
  refused("layout0.1", nameless, "linie 3.*Kontonavn");
  refused("layout0.2", unknown_type, "linie 3.*Ukendt kontotype");
  refused("layout0.3", text_account_with_shortcut, "linie 2.*Genvej");
  // A sum account may carry a shortcut, unlike a text account.
  check_no_throw("layout0.4", [&] { read_chart(sum_account_with_shortcut); });
  refused("layout0.5", text_account_with_vat, "linie 2.*Momskode");
  refused("layout0.6", sum_account_with_vat, "linie 4.*Momskode");
  refused("layout0.7", sum_account_with_vat, "linie 4.*Momskode");
  refused("layout0.8", sum_account_with_vat, "linie 4.*Momskode");
  refused("layout0.9", text_account_with_vat, "linie 2.*Momskode");
  refused("layout0.10", asset_with_vat, "linie 2.*Momskode");
  refused("layout0.11", liability_with_vat, "linie 2.*Momskode");
  refused("layout0.12", sum_from_missing, "linie 4.*manglende sum-fra");
  refused("layout0.13", sum_from_zero, "linie 4.*Ugyldigt.*sum-fra");

  // Every row carries sum-from 1; only the sum accounts keep it.
  const Chart_of_accounts kinds = read_chart(sample_chart_header +
                                             "5\tk5\tt\t\t\t1\t\n6\tk6\ti\t\t\t1\t\n7\tk7\tu\t\t\t1\t\n"
                                             "8\tk8\ta\t\t\t1\t\n9\tk9\tp\t\t\t1\t\n10\tk10\tsi\t\t\t1\t\n"
                                             "11\tk11\tsu\t\t\t1\t\n12\tk12\tsa\t\t\t1\t\n13\tk13\tsp\t\t\t1\t\n");
  // Accounts 5 to 9 use the plain type codes t, i, u, a and p and come back with no sum-from.
  // Accounts 10 to 13 use si, su, sa and sp and keep 1.
  const auto sum_from = [&](int number) {
    return kinds.find_account(Account_or_invoice_number(Account_number(number))).sum_from();
  };
  const Account_number one(1);
  check_equal(sum_from(5).is_valid(), false, "layout0.14a");
  check_equal(sum_from(6).is_valid(), false, "layout0.14b");
  check_equal(sum_from(7).is_valid(), false, "layout0.14c");
  check_equal(sum_from(8).is_valid(), false, "layout0.14d");
  check_equal(sum_from(9).is_valid(), false, "layout0.14e");
  check_equal(sum_from(10), one, "layout0.14e");
  check_equal(sum_from(11), one, "layout0.14f");
  check_equal(sum_from(12), one, "layout0.14g");
  check_equal(sum_from(13), one, "layout0.14h");

  refused("layout0.17", sum_from_above, "linie 2.*Sum-fra er ikke lavere");
  // Names and shortcuts share one index, so each clashes with the other as well as with itself.
  refused("layout0.18", name_twice, "linie 3.*allerede brugt");
  refused("layout0.19", shortcut_as_name, "linie 3.*allerede brugt");
  refused("layout0.20", name_as_shortcut, "linie 3.*allerede brugt");
}

// Every later check reads the chart as it comes back from its own file format.
Chart_of_accounts written_and_read_back() {
  // The sample chart is written to the stream and read again from it. seekg(0) puts the read
  // position at the start of what was written.
  Chart_of_accounts chart = read_chart(sample_chart_text());
  std::stringstream file;
  write_chart_of_accounts(file, chart);
  file.seekg(0);
  chart = read_chart_of_accounts(file);
  return chart;
}

void check_posting_accounts(const Chart_of_accounts& chart) {
  // Posting accounts skip text and sum accounts: after 1000 comes 7400, so 1996 is passed over.
  // Stepping past either end gives the invalid Account_number().
  check_equal(chart.first_posting_account(), Account_number(1000), "layout1.1");
  check_equal(chart.last_posting_account(), Account_number(86900), "layout1.2");
  check_equal(chart.next_posting_account(Account_number(1000)), Account_number(7400), "layout1.3");
  check_equal(chart.next_posting_account(chart.last_posting_account()), Account_number(), "layout1.4");
  check_equal(chart.previous_posting_account(chart.first_posting_account()), Account_number(), "layout1.5");
  check_equal(chart.previous_posting_account(chart.last_posting_account()), Account_number(86200), "layout1.6");
}

void check_lookups_by_text(const Chart_of_accounts& chart) {
  // Text lookup ignores letter case, so "b", "B" and "bAnk" all find 58000. An unknown text gives
  // an account whose number is invalid rather than an exception.
  const auto number_of = [&](const char* text) { return chart.find_account_by_text(text).number(); };
  check_equal(number_of("b"), Account_number(58000), "layout1.7");
  check_equal(number_of("B"), Account_number(58000), "layout1.8");
  check_equal(number_of("bAnk"), Account_number(58000), "layout1.9");
  check_equal(number_of("nemo").is_valid(), false, "layout1.10");
}

// The kind predicates of one account of each kind. "Any of" cases pass only when every listed
// predicate is false.
void check_account_kinds(const Chart_of_accounts& chart) {
  using enum Account_type;

  // The text account is found by its number, since text accounts have no key.
  const Account_description heading = chart.find_account_by_text("5");
  check_equal(heading.number(), Account_number(5), "layout2.1");
  // The semicolon, comma and non-ASCII letters in the name must survive writing and reading back.
  check_equal(heading.name(), "tekst;,æø", "layout2.2");
  check_equal(heading.type() == text, true, "layout2.3");
  check_equal(heading.is_sum_account() || heading.is_debit_side() || heading.type() == income ||
                  heading.type() == expense || heading.is_operating_account() || heading.type() == asset ||
                  heading.type() == liability || heading.is_posting_account(),
              false, "layout2.4");

  const Account_description sales = chart.find_account_by_text("1000");
  check_equal(sales.number(), Account_number(1000), "layout3.1");
  check_equal(sales.name(), "salg1", "layout3.2");
  check_equal(sales.type() == income, true, "layout3.3");
  // Income is both an operating and a posting account, and it is not on the debit side.
  check_equal(sales.is_operating_account(), true, "layout3.3");
  check_equal(sales.is_posting_account(), true, "layout3.4");
  check_equal(sales.type() == text || sales.is_sum_account() || sales.is_debit_side() || sales.type() == expense ||
                  sales.type() == asset || sales.type() == liability,
              false, "layout3.5");

  const Account_description sales_sum = chart.find_account_by_text("1996");
  check_equal(sales_sum.number(), Account_number(1996), "layout4.1");
  check_equal(sales_sum.name(), "sum omsæt", "layout4.2");
  // The income sum is neither an operating nor a posting account, which is why
  // next_posting_account steps from 1000 past it.
  check_equal(sales_sum.is_sum_account(), true, "layout4.3");
  check_equal(sales_sum.type() == income_sum, true, "layout4.4");
  check_equal(sales_sum.is_operating_account(), false, "layout4.5");
  check_equal(sales_sum.is_posting_account(), false, "layout4.6");
  check_equal(sales_sum.type() == income || sales_sum.type() == text || sales_sum.is_debit_side() ||
                  sales_sum.type() == expense || sales_sum.type() == asset || sales_sum.type() == liability,
              false, "layout4.7");

  const Account_description expense_account = chart.find_account_by_text("7400");
  check_equal(expense_account.number(), Account_number(7400), "layout5.1");
  check_equal(expense_account.name(), "små", "layout5.2");
  check_equal(expense_account.type() == expense, true, "layout5.3");
  // Expense differs from income in being on the debit side.
  check_equal(expense_account.is_operating_account(), true, "layout5.5");
  check_equal(expense_account.is_posting_account(), true, "layout5.6");
  check_equal(expense_account.is_debit_side(), true, "layout5.7");
  check_equal(expense_account.type() == income || expense_account.is_sum_account() ||
                  expense_account.type() == text || expense_account.type() == asset ||
                  expense_account.type() == liability,
              false, "layout5.8");

  const Account_description debtors = chart.find_account_by_text("56000");
  check_equal(debtors.number(), Account_number(56000), "layout6.1");
  check_equal(debtors.name(), "debitorer", "layout6.2");
  check_equal(debtors.type() == asset, true, "layout6.3");
  // Debtors and sales VAT are both status accounts; only debtors is on the debit side and shows
  // its balance.
  check_equal(debtors.is_status_account(), true, "layout6.5");
  check_equal(debtors.is_posting_account(), true, "layout6.6");
  check_equal(debtors.is_debit_side(), true, "layout6.7");
  check_equal(debtors.type() == income || debtors.type() == expense || debtors.is_sum_account() ||
                  debtors.type() == text || debtors.type() == liability,
              false, "layout6.8");
  check_equal(debtors.show_balance(), true, "layout 6.9");

  const Account_description sales_vat = chart.find_account_by_text("86000");
  check_equal(sales_vat.number(), Account_number(86000), "layout7.1");
  check_equal(sales_vat.name(), "salgsmoms", "layout7.2");
  check_equal(sales_vat.type() == liability, true, "layout7.3");
  check_equal(sales_vat.is_status_account(), true, "layout7.5");
  check_equal(sales_vat.is_posting_account(), true, "layout7.6");
  check_equal(sales_vat.type() == income || sales_vat.type() == expense || sales_vat.is_sum_account() ||
                  sales_vat.type() == text || sales_vat.type() == asset || sales_vat.is_debit_side(),
              false, "layout7.7");
  check_equal(sales_vat.show_balance(), false, "layout 7.8");

  // Account 99999 must be a sum account, so it does not count as a posting account even though it
  // lies above the last posting account, 86900.
  check_equal(chart.find_account_by_text("99999").is_sum_account(), true, "layout 100");
}

}  // namespace

void post_test_chart_of_accounts() {
  check_account_field();
  check_refused_charts();
  // The lookups and kind checks all use the read-back copy, so they also test that writing the
  // chart keeps every field.
  const Chart_of_accounts chart = written_and_read_back();
  check_posting_accounts(chart);
  check_lookups_by_text(chart);
  check_account_kinds(chart);
}

}  // namespace valnor
