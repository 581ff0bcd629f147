#pragma once
// A small book for the tests of the result-and-balance view and the ERST report: a chart with
// headings, sums and a debtor control account, mapped onto a small standard chart, and a
// journal posted over the year 2024.

#include "core/money.h"
#include "core/row_source.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/erst_chart.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace valnor::testing {

inline Money kr(std::string_view text) { return Money(text); }

inline Account_description ledger_account(int number, const std::string& name, Account_type type, int erst = 0,
                                          int sum_from = 0) {
  return Account_description(Account_number(number), name, type, "", "", Account_number(sum_from), false,
                             Erst_account_number(erst));
}

// The same account mapped to another standard account; 0 for none.
inline void remap(Chart_of_accounts& chart, int number, int erst) {
  const Account_description a = chart.find_account(Account_number(number));
  chart.update_account(Account_description(a.number(), a.name(), a.type(), a.shortcut(), a.vat_code(), a.sum_from(),
                                           a.show_balance(), Erst_account_number(erst)));
}

// Results below 5001, assets up to 6500, liabilities above; two marked headings, and a text
// with a ";".
inline Erst_chart balance_erst_chart() {
  std::istringstream input(
      "\"1000\";\"Overskrift\";\"RESULTATOPGØRELSE\"\n"
      "\"1010\";;\"Salg af varer og ydelser\"\n"
      "\"1610\";;\"Varekøb\"\n"
      "\"2720\";;\"Øreafrunding/kassedifferencer\"\n"
      "\"5001\";\"Overskrift\";\"AKTIVER\"\n"
      "\"6190\";;\"Tilgodehavender fra salg\"\n"
      "\"6480\";;\"Likvide beholdninger\"\n"
      "\"6500\";\"Overskrift\";\"PASSIVER\"\n"
      "\"7330\";;\"Gæld til pengeinstitutter\"\n"
      "\"7680\";;\"Skyldig moms; salg\"\n");
  return Erst_chart::read(input);
}

inline constexpr int debtor_account = 5200;

// Every cell's text, row by row.
inline std::vector<std::vector<std::string>> cell_texts(const Row_source& rows) {
  std::vector<std::vector<std::string>> texts;
  for (int row = 0; row < rows.row_count(); ++row) {
    texts.emplace_back();
    for (int column = 0; column < rows.column_count(); ++column) texts.back().push_back(rows.cell(row, column).text);
  }
  return texts;
}

// Headings 1000, 1010, 1100, 1200, 1300 and 5000. Sums: 1090 from 1010, 1150 and 1190 from
// 1100 (only 1190's range holds an account with entries), 1390 from 1300 (none with entries),
// 1999 from 1000, 5999 from 5000, and the sum check 9000 from 1000. 1030, 1110 and 1310 have
// no entries; 1310 has no standard account either.
inline Chart_of_accounts balance_chart() {
  Chart_of_accounts chart;
  for (const Account_description& account : {
           ledger_account(1000, "RESULTAT", Account_type::text),
           ledger_account(1010, "Omsætning", Account_type::text),
           ledger_account(1020, "Salg", Account_type::income, 1010),
           ledger_account(1030, "Andet salg", Account_type::income, 1010),
           ledger_account(1090, "Omsætning i alt", Account_type::income_sum, 0, 1010),
           ledger_account(1100, "Lokaler", Account_type::text),
           ledger_account(1110, "Husleje", Account_type::expense, 1610),
           ledger_account(1150, "Husleje i alt", Account_type::expense_sum, 0, 1100),
           ledger_account(1160, "El", Account_type::expense, 1610),
           ledger_account(1190, "Lokaler i alt", Account_type::expense_sum, 0, 1100),
           ledger_account(1200, "Noter", Account_type::text),
           ledger_account(1300, "Finans", Account_type::text),
           ledger_account(1310, "Renter", Account_type::income),
           ledger_account(1390, "Finans i alt", Account_type::income_sum, 0, 1300),
           ledger_account(1999, "Resultat", Account_type::income_sum, 0, 1000),
           ledger_account(5000, "AKTIVER", Account_type::text),
           ledger_account(5100, "Bank", Account_type::asset, 6480),
           ledger_account(debtor_account, "Debitorer", Account_type::asset, 6190),
           ledger_account(5999, "Aktiver i alt", Account_type::asset_sum, 0, 5000),
           ledger_account(6000, "Moms", Account_type::liability, 7680),
           ledger_account(6100, "Skyldig løn", Account_type::liability, 7330),
           ledger_account(9000, "Kontrol", Account_type::sum_check, 0, 1000),
       })
    chart.add_account(account);
  return chart;
}

inline void post(Journal& journal, const std::vector<Posting>& postings) {
  std::vector<Posted_daybook_entry> posted;
  journal.add([&](const Journal&) { return postings; }, {}, posted);
}

// Over the year: Salg -2.100,40, El 300,00, Bank 1.300,40, Debitorer 750,00 (an invoice of
// 1.250,00 half paid), Moms -250,00, Skyldig løn 0,00 from two entries that cancel. One sale
// lies in January and one in November, outside a period from February to June.
inline Journal balance_journal() {
  Journal journal;
  journal.add_comment("Regnskab oprettet", Transaction_or_invoice_number());
  const auto on = [&](int voucher, Simple_date date, std::vector<std::pair<Account_or_invoice_number, const char*>> lines) {
    std::vector<Posting> postings;
    for (const auto& [account, amount] : lines)
      postings.push_back(Posting{Transaction_number(voucher), date, "tekst", account, kr(amount)});
    post(journal, postings);
  };
  on(1, Simple_date(2024, 1, 15), {{Account_number(5100), "1000,40"}, {Account_number(1020), "-1000,40"}});
  const Invoice_number invoice(1);
  post(journal, {Posting{invoice, Simple_date(2024, 3, 1), "Faktura", invoice, kr("1250")},
                 Posting{invoice, Simple_date(2024, 3, 1), "Faktura", Account_number(1020), kr("-1000")},
                 Posting{invoice, Simple_date(2024, 3, 1), "Faktura", Account_number(6000), kr("-250")}});
  on(2, Simple_date(2024, 4, 1), {{Account_number(6100), "200"}, {Account_number(5100), "-200"}});
  on(3, Simple_date(2024, 4, 2), {{Account_number(5100), "200"}, {Account_number(6100), "-200"}});
  on(4, Simple_date(2024, 5, 1), {{Account_number(1160), "300"}, {Account_number(5100), "-300"}});
  on(5, Simple_date(2024, 6, 1), {{Account_number(5100), "500"}, {invoice, "-500"}});
  on(6, Simple_date(2024, 11, 1), {{Account_number(5100), "100"}, {Account_number(1020), "-100"}});
  return journal;
}

}  // namespace valnor::testing
