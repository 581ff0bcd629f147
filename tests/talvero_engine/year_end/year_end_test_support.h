#pragma once
// Books at the end of their period: a posted journal written straight into the book folder,
// as the tests of the year-end close need it.

#include "talvero_engine/book_test_support.h"

#include <string>
#include <vector>

namespace valnor::testing {

// One posting of the journal: its voucher, account (or invoice) and signed amount as stored.
struct Stored_posting {
  std::string bilag;
  std::string konto;
  std::string amount;
};

// Replaces the journal of the book in the folder: the comment of its making, then the
// postings on 1 March 2024.
inline void store_journal(const std::filesystem::path& folder, const std::vector<Stored_posting>& postings) {
  std::string journal =
      "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n"
      "\"1\";\"2024-01-01T08:00:00Z|a|b\";;\"2024-01-01\";\"Regnskab oprettet\";;\n";
  int sequence = 2;
  for (const Stored_posting& posting : postings)
    journal += "\"" + std::to_string(sequence++) + "\";\"2024-03-01T08:00:00Z|a|b\";\"" + posting.bilag +
               "\";\"2024-03-01\";\"Postering\";\"" + posting.konto + "\";\"" + posting.amount + "\"\n";
  rewrite_book_file(folder / "posteringer.csv", journal);
}

// A sale of 1.000 kr with 250 kr VAT into the bank, cash moved in and out again (nothing
// left on it), and 100 kr taken out privately.
inline const std::vector<Stored_posting> year_of_trade = {
    {"1", "5310", "1.250,00"}, {"1", "1100", "-1.000,00"}, {"1", "5810", "-250,00"},
    {"2", "5300", "200,00"},   {"2", "5310", "-200,00"},   {"3", "5300", "-200,00"},
    {"3", "5310", "200,00"},   {"4", "5630", "100,00"},    {"4", "5310", "-100,00"}};

}  // namespace valnor::testing
