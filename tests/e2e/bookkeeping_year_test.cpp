// A bookkeeper's year through the real program: each journey starts talvero on an X server of
// its own with a home folder of its own, works only through its windows, and then reads the
// files the program left.

#include "e2e/journey_steps.h"
#include "printing/pdf_printer.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/erst_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::allow_old_vouchers;
using testing::backup_recommended_title;
using testing::book_list_title;
using testing::choose_path;
using testing::Chooser_field;
using testing::create_book;
using testing::daybook_title;
using testing::drop_on_daybook_line;
using testing::files_added_title;
using testing::first_quarter;
using testing::post_daybook;
using testing::Private_display;
using testing::Talvero_driver;
using testing::type_lines;
using testing::Typed_line;
using testing::User_home;

const std::string posting_error_title = "Kassekladden kunne ikke bogføres";
const std::string drop_error_title = "Fejl ved tilføjelse af bilag";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream input(text);
  for (std::string line; std::getline(input, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream input(line);
  for (std::string word; input >> word;) words.push_back(word);
  return words;
}

// Whole kroner, halves away from zero, of an amount in øre.
std::int64_t whole_kroner(std::int64_t ore) { return ore >= 0 ? (ore + 50) / 100 : -((-ore + 50) / 100); }

// The regular accounts of the book that have entries, with their balances.
std::map<Account_number, Money> balances_of(const Book& book) {
  std::map<Account_number, Money> balances;
  for (const auto& [number, account] : book.book_accounts().chart.account_descriptions()) {
    const Account_or_invoice_number key(number);
    if (account.is_posting_account() && !book.journal().get_entries(book.book_accounts(), key).empty())
      balances[number] = book.journal().balance(book.book_accounts(), key);
  }
  return balances;
}

// The report file the authority takes, as the balances imply it: each standard account with
// the sum of the balances of the accounts that name it, in whole kroner, and the rounding
// row with what makes the rounded figures add up to zero.
std::vector<std::string> expected_erst_report(const Book& book, const Erst_chart& chart) {
  std::map<Erst_account_number, std::int64_t> ore;
  for (const auto& [number, balance] : balances_of(book))
    ore[book.book_accounts().chart.account_descriptions().at(number).erst_account_number()] += balance.amount();
  std::map<Erst_account_number, std::int64_t> kroner;
  std::int64_t rounded_sum = 0;
  for (const auto& [number, amount] : ore) {
    if (number == chart.rounding_row()) continue;
    kroner[number] = whole_kroner(amount);
    rounded_sum += kroner[number];
  }
  kroner[chart.rounding_row()] = -rounded_sum;
  std::vector<std::string> lines{"KONTONUMMER_20230131;KONTONAVN_20230131;VAERDI_20230131"};
  for (const auto& [number, amount] : kroner)
    lines.push_back(number.to_text() + ";" + chart.at(number).text + ";" + std::to_string(amount));
  return lines;
}

class Bookkeeping_year_test : public ::testing::Test {
protected:
  Private_display display;
  User_home home;
};

TEST_F(Bookkeeping_year_test, a_new_book_from_the_standard_chart_typed_and_posted_through_the_warnings) {
  ASSERT_FALSE(std::filesystem::exists(home.data_folder()));
  const auto started = std::chrono::steady_clock::now();
  Talvero_driver talvero(display, home);
  const unsigned long book_list = talvero.window(book_list_title);
  ASSERT_NE(book_list, 0u);
  const auto book_list_shown = std::chrono::steady_clock::now();
  std::cout << "fra start til bogliste: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(book_list_shown - started).count() << " ms"
            << std::endl;
  // The program made its data folder below HOME.
  EXPECT_TRUE(std::filesystem::is_regular_file(home.data_folder() / "index.csv"));

  const unsigned long daybook = create_book(talvero, "Demo ApS", "1/1 2025", "31/12 2025");
  ASSERT_NE(daybook, 0u);
  const std::filesystem::path folder = home.book_folder("Demo ApS");
  ASSERT_FALSE(folder.empty()) << testing::read_file(home.data_folder() / "index.csv");
  EXPECT_NE(testing::read_file(folder / "kontoplan.csv").find("Varekøb, Danmark"), std::string::npos);

  allow_old_vouchers(talvero, daybook);
  type_lines(talvero, daybook, first_quarter);
  talvero.screenshot(daybook, "tur_kassekladde");

  // A receipt dropped on the third line becomes the file of voucher 3.
  const testing::Temporary_folder sources;
  testing::write_file(sources / "kvittering 3.pdf", "%PDF-1.4\n% bilag\n");
  drop_on_daybook_line(talvero, daybook, 3, {sources / "kvittering 3.pdf"});
  talvero.window(files_added_title);
  EXPECT_EQ(talvero.last_message(files_added_title), "\"kvittering 3.pdf\" tilføjet til bilag 3\n");
  talvero.answer(files_added_title, {"Return"});

  // A fee in øre: the bank and the fee each round half a krone up in the report.
  type_lines(talvero, daybook, {{"11", "31/3 2025", "Bankgebyr marts", "2250", "KFRI", "10,50", "", "5310"}});
  post_daybook(talvero, daybook, folder, "Bankgebyr marts");

  // The result and balance, and an account sheet, as the posting left them.
  talvero.keys(talvero.window(daybook_title("Demo ApS")), {"alt+6"});
  const unsigned long balance_view = talvero.window_starting("Talvero - Demo ApS - Resultat og balance");
  ASSERT_NE(balance_view, 0u);
  talvero.screenshot(balance_view, "tur_balance");

  // F11 maps the balances onto the standard chart; F12 writes the report, for a book not yet
  // closed once the user confirms, into the file the user names in the chooser.
  const testing::Temporary_folder output;
  const std::filesystem::path report = output / "indberetning 2025.csv";
  talvero.keys(balance_view, {"F11"});
  talvero.answer("Talvero", {"alt+j"});
  const std::string erst_title = "Talvero - Demo ApS - ERST format for perioden 2025-01-01 til 2025-12-31";
  const unsigned long erst_dialogue = talvero.window(erst_title);
  ASSERT_NE(erst_dialogue, 0u);
  talvero.screenshot(erst_dialogue, "tur_erst");
  talvero.keys(erst_dialogue, {"F12"});
  talvero.answer("Talvero", {"alt+j"});
  choose_path(talvero, "Vælg navn og placering for indberetningsfil - OBS: SKAL hedde '.csv' til efternavn", Chooser_field::proposed_name,
              report);
  testing::wait_until([&] { return std::filesystem::exists(report); }, Talvero_driver::default_bound,
                      "indberetningsfilen");
  talvero.answer(erst_title, {"Escape"});

  // ctrl+p prints the balance; the print dialogue's Enter saves it as PDF where the user says.
  const std::filesystem::path printout = output / "balance 2025.pdf";
  talvero.keys(balance_view, {"ctrl+p"});
  // The dialogue stays while its chooser is open.
  talvero.keys(talvero.window("Talvero - udskrift"), {"Return"});
  choose_path(talvero, "Vælg destinationsfil", Chooser_field::empty, printout);
  talvero.wait_until_gone("Talvero - udskrift");
  testing::wait_until([&] { return std::filesystem::exists(printout); }, Talvero_driver::default_bound,
                      "balancen som PDF");
  talvero.keys(balance_view, {"alt+4"});
  unsigned long account_view = talvero.window_starting("Talvero - Demo ApS - Konto");
  ASSERT_NE(account_view, 0u);
  // The bank's sheet: its number typed into the "Konto" field below the table.
  talvero.click(account_view, 200, 616);
  talvero.keys(account_view, {"ctrl+a"});
  talvero.type(account_view, "5310");
  talvero.keys(account_view, {"Tab"});
  account_view = talvero.window("Talvero - Demo ApS - Konto 5310: Bank");
  ASSERT_NE(account_view, 0u);
  talvero.screenshot(account_view, "tur_kontokort");
  EXPECT_EQ(talvero.close_and_wait(account_view), 0) << talvero.errors();

  Talvero_user_files user_files(home.data_folder());
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  Book book(&user_files, &backup_settings, &temporary_settings, std::string("Demo ApS"));
  EXPECT_TRUE(book.daybook().empty());
  ASSERT_EQ(book.vouchers().voucher_list().size(), 1u);
  EXPECT_TRUE(book.daybook_vouchers().voucher_list().empty());
  const auto balance = [&](int account) {
    return book.journal().balance(book.book_accounts(), Account_or_invoice_number(Account_number(account))).to_text(true);
  };
  struct Expected {
    int account;
    const char* balance;
  };
  const Expected expected[] = {
      {5310, "39.339,50"},   // the bank: 40.000 + 12.500 + 6.250 - 8.000 - 5.000 - 1.250 - 3.000 - 150 - 2.000 - 10,50
      {5300, "1.200,00"},    // the cash: 2.000 in, 800 for lunch
      {5610, "-40.000,00"},  // the share capital
      {1100, "-15.000,00"},  // sales without their VAT
      {5810, "-3.750,00"},   // sales VAT
      {1210, "6.400,00"},    // purchases without their VAT
      {5820, "2.890,00"},    // purchase VAT: 1.600 + 1.000 + 250 + 40 (a quarter of a restaurant's VAT)
      {2030, "760,00"},      // the lunch, with the VAT that may not be deducted
      {2280, "3.000,00"},    // insurance, without VAT
      {2250, "160,50"},      // the bank's fees
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.account);
    EXPECT_EQ(balance(e.account), e.balance);
  }

  const Erst_chart erst_chart(std::filesystem::path(VALNOR_RESOURCES_DIR) / "ERST_kontoplan.csv");
  const std::vector<std::string> expected_report = expected_erst_report(book, erst_chart);
  EXPECT_EQ(lines_of(testing::read_file(report)), expected_report);
  // The fixture rounds: two halves up, so the rounding row takes one krone back.
  EXPECT_NE(std::find(expected_report.begin(), expected_report.end(),
                      erst_chart.rounding_row().to_text() + ";Øreafrunding/kassedifferencer;-1"),
            expected_report.end());

  // The printout names the book and the period, and each account with entries shows the
  // engine's balance, without sign, as the last figure of its line: in the column "saldo
  // debet" when it is zero or more, in "saldo kredit" when it is less.
  testing::expect_valid_pdf(printout);
  const std::string printed = testing::pdf_text(printout);
  EXPECT_NE(printed.find("Demo ApS"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Resultat og balance for perioden 2025-01-01 til 2025-12-31"), std::string::npos) << printed;
  // The printout is set in a fixed-width font, 132 characters across the landscape page.
  const std::vector<std::string> lines =
      testing::fixed_width_lines(printout, mm_to_points(Pdf_geometry::a4(false).print_width_mm) / 132);
  const auto headings = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return words_of(line) == std::vector<std::string>{"debet", "kredit", "debet", "kredit"};
  });
  ASSERT_NE(headings, lines.end()) << printed;
  const std::size_t debit_end = headings->rfind("debet") + 5;
  const std::size_t credit_end = headings->size();
  std::map<std::string, std::string> printed_balances;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = words_of(line);
    if (words.size() < 3) continue;
    // pdftotext places the characters on its grid within a column or two.
    const auto distance = [&](std::size_t end) { return std::max(line.size(), end) - std::min(line.size(), end); };
    const char* side = distance(debit_end) < distance(credit_end) ? " debet" : " kredit";
    printed_balances[words.front()] = words.back() + side;
  }
  for (const auto& [number, amount] : balances_of(book)) {
    SCOPED_TRACE(number.to_text());
    EXPECT_EQ(printed_balances[number.to_text()],
              amount.absolute_value().to_text(false) + (amount.is_negative() ? " kredit" : " debet"))
        << printed;
  }
}

// A year's daybook at once: 1.000 lines pasted from a spreadsheet, each its own voucher, sales
// and purchases through the bank, posted through the warnings. The times from the start to the
// book list and from F10 to the emptied daybook are printed; nothing asserts on them.
TEST_F(Bookkeeping_year_test, a_thousand_pasted_lines_are_posted_whole) {
  const int line_count = 1000;
  std::string clipboard;
  std::int64_t bank_ore = 0;
  for (int n = 1; n <= line_count; ++n) {
    // From 2 January to 30 December: the year's first and last days are the auditor's.
    const std::chrono::year_month_day day{std::chrono::sys_days{std::chrono::year{2025} / 1 / 2} +
                                          std::chrono::days{(n - 1) * 362 / (line_count - 1)}};
    const std::string date = std::to_string(static_cast<unsigned>(day.day())) + "/" +
                             std::to_string(static_cast<unsigned>(day.month())) + " 2025";
    // Whole kroner and øre that vary, a sale on odd lines and a purchase on even ones.
    const std::int64_t ore = 10000 + (n * 7919) % 500000;
    const std::string typed =
        std::to_string(ore / 100) + "," + (ore % 100 < 10 ? "0" : "") + std::to_string(ore % 100);
    const bool sale = n % 2 == 1;
    bank_ore += sale ? ore : -ore;
    const std::vector<std::string> cells{std::to_string(n),  date,  "Linje " + std::to_string(n),
                                         sale ? "1100" : "1210", sale ? "S25" : "KFULD", sale ? "" : typed,
                                         sale ? typed : "", "5310"};
    for (std::size_t c = 0; c < cells.size(); ++c) clipboard += (c ? "\t\"" : "\"") + cells[c] + "\"";
    clipboard += "\n";
  }

  std::filesystem::path folder;
  {
    const auto started = std::chrono::steady_clock::now();
    Talvero_driver talvero(display, home);
    ASSERT_NE(talvero.window(book_list_title), 0u);
    std::cout << "fra start til bogliste: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
              << " ms" << std::endl;
    const unsigned long daybook = create_book(talvero, "Travl ApS", "1/1 2025", "31/12 2025");
    ASSERT_NE(daybook, 0u);
    folder = home.book_folder("Travl ApS");
    allow_old_vouchers(talvero, daybook);
    talvero.paste(daybook, clipboard);

    const auto f10 = std::chrono::steady_clock::now();
    // The daybook empties as the question after the posting goes, which post_daybook waits for.
    post_daybook(talvero, daybook, folder, "\"Linje " + std::to_string(line_count) + "\"");
    std::cout << "fra F10 til tømt kassekladde med " << line_count << " linjer: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - f10).count()
              << " ms" << std::endl;
    EXPECT_EQ(talvero.close_and_wait(talvero.window(daybook_title("Travl ApS"))), 0) << talvero.errors();
  }

  Talvero_user_files user_files(home.data_folder());
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  Book book(&user_files, &backup_settings, &temporary_settings, std::string("Travl ApS"));
  EXPECT_TRUE(book.daybook().empty());
  std::vector<int> missing;
  for (int n = 1; n <= line_count; ++n)
    if (!book.journal().contains_transaction_number(Transaction_or_invoice_number(Transaction_number(n))))
      missing.push_back(n);
  EXPECT_EQ(missing, std::vector<int>{});
  EXPECT_EQ(book.journal().balance(book.book_accounts(), Account_or_invoice_number(Account_number(5310))).amount(),
            bank_ore);
}

// Each bad input is refused with a Danish message, and the journal on the disk stays as it
// was; a book whose journal was damaged behind the program's back refuses to open, naming the
// file, and the other books still open.
TEST_F(Bookkeeping_year_test, bad_input_is_refused_in_danish_and_nothing_stored_is_lost) {
  const testing::Temporary_folder sources;
  testing::write_file(sources / "noter.txt", "Husk at ringe til banken\n");
  std::filesystem::path folder;
  std::string journal;
  {
    Talvero_driver talvero(display, home);
    create_book(talvero, "Anden ApS", "1/1 2025", "31/12 2025");
    talvero.keys(talvero.window(daybook_title("Anden ApS")), {"ctrl+o"});
    const unsigned long daybook = create_book(talvero, "Demo ApS", "1/1 2025", "31/12 2025");
    ASSERT_NE(daybook, 0u);
    folder = home.book_folder("Demo ApS");
    allow_old_vouchers(talvero, daybook);
    type_lines(talvero, daybook, {first_quarter.begin(), first_quarter.begin() + 2});
    post_daybook(talvero, daybook, folder, "Varekøb");
    journal = testing::read_file(folder / "posteringer.csv");

    struct Case {
      const char* description;
      Typed_line line;
      std::string message;
    };
    const std::string lead = "Fejl ved bogføring af kassekladde:\nKassekladde linje 1: ";
    const Case cases[] = {
        {"an amount with two decimal commas",
         {"3", "2/1 2025", "Salg", "1100", "S25", "", "12,3,4", "5310"},
         lead + "\"12,3,4\" er ikke et gyldigt beløb"},
        {"a date that does not exist",
         {"3", "31-02-2025", "Salg", "1100", "S25", "", "100,00", "5310"},
         lead + "Datoen er ikke valid"},
        {"an account the chart lacks",
         {"3", "2/1 2025", "Salg", "4711", "S25", "", "100,00", "5310"},
         lead + "Konto \"4711\" er ikke gyldig"},
        {"a voucher that does not balance",
         {"3", "2/1 2025", "Salg", "1100", "S25", "", "100,00", ""},
         lead + "Bilagsnummer 3 balancerer ikke for datoen 2025-01-02 - ubalancen er -100,00 kr"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.description);
      type_lines(talvero, daybook, {c.line});
      talvero.keys(daybook, {"F10"});
      talvero.window(posting_error_title);
      EXPECT_EQ(talvero.last_message(posting_error_title), c.message);
      talvero.answer(posting_error_title, {"Return"});
      EXPECT_EQ(testing::read_file(folder / "posteringer.csv"), journal);
      // The line goes again, for the next case to start on an empty daybook.
      talvero.keys(daybook, {"ctrl+a", "ctrl+f"});
    }

    drop_on_daybook_line(talvero, daybook, 2, {sources / "noter.txt"});
    talvero.window(drop_error_title);
    EXPECT_EQ(talvero.last_message(drop_error_title), "Disse filer blev ikke tilføjet:\n\"noter.txt\": Filen " + (sources / "noter.txt").string() + " er ikke af typen pdf, tiff, jpg, png eller webp\n");
    talvero.answer(drop_error_title, {"Return"});
    EXPECT_EQ(talvero.close_and_wait(talvero.window(daybook_title("Demo ApS"))), 0) << talvero.errors();
  }
  EXPECT_EQ(testing::read_file(folder / "posteringer.csv"), journal);

  // A changed text: the file no longer matches its checksum.
  std::string damaged = journal;
  damaged.replace(damaged.find("Varekøb"), std::string("Varekøb").size(), "Varekob");
  testing::write_file(folder / "posteringer.csv", damaged);
  Talvero_driver talvero(display, home);
  const unsigned long book_list = talvero.window(book_list_title);
  talvero.screenshot(book_list, "tur_hovedvindue");
  talvero.keys(book_list, {"D", "Return"});
  talvero.window("Fejl ved indlæsning af regnskab");
  EXPECT_NE(talvero.last_message("Fejl ved indlæsning af regnskab").find("posteringer.csv"), std::string::npos)
      << talvero.last_message("Fejl ved indlæsning af regnskab");
  talvero.answer("Fejl ved indlæsning af regnskab", {"Return"});
  talvero.keys(talvero.window(book_list_title), {"A", "Return"});
  talvero.answer(backup_recommended_title, {"Return"});
  const unsigned long other = talvero.window(daybook_title("Anden ApS"));
  EXPECT_NE(other, 0u);
  EXPECT_EQ(talvero.close_and_wait(other), 0) << talvero.errors();
  EXPECT_EQ(testing::read_file(folder / "posteringer.csv"), damaged);
}

}  // namespace
}  // namespace valnor
