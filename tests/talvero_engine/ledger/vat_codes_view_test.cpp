/*
 * Checks the VAT-code view of a book: its text, its print headings and printout, and refreshing
 * the book's codes from an installation. small_vat_codes writes a small VAT-code file and loads
 * it, book_with_small_vat_codes makes a book that holds those codes, and small_vat_code_lines is
 * the text they must give. The print test runs the printout through a page formatter into a PDF
 * and looks for each line in the extracted text. The refresh tests check that a successful refresh
 * replaces the codes and reaches the book's files, and that a refused one changes neither the
 * codes nor the book folder.
 */
#include "talvero_engine/ledger/vat_codes_view.h"

#include "printing/page_formatter.h"
#include "printing/pdf_driver.h"
#include "support/expect_error.h"
#include "support/pdf_checks.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/installation_test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::folder_contents;

// Two specifications of one code given newest first, a comment on one of them, and a code
// whose purchase VAT is deducted in part.
Vat_codes small_vat_codes(const testing::Temporary_folder& folder) {
  const std::filesystem::path path = folder / "momskoder.csv";
  // Fields are quoted and separated by semicolons. The two S25 rows are given newest first, so the
  // view must sort them.
  testing::write_file(path,
                      "\"momskode\";\"momskonto\";\"gyldig fra\";\"procentsats\";\"fradragsfaktor\";\"kommentar\"\n"
                      "\"S25\";\"5810\";\"2024-07-01\";\"12.5\";\"1\";\"\"\n"
                      "\"S25\";\"5810\";\"2019-01-01\";\"25\";\"1\";\"Salg\"\n"
                      "\"K\";\"5820\";\"2019-01-01\";\"25\";\"0.75\";\"Køb\"\n");
  return Vat_codes(path);
}

// There is one line per specification, sorted by code and then by valid-from date, so the older
// S25 comes first. A comment follows the code in parentheses. The deduction factor, printed with a
// decimal comma and six decimals, appears only on K, the code whose factor is not 1.
const std::string small_vat_code_lines =
    "K (Køb): 25%, fradragsfaktor 0,750000, gyldig fra 2019-01-01, momskonto \"5820\"\n"
    "S25 (Salg): 25%, gyldig fra 2019-01-01, momskonto \"5810\"\n"
    "S25: 12.5%, gyldig fra 2024-07-01, momskonto \"5810\"\n";

Book book_with_small_vat_codes(Book_environment& environment, const std::string& name = "Firma") {
  const testing::Temporary_folder folder;
  Book_content content;
  content.vat_codes = small_vat_codes(folder);
  return environment.new_book(name, content);
}

TEST(vat_codes_view_test, every_specification_is_a_line_by_code_and_date) {
  Book_environment environment;
  const Book book = book_with_small_vat_codes(environment);
  // The view opens with a line naming the book and a blank line; with no codes, that is all it
  // holds.
  EXPECT_EQ(vat_codes_text(book), "Momskoder for regnskabet Firma\n\n" + small_vat_code_lines);
  Book_content content;
  content.vat_codes = Vat_codes();
  EXPECT_EQ(vat_codes_text(environment.new_book("Uden moms", content)), "Momskoder for regnskabet Uden moms\n\n");
}

TEST(vat_codes_view_test, the_printout_carries_the_lines_under_the_books_name) {
  Book_environment environment;
  const Book book = book_with_small_vat_codes(environment, "Firma 2024");
  // The printout has the book's name and the title as page headings in place of the view's heading
  // line.
  EXPECT_EQ(vat_codes_print_headings(book), (std::vector<std::string>{"Firma 2024", "Momskoder"}));
  EXPECT_EQ(vat_codes_printout(book), small_vat_code_lines);

  const testing::Temporary_folder folder;
  const std::filesystem::path pdf = folder / "momskoder.pdf";
  {
    const std::unique_ptr<Text_printer> printer = make_pdf_text_printer(80, true, pdf);
    {
      Page_formatter formatter(*printer);
      for (const std::string& heading : vat_codes_print_headings(book)) formatter.add_heading(heading);
      formatter << vat_codes_printout(book);
    }
    printer->finish();
  }
  testing::expect_valid_pdf(pdf);
  const std::string text = testing::pdf_text(pdf);
  for (const char* expected : {"Firma 2024", "Momskoder", "Side 1 af 1",
                               "K (Køb): 25%, fradragsfaktor 0,750000, gyldig fra 2019-01-01, momskonto \"5820\"",
                               "S25 (Salg): 25%, gyldig fra 2019-01-01, momskonto \"5810\"",
                               "S25: 12.5%, gyldig fra 2024-07-01, momskonto \"5810\""}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
  // The view's own heading line is not printed.
  EXPECT_EQ(text.find("Momskoder for regnskabet"), std::string::npos);
}

TEST(vat_codes_view_test, a_refresh_takes_the_installations_codes_into_a_writable_book) {
  const testing::Shipped_installation shipped;
  Book_environment environment;
  {
    Book book = book_with_small_vat_codes(environment);
    // The installation's codes replace the book's own: K from the small file is gone and the
    // installation's KFULD is there.
    refresh_vat_codes_from_installation(book, shipped.installation);
    EXPECT_EQ(vat_codes_text(book).find("K (Køb)"), std::string::npos);
    EXPECT_NE(vat_codes_text(book).find("KFULD (Indgående moms (DK), fuld fradrag (100%)): 25%"), std::string::npos);
  }
  // Opening the book again from its folder shows that the refresh was written, not just kept in
  // memory.
  EXPECT_TRUE(environment.open("Firma").vat_codes().is_defined("KFULD"));
}

TEST(vat_codes_view_test, a_refused_refresh_keeps_the_books_codes) {
  // This second installation has its VAT-code file removed, so a refresh from it cannot read any
  // codes.
  const testing::Charts_installation damaged({"a.csv"});
  const Installation without_vat_codes = damaged.installation();
  std::filesystem::remove(without_vat_codes.vat_codes_file());
  const testing::Shipped_installation shipped;
  struct Case {
    const char* what;
    const Installation& installation;
    bool read_only;
    std::string message;
  };
  const Case cases[] = {
      {"a write-protected book", shipped.installation, true, "Regnskabet er skrivebeskyttet"},
      {"no file in the installation", without_vat_codes, false,
       "Fejl ved læsning af fil med momskoder, \"" + without_vat_codes.vat_codes_file().string() +
           "\":\nfilen kunne ikke åbnes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book book = book_with_small_vat_codes(environment);
    if (c.read_only) book.set_read_only(true);
    // Records the folder contents before the refused call; the comparison afterwards shows that
    // nothing was written or left behind.
    const auto files = folder_contents(book.folder());
    testing::expect_runtime_error([&] { refresh_vat_codes_from_installation(book, c.installation); }, c.message);
    EXPECT_EQ(vat_codes_printout(book), small_vat_code_lines);
    EXPECT_EQ(folder_contents(book.folder()), files);
  }
}

}  // namespace
}  // namespace valnor
