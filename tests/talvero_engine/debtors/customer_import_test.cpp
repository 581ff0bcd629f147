/*
 * Tests how a customer file, separated by semicolons, tabs or commas, is read into a
 * Customer_import. Its customers list holds the accepted rows. Its skipped text reports each row
 * whose name or shortcut already exists, either in the register passed in or in an earlier row.
 * Rows with an empty name or shortcut, or a file not in UTF-8, throw and end the whole import. The
 * last test reads real files through read_customer_import_file and shows that a refused file
 * leaves the book's folder as it was. It also shows that accepted customers reach the book only
 * through a later add_customers call.
 */
#include "talvero_engine/debtors/customer_import.h"

#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/debtors_test_support.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <iostream>
#include <vector>

#include <sstream>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::debtor_book;
using testing::expect_runtime_error;
using testing::folder_contents;
using testing::make_customer;
using testing::Temporary_folder;
using testing::write_file;

// The book's own customer, whose shortcut an import row may repeat as its name.
Customer_register book_customers() {
  Customer_register customers;
  customers.add_or_update(make_customer("u-bo", "BJ", "Bo Jensen"), false);
  return customers;
}

// Parses the text as a file, checked against a fresh book_customers register on each call, so no
// accepted row carries over from one case to the next.
Customer_import imported(const std::string& file) {
  std::istringstream input(file);
  return read_customer_import(input, book_customers());
}

// Joins shortcut and name with "/" so one expected string checks both, in the order the import
// keeps the accepted rows.
std::vector<std::string> shortcuts_and_names(const Customer_import& import) {
  std::vector<std::string> texts;
  for (const Customer& customer : import.customers) texts.push_back(customer.genvej + "/" + customer.navn);
  return texts;
}

// The eleven column names; the first data row after it is reported as "Linje 2", as the expected
// texts show.
const std::string header = "genvej;navn;email;telefon;adresse1;adresse2;adresse3;adresse4;cvr;note1;note2\n";

TEST(customer_import_test, checks_each_row_against_the_book_and_the_rows_before_it) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> customers;  // genvej/navn in file order
    std::string skipped;
  };
  const Case cases[] = {
      {"header only", header, {}, ""},
      {"a name repeated in other letter case on line 3",
       header + "acme;Acme ApS\nACME2;ACME APS\nmax;Max\n",
       {"acme/Acme ApS", "max/Max"},
       "Linje 3: Kunde med navn eller genvej 'ACME APS' findes allerede\n- posten overspringes\n"},
      {"a name that is a shortcut of the book, then a shortcut that is a name of the book",
       header + "x;bj\n\"bo jensen\";Bo J\n",
       {},
       "Linje 2: Kunde med navn eller genvej 'bj' findes allerede\n- posten overspringes\n"
       "Linje 3: Kunde med navn eller genvej 'bo jensen' findes allerede\n- posten overspringes\n"},
      {"a shortcut that an earlier row has as its name; empty lines count",
       header + "a;Anna\n\n\nanna;Anden\n",
       {"a/Anna"},
       "Linje 5: Kunde med navn eller genvej 'anna' findes allerede\n- posten overspringes\n"},
      {"a name that is its own shortcut", header + "Ib;ib\n", {"Ib/ib"}, ""},
      {"blanks around the fields are trimmed", header + " k1 ;  Kunde 1 \n", {"k1/Kunde 1"}, ""},
      {"TAB separators, CR LF line ends and a byte-order mark",
       "\xEF\xBB\xBFgenvej\tnavn\temail\r\nk1\tKunde 1\tk1@example.dk\r\nk2\tKunde 2\r\n",
       {"k1/Kunde 1", "k2/Kunde 2"},
       ""},
      {"comma separators and quoted fields",
       "genvej,navn,email\nk1,\"Kunde, den første\",x\n",
       {"k1/Kunde, den første"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Customer_import import = imported(c.file);
    EXPECT_EQ(shortcuts_and_names(import), c.customers);
    EXPECT_EQ(import.skipped, c.skipped);
  }
  // Even with no customers the count is written as a number, "0 kunde(r)".
  EXPECT_EQ(customers_added_text(imported(header).customers.size()), "0 kunde(r) tilføjet");
}

// A file of many rows that are all taken is told in a box the user can read: the first rows,
// and how many more.
TEST(customer_import_test, names_the_first_skipped_rows_and_counts_the_rest) {
  // Builds count rows with distinct shortcuts k0, k1, … all named "Bo Jensen", the book customer's
  // name, so every row is skipped.
  const auto taken_rows = [](int count) {
    std::string file = header;
    for (int row = 0; row < count; ++row) file += "k" + std::to_string(row) + ";Bo Jensen\n";
    return file;
  };
  std::string listed;
  for (int line = 2; line < 8; ++line)
    listed += "Linje " + std::to_string(line) + ": Kunde med navn eller genvej 'Bo Jensen' findes allerede\n"
              "- posten overspringes\n";
  // Six skipped rows are all named with no summary. With 25 rows the same six lines come first,
  // and then the remaining 25 − 6 = 19 are counted in one line.
  EXPECT_EQ(imported(taken_rows(6)).skipped, listed);
  const Customer_import import = imported(taken_rows(25));
  EXPECT_EQ(import.skipped, listed + "Yderligere 19 poster overspringes af samme grund\n");
  EXPECT_TRUE(import.customers.empty());
}

TEST(customer_import_test, reads_eleven_columns_into_the_fields_and_gives_each_customer_a_uuid) {
  // Row k1 has thirteen fields: the two beyond eleven land nowhere, so mere3 and mere4 stay empty.
  // Row k2 has only two fields, so the rest of its fields are empty.
  const Customer_import import = imported(header + "k1;Kunde;e;t;a1;a2;a3;a4;cvr;n1;n2;ekstra;ekstra\nk2;Kort\n");
  ASSERT_EQ(import.customers.size(), 2u);
  const Customer& full = import.customers[0];
  EXPECT_EQ((std::vector<std::string>{full.email, full.telefon, full.adresse1, full.adresse2, full.adresse3,
                                      full.adresse4, full.cvr, full.note1, full.note2, full.mere3, full.mere4}),
            (std::vector<std::string>{"e", "t", "a1", "a2", "a3", "a4", "cvr", "n1", "n2", "", ""}));
  const Customer& short_row = import.customers[1];
  EXPECT_EQ(short_row.email + short_row.note2, "");
  // 36 characters is the length of a uuid in its usual hyphenated text form, and each row gets its
  // own.
  EXPECT_EQ(full.internal_uuid.size(), 36u);
  EXPECT_NE(full.internal_uuid, short_row.internal_uuid);
}

TEST(customer_import_test, a_row_the_register_refuses_or_a_file_the_reader_refuses_ends_the_import) {
  struct Case {
    const char* what;
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"an empty name after good rows", header + "k1;Kunde 1\n\nk2;\nk3;Kunde 3\n",
       "Linje 4: Kundenavn må ikke være tomt"},
      {"a name but no shortcut", header + "k1;Kunde 1\n;Kunde 2\n", "Linje 3: Genvej må ikke være tom"},
      {"UTF-16", std::string("\xFF\xFEg\0e\0n\0v\0e\0j\0\n\0", 16),
       "Filen er i UTF-16 format (det, Microsoft kalder \"Unicode\"). Dette understøttes ikke - brug venligst UTF-8"},
      {"not UTF-8", header + "k1;K\xE6rg\xE5rd\n", "Filen er ikke i utf8-format! Linje 2"},
      // Valid UTF-8, but invisible: the character is named.
      {"a byte-order mark inside a quoted name", header + "k1;\"\xEF\xBB\xBFKunde\"\n",
       "Linje 2: Feltet \"navn\" kan ikke gemmes: teksten begynder med det usynlige tegn U+FEFF (byte-order-mark)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lambda throws away the result; only the thrown message is compared.
    expect_runtime_error([&] { imported(c.file); }, c.expected);
  }
}

// The whole file is read before the book is asked, so a refused file adds nobody and the book's
// files stay as they were.
TEST(customer_import_test, a_file_is_added_whole_or_not_at_all) {
  Book_environment environment;
  Book book = debtor_book(environment, {make_customer("u-bo", "BJ", "Bo Jensen")}, {});
  Temporary_folder files;
  write_file(files / "gode.csv", header + "k1;Kunde 1\nk2;bj\n");
  write_file(files / "daarlige.csv", header + "k3;Kunde 3\nk4;\n");
  // A snapshot of the book's folder, compared at the end after every refused read.
  const auto before = folder_contents(book.folder());

  expect_runtime_error([&] { read_customer_import_file(files / "daarlige.csv", book.customers()); },
                       "Linje 3: Kundenavn må ikke være tomt");
  // Each file that cannot be read is named with the reason; a named pipe is refused at once
  // instead of waiting for a writer for ever.
  ASSERT_EQ(::mkfifo((files / "kanal.csv").c_str(), 0600), 0);
  // Each case's message puts the quoted path on the first line and the reason on the next. The
  // file written here is the one the case without read access is about.
  write_file(files / "lukket.csv", header + "k5;Kunde 5\n");
  struct Case {
    const char* name;
    std::string reason;
  };
  // With an empty name, files / "" names the temporary folder itself, which gives the "mappe"
  // reason.
  std::vector<Case> cases = {
      {"mangler.csv", "Filen eller mappen findes ikke."},
      {"", "Det er en mappe, ikke en fil."},
      {"kanal.csv", "Det er ikke en almindelig fil, men fx en navngiven kanal eller en enhed."},
  };
  const testing::Without_file_privileges user;
  const testing::Closed_path closed(files / "lukket.csv");
  // The case without read access is only checked when user.in_force() is true; otherwise the test
  // prints why_not and goes on with the other cases.
  if (user.in_force())
    cases.push_back({"lukket.csv", "Der er ikke adgang til at læse filen eller mappen."});
  else
    std::cout << "not tried, a file without read access: " << user.why_not() << "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_runtime_error([&] { read_customer_import_file(files / c.name, book.customers()); },
                         "Filen \"" + (files / c.name).string() + "\" kunne ikke åbnes\n" + c.reason);
  }
  // None of the refused reads changed a file of the book.
  EXPECT_EQ(folder_contents(book.folder()), before);

  const Customer_import import = read_customer_import_file(files / "gode.csv", book.customers());
  book.add_customers(import.customers);
  EXPECT_EQ(import.skipped, "Linje 3: Kunde med navn eller genvej 'bj' findes allerede\n- posten overspringes\n");
  EXPECT_EQ(customers_added_text(import.customers.size()), "1 kunde(r) tilføjet");
  EXPECT_EQ(book.customers().get_by_name_or_shortcut("k1").navn, "Kunde 1");
  EXPECT_EQ(book.journal().entries().back().text, "Ny kunde 'Kunde 1'");
}

}  // namespace
}  // namespace valnor
