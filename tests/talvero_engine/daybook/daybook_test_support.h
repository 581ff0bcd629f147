#pragma once
// A book of the standard chart for 2024 to type daybook lines into and post them, as the
// daybook view does.

#include "talvero_engine/book/book.h"
#include "talvero_engine/book_test_support.h"

#include <string>
#include <vector>

namespace valnor::testing {

// Income 1100 (VAT code S25, sales VAT on 5810) and the VAT account 5810 show their balances
// in the daybook, besides the cash 5300 and the bank 5310 of the standard chart.
inline Chart_of_accounts chart_showing_sales() {
  Chart_of_accounts chart = standard_chart();
  for (const int number : {1100, 5810}) {
    const Account_description a = chart.find_account(Account_or_invoice_number(Account_number(number)));
    chart.update_account(Account_description(a.number(), a.name(), a.type(), a.shortcut(), a.vat_code(),
                                             a.sum_from(), true, a.erst_account_number()));
  }
  return chart;
}

struct Daybook_book {
  Book_environment environment;
  Book book;

  explicit Daybook_book(const Book_content& content = with_chart(chart_showing_sales()))
      : book(environment.new_book("A", content)) {
    // The period lies in the past: its vouchers are all older than the age limit.
    environment.temporary_settings.allow_old_vouchers = true;
  }

  static Book_content with_chart(Chart_of_accounts chart) {
    Book_content content;
    content.chart = std::move(chart);
    return content;
  }

  void post(const std::vector<Daybook_entry>& lines) {
    bool committed = false;
    Daybook_voucher_set moved;
    book.commit_daybook_and_vouchers(lines, book.daybook_vouchers(), committed, moved);
  }
};

}  // namespace valnor::testing
