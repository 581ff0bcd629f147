/*
 * Tests the product register: equality of Product, conversion to and from one CSV row, reading and
 * writing whole streams, and saving to and loading from a checksummed file. The helpers build a
 * sample product from a shortcut, a price text and an account number. They flatten every field
 * into strings, including the price's validity and the reserved mere1–mere4 texts, so comparisons
 * also see what operator== ignores. The write tests show that all products are checked before any
 * output, so a refused save leaves an empty stream or the old file on disk.
 */
#include "talvero_engine/records/product.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "core/fingerprint_protected_file.h"
#include "support/expect_error.h"
#include "support/fingerprinted_file.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

using testing::message_of;

// The uuid ends in two digits taken from the account, 10 + konto % 90: konto 1010 gives 1010 % 90
// = 20, so the uuid ends in "30", and konto 0 gives "10". An empty price text gives an unset
// Money.
Product product(const std::string& genvej, const std::string& price, std::int64_t konto) {
  Product result;
  result.uuid = "9f1c2b3a-0000-4000-8000-0000000000" + std::to_string(10 + konto % 90);
  result.genvej = genvej;
  result.tekst = "Timeløn, " + genvej;
  result.enhedspris = Money(std::string_view(price));
  result.enhed = "time";
  result.konto = Account_number(konto);
  result.momskode = "U25";
  return result;
}

// Compares what equality leaves out too, so a lost identity or reserved text shows.
std::vector<std::string> all_fields(const Product& p) {
  // The "v"/"-" mark sits beside the price text, so an unset price shows even where its text is
  // empty; the four reserved texts come last, in the order of the file's columns.
  return {p.uuid,     p.genvej,          p.tekst, p.enhedspris.to_signed_text(), p.enhedspris.is_valid() ? "v" : "-",
          p.enhed,    p.konto.to_text(), p.momskode, p.mere1, p.mere2, p.mere3, p.mere4};
}

std::vector<std::vector<std::string>> all_fields(const std::vector<Product>& products) {
  std::vector<std::vector<std::string>> result;
  for (const Product& p : products) result.push_back(all_fields(p));
  return result;
}

// A default product has every text empty, an unset price and an account whose text is empty;
// has_unit turns true once enhed holds text.
TEST(product_test, default_product_is_empty_with_unset_price_and_account) {
  const Product empty;
  EXPECT_EQ(all_fields(empty), std::vector<std::string>({"", "", "", "", "-", "", "", "", "", "", "", ""}));
  EXPECT_FALSE(empty.has_unit());
  Product with_unit;
  with_unit.enhed = "stk";
  EXPECT_TRUE(with_unit.has_unit());
}

// Each case changes one field of a copy of the same base product. The uuid and the reserved texts
// leave it equal. The shortcut (even only its case), text, price, unit, account and VAT code each
// make it differ.
TEST(product_test, equality_looks_at_what_the_user_sees) {
  const Product base = product("maling", "125,50", 1010);
  struct Case {
    const char* name;
    void (*change)(Product&);
    bool equal;
  };
  const Case cases[] = {
      {"identity", [](Product& p) { p.uuid = "andet"; }, true},
      {"reserved texts", [](Product& p) { p.mere1 = p.mere2 = p.mere3 = p.mere4 = "x"; }, true},
      {"shortcut case", [](Product& p) { p.genvej = "Maling"; }, false},
      {"text", [](Product& p) { p.tekst += "."; }, false},
      {"price", [](Product& p) { p.enhedspris = Money(std::string_view("125,51")); }, false},
      {"unit", [](Product& p) { p.enhed = "liter"; }, false},
      {"account", [](Product& p) { p.konto = Account_number(1020); }, false},
      {"VAT code", [](Product& p) { p.momskode = "U0"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Product changed = base;
    c.change(changed);
    EXPECT_EQ(changed == base, c.equal);
  }
  // An unset price is not a price of zero.
  Product unset = base;
  Product zero = base;
  unset.enhedspris = Money();
  zero.enhedspris = Money(std::string_view("0"));
  EXPECT_FALSE(unset == zero);
}

// The row has seven fields in file order. The price is Danish text with dot grouping and two
// decimals ("1234,5" becomes "1.234,50"), and the account is digits; an unset price and account 0
// both become empty fields. Reading the row back restores every field, uuid included.
TEST(product_test, row_holds_the_price_and_account_as_text) {
  struct Case {
    const char* name;
    std::string price;  // as typed
    std::int64_t konto;
    std::string price_field;
    std::string konto_field;
  };
  const Case cases[] = {
      {"grouped price", "1234,5", 1010, "1.234,50", "1010"},
      {"negative price", "-0,05", 99999, "-0,05", "99999"},
      {"unset price and account", "", 0, "", ""},
      {"millions", "2000000", 1, "2.000.000,00", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Product p = product("gv", c.price, c.konto);
    EXPECT_EQ(product_to_row(p), (csv::Row{p.uuid, "gv", p.tekst, c.price_field, "time", c.konto_field, "U25"}));
    const Product back = product_from_row(product_to_row(p));
    EXPECT_EQ(all_fields(back), all_fields(p));
  }
}

// product_from_row takes fields by position and leaves missing columns at their defaults; columns
// up to mere4 are read and a twelfth is dropped. An account that is no number, is 0 or is 100000
// stays unset, while "1010 Salg" keeps its leading 1010.
TEST(product_test, row_fields_are_read_by_column) {
  struct Case {
    const char* name;
    csv::Row row;
    std::vector<std::string> expected;  // as all_fields gives them
  };
  const Case cases[] = {
      {"three columns", {"u", "g", "t"}, {"u", "g", "t", "", "-", "", "", "", "", "", "", ""}},
      {"reserved columns are read",
       {"u", "g", "t", "10", "stk", "1010", "I25", "m1", "m2", "m3", "m4", "ignored"},
       {"u", "g", "t", "10,00", "v", "stk", "1010", "I25", "m1", "m2", "m3", "m4"}},
      {"account that is no number",
       {"u", "g", "t", "", "", "abc"},
       {"u", "g", "t", "", "-", "", "", "", "", "", "", ""}},
      {"account zero", {"u", "g", "t", "", "", "0"}, {"u", "g", "t", "", "-", "", "", "", "", "", "", ""}},
      {"account too large", {"u", "g", "t", "", "", "100000"}, {"u", "g", "t", "", "-", "", "", "", "", "", "", ""}},
      {"account with trailing text",
       {"u", "g", "t", "", "", "1010 Salg"},
       {"u", "g", "t", "", "-", "", "1010", "", "", "", "", ""}},
      {"English price", {"u", "g", "t", "1,234.50"}, {"u", "g", "t", "1.234,50", "v", "", "", "", "", "", "", ""}},
      // Texts are taken as they stand.
      {"blanks kept", {" u", "g ", " t "}, {" u", "g ", " t ", "", "-", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(all_fields(product_from_row(c.row)), c.expected);
  }
}

// The bad price is on the second data row, after a valid one, and read_products stops with
// std::invalid_argument naming the text; a number too large for an amount gives the same message.
TEST(product_test, a_price_that_is_no_amount_stops_the_reading) {
  struct Case {
    const char* price;
    const char* expected;
  };
  const Case cases[] = {
      {"gratis", "\"gratis\" er ikke et gyldigt beløb"},
      {"12 kr", "\"12 kr\" er ikke et gyldigt beløb"},
      // Too large for an amount: the same Danish words, not the amount's internal error.
      {"99999999999999999999", "\"99999999999999999999\" er ikke et gyldigt beløb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    std::istringstream input(std::string("uuid;genvej;tekst;enhedspris\nu1;ok;Ok;10\nu2;x;X;") + c.price + "\n");
    EXPECT_EQ(message_of<std::invalid_argument>([&] { read_products(input); }), c.expected);
  }
}

// This input uses tabs and CRLF line ends and has a blank line that is skipped. Both rows with the
// same uuid and shortcut are kept in order, and the short second row leaves its later fields at
// their defaults. A header alone, or no text at all, gives no products.
TEST(product_test, reads_rows_in_file_order_without_testing_uniqueness) {
  const std::string text =
      "uuid\tgenvej\ttekst\tenhedspris\tenhed\tkonto\tmomskode\r\n"
      "\r\n"
      "u1\tgv\tFørste\t1.234,50\ttime\t1010\tU25\r\n"
      "u1\tgv\tAnden, samme uuid og genvej\r\n";
  std::istringstream input(text);
  const std::vector<Product> products = read_products(input);
  EXPECT_EQ(all_fields(products),
            (std::vector<std::vector<std::string>>{
                {"u1", "gv", "Første", "1.234,50", "v", "time", "1010", "U25", "", "", "", ""},
                {"u1", "gv", "Anden, samme uuid og genvej", "", "-", "", "", "", "", "", "", ""}}));
  std::istringstream header_only("\"uuid\";\"genvej\"\n");
  EXPECT_TRUE(read_products(header_only).empty());
  std::istringstream empty("");
  EXPECT_TRUE(read_products(empty).empty());
}

// The header names all eleven columns, but each row carries only seven fields, so mere1 on the
// first product is not written. Non-empty fields are quoted, with inner quotes doubled, and an
// empty field is written as nothing, hence the run of semicolons for the second product.
TEST(product_test, writes_eleven_header_columns_and_seven_fields_per_product) {
  Product first = product("maling", "1234,5", 1010);
  first.mere1 = "reserveret";
  first.tekst = "Maling \"hvid\"; 10 l";
  Product second;
  second.uuid = "u2";
  second.genvej = "fri";
  std::ostringstream output;
  write_products(output, {first, second});
  EXPECT_EQ(output.str(),
            "\"uuid\";\"genvej\";\"tekst\";\"enhedspris\";\"enhed\";\"konto\";\"momskode\";\"mere1\";\"mere2\";"
            "\"mere3\";\"mere4\"\n"
            "\"" + first.uuid + "\";\"maling\";\"Maling \"\"hvid\"\"; 10 l\";\"1.234,50\";\"time\";\"1010\";\"U25\"\n"
            "\"u2\";\"fri\";;;;;\n");
}

// A valid product goes first and the spoiled one second, yet the output must stay empty. The
// message names the product by its shortcut and gives the field that failed.
TEST(product_test, refuses_to_save_what_would_not_read_back_and_writes_nothing) {
  const std::string control = "teksten indeholder et kontroltegn (fx tabulator eller linjeskift)";
  struct Case {
    const char* name;
    void (*spoil)(Product&);
    std::string expected;
  };
  const Case cases[] = {
      {"line break in the text", [](Product& p) { p.tekst = "to\nlinjer"; },
       "Varen \"spand\" kan ikke gemmes: feltet \"tekst\": " + control},
      {"TAB in the unit", [](Product& p) { p.enhed = "st\tk"; },
       "Varen \"spand\" kan ikke gemmes: feltet \"enhed\": " + control},
      // The reader trims blanks, so the shortcut would come back without them.
      {"blank after the shortcut", [](Product& p) { p.genvej = "spand "; },
       "Varen \"spand \" kan ikke gemmes: feltet \"genvej\": teksten begynder eller slutter med mellemrum"},
      {"over-long text", [](Product& p) { p.tekst = std::string(300, 'x'); },
       "Varen \"spand\" kan ikke gemmes: feltet \"tekst\": teksten er længere end 256 tegn"},
      {"invalid UTF-8", [](Product& p) { p.momskode = "\xE6"; },
       "Varen \"spand\" kan ikke gemmes: feltet \"momskode\": teksten er ikke gyldig UTF-8"},
      // Written with two decimals, a price this large no longer reads as an amount.
      {"price beyond what the file holds", [](Product& p) { p.enhedspris = Money(std::int64_t{99999999999999}); },
       "Varen \"spand\" kan ikke gemmes: feltet \"enhedspris\": beløbet er for stort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Product spoiled = product("spand", "49,95", 1010);
    c.spoil(spoiled);
    std::ostringstream output;
    EXPECT_EQ(message_of<std::runtime_error>([&] { write_products(output, {product("ok", "1", 1010), spoiled}); }),
              c.expected);
    EXPECT_EQ(output.str(), "");
  }
}

// Saving writes a checksum file beside the data. Loading returns the same products, the empty
// Product() included, except that the reserved texts come back empty.
TEST(product_test, saved_file_loads_back_and_a_refused_save_keeps_the_old_file) {
  const testing::Temporary_folder folder;
  const auto path = folder / "varer.csv";
  Product reserved = product("spand", "-12,5", 0);
  reserved.mere2 = "ikke gemt";
  const std::vector<Product> products = {product("maling", "1234,5", 1010), reserved, Product()};
  write_products_file(path, products);
  EXPECT_TRUE(std::filesystem::exists(checksum_path(path)));
  std::vector<Product> expected = products;
  expected[1].mere2.clear();  // the reserved columns are never written
  EXPECT_EQ(all_fields(read_products_file(path)), all_fields(expected));

  // A refused save puts the path before the product's error, and the next read still finds the
  // first save.
  Product spoiled = product("pensel", "10", 1010);
  spoiled.tekst = "to\nlinjer";
  EXPECT_EQ(message_of<std::runtime_error>([&] { write_products_file(path, {spoiled}); }),
            "Fejl ved skrivning af vareregister til filen \"" + path.string() +
                "\": Varen \"pensel\" kan ikke gemmes: feltet \"tekst\": teksten indeholder et kontroltegn (fx "
                "tabulator eller linjeskift)");
  EXPECT_EQ(all_fields(read_products_file(path)), all_fields(expected));
}

// write_fingerprinted_file gives the file a matching checksum, so the failure comes from the price
// "tre kroner" and not from the check; the path comes first and the parse message follows after a
// newline.
TEST(product_test, file_errors_name_the_product_register_and_the_path) {
  const testing::Temporary_folder folder;
  const auto path = folder / "varer.csv";
  testing::write_fingerprinted_file(path, "uuid;genvej;tekst;enhedspris\nu1;gv;Tekst;tre kroner\n");
  EXPECT_EQ(message_of<std::runtime_error>([&] { read_products_file(path); }),
            "Fejl ved læsning af fil med vareregister, \"" + path.string() +
                "\":\n\"tre kroner\" er ikke et gyldigt beløb");
}

}  // namespace
}  // namespace valnor
