// A bookkeeper's year through the real program: each journey starts talvero on an X server of
// its own with a home folder of its own, works only through its windows, and then reads the
// files the program left.

#include "e2e/journey_steps.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::allow_old_vouchers;
using testing::book_list_title;
using testing::create_book;
using testing::daybook_title;
using testing::first_quarter;
using testing::line_y;
using testing::post_daybook;
using testing::Private_display;
using testing::Talvero_driver;
using testing::type_lines;
using testing::Typed_line;
using testing::User_home;

const std::string posting_error_title = "Kassekladden kunne ikke bogføres";
const std::string drop_error_title = "Fejl ved tilføjelse af bilag";
const std::string files_added_title = "Bilagsfiler tilføjet";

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
  talvero.drop_files(daybook, 300, line_y(3), {sources / "kvittering 3.pdf"});
  talvero.window(files_added_title);
  EXPECT_EQ(talvero.last_message(files_added_title), "\"kvittering 3.pdf\" tilføjet til bilag 3\n");
  talvero.answer(files_added_title, {"Return"});

  post_daybook(talvero, daybook, folder, "Frokost med kunde");

  // The result and balance, and an account sheet, as the posting left them.
  talvero.keys(talvero.window(daybook_title("Demo ApS")), {"alt+6"});
  const unsigned long balance_view = talvero.window_starting("Talvero - Demo ApS - Resultat og balance");
  ASSERT_NE(balance_view, 0u);
  talvero.screenshot(balance_view, "tur_balance");
  talvero.keys(balance_view, {"alt+4"});
  const unsigned long account_view = talvero.window_starting("Talvero - Demo ApS - Konto");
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
      {5310, "39.350,00"},   // the bank: 40.000 + 12.500 + 6.250 - 8.000 - 5.000 - 1.250 - 3.000 - 150 - 2.000
      {5300, "1.200,00"},    // the cash: 2.000 in, 800 for lunch
      {5610, "-40.000,00"},  // the share capital
      {1100, "-15.000,00"},  // sales without their VAT
      {5810, "-3.750,00"},   // sales VAT
      {1210, "6.400,00"},    // purchases without their VAT
      {5820, "2.890,00"},    // purchase VAT: 1.600 + 1.000 + 250 + 40 (a quarter of a restaurant's VAT)
      {2030, "760,00"},      // the lunch, with the VAT that may not be deducted
      {2280, "3.000,00"},    // insurance, without VAT
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.account);
    EXPECT_EQ(balance(e.account), e.balance);
  }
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

    talvero.drop_files(daybook, 200, 120, {sources / "noter.txt"});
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
  talvero.answer("Sikkerhedskopiering anbefales", {"Return"});
  const unsigned long other = talvero.window(daybook_title("Anden ApS"));
  EXPECT_NE(other, 0u);
  EXPECT_EQ(talvero.close_and_wait(other), 0) << talvero.errors();
  EXPECT_EQ(testing::read_file(folder / "posteringer.csv"), damaged);
}

}  // namespace
}  // namespace valnor
