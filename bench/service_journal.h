#pragma once
// The books of a service business for the benchmarks of the ledger's views: about the asked
// number of entries over one year on the accounts of the installation's chart for a service
// business, with debtor accounting.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "talvero_engine/book/book.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/chart_of_accounts.h"

namespace valnor::bench {

// About `entries` entries spread evenly over the year from the first day, each day's posted
// together as a daybook would post them: expenses paid from the bank (5310) on every expense
// account of the chart, invoices with VAT (5810) on the income accounts, and their payments.
// The invoices need debtor accounting.
inline Journal service_journal(const Chart_of_accounts& chart, const Simple_date& first_day, int entries) {
  const Account_number bank(5310);
  const Account_number sales_vat(5810);
  std::vector<Account_number> income;
  std::vector<Account_number> expenses;
  for (const auto& [number, account] : chart.account_descriptions()) {
    if (account.type() == Account_type::income) income.push_back(number);
    if (account.type() == Account_type::expense) expenses.push_back(number);
  }
  std::mt19937 random(20240101);
  const auto pick = [&](const std::vector<Account_number>& accounts) {
    return accounts[std::uniform_int_distribution<std::size_t>(0, accounts.size() - 1)(random)];
  };
  std::uniform_int_distribution<std::int64_t> ore(100, 2'000'000);

  Journal journal;
  journal.add_comment("Regnskab oprettet", Transaction_or_invoice_number());
  std::vector<Posted_daybook_entry> posted;
  std::vector<Posting> day;
  const auto post_day = [&] {
    if (!day.empty()) journal.add([&](const Journal&) { return day; }, {}, posted);
    day.clear();
  };
  int vouchers = 0;
  int invoices = 0;
  int paid = 0;
  for (int made = 1; made < entries;) {
    const Simple_date date = add_days(first_day, static_cast<int>(static_cast<long long>(made) * 366 / entries));
    if (!day.empty() && !(day.front().date == date)) post_day();
    const auto add = [&](Transaction_or_invoice_number voucher, const char* text, Account_or_invoice_number account,
                         Money amount) {
      day.push_back(Posting{voucher, date, text, account, amount});
      ++made;
    };
    const Money amount = Money(static_cast<double>(ore(random)) / 100);
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind < 55) {
      const Transaction_number voucher(++vouchers);
      add(voucher, "Udgift", pick(expenses), amount);
      add(voucher, "Udgift", bank, -amount);
    } else if (kind < 80 || paid == invoices) {
      const Invoice_number invoice(++invoices);
      const Money vat = amount * 0.25;
      add(invoice, "Faktura", invoice, amount + vat);
      add(invoice, "Faktura", pick(income), -amount);
      add(invoice, "Faktura", sales_vat, -vat);
    } else {
      const Transaction_number voucher(++vouchers);
      const Invoice_number settled(++paid);
      add(voucher, "Indbetaling", bank, amount);
      add(voucher, "Indbetaling", settled, -amount);
    }
  }
  post_day();
  return journal;
}

// A new book of the chart over the year from the first day, its debtor control account 5220,
// with the journal above, made in the user's data folder and closed again.
inline void make_service_book(Talvero_user_files& user_files, const Backup_settings& backup_settings,
                              Temporary_settings& temporary_settings, const std::string& name,
                              const Chart_of_accounts& chart, const Simple_date& first_day,
                              const Simple_date& last_day, int entries) {
  const Debtor_settings debtor_settings{true, Account_number(5220), Invoice_number(1)};
  const Book created(&user_files, &backup_settings, &temporary_settings, name, first_day, last_day, chart, Vat_codes(),
                     {}, Customer_register(), {}, Invoice_list(), debtor_settings, Company_information());
  write_journal_file(created.folder() / journal_file_name, service_journal(chart, first_day, entries));
}

}  // namespace valnor::bench
