/*
 * Tests Invoice_list. read_invoices reads invoices from semicolon- or tab-separated text, and
 * write_invoices writes them in invoice-number order. Invoices that would not read back unchanged
 * are refused. The file functions store a checksum beside the data. The list is keyed by invoice
 * number: add refuses a repeat, and a repeated number in a file gives the same message. Stream
 * failures become "Skrivefejl", and the file functions prefix each error with the path. Thrown
 * keeps an exception's type name and message, so each case checks both.
 */
#include "talvero_engine/records/invoice_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "core/fingerprint_protected_file.h"
#include "platform/durable_file.h"
#include "support/expect_error.h"
#include "support/full_disk_buffer.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Full_disk_buffer;
using testing::read_file;
using testing::Temporary_folder;
using testing::Thrown;
using testing::thrown_by;
using testing::write_file;

// The header write_invoices puts first: five quoted column names.
const std::string header_line = "\"kunde uuid\";\"fakturanummer\";\"fakturadato\";\"forfaldsdato\";\"fakturatotal\"\n";

// Builds an Invoice with fields in the order uuid, number, invoice date, due date, total.
Invoice invoice(std::string uuid, int number, Simple_date invoice_date, Simple_date due_date, Money total) {
  return Invoice{std::move(uuid), Invoice_number(number), invoice_date, due_date, total};
}

// The list yields pairs of number and invoice. Checking the key against the stored number guards
// the index, and the result follows iteration order, which the tab case shows is number order.
std::vector<Invoice> invoices_of(const Invoice_list& list) {
  std::vector<Invoice> result;
  for (const auto& [number, stored] : list) {
    EXPECT_EQ(number, stored.number);
    result.push_back(stored);
  }
  return result;
}

Invoice_list read_text(const std::string& text) {
  std::istringstream input(text);
  return read_invoices(input);
}

std::string written(const Invoice_list& list) {
  std::ostringstream output;
  write_invoices(output, list);
  return output.str();
}

TEST(invoice_list_test, reads_each_column_as_stored_and_skips_empty_lines) {
  const Simple_date jan5(2024, 1, 5);
  const Simple_date feb4(2024, 2, 4);
  struct Case {
    const char* comment;
    std::string text;
    std::vector<Invoice> expected;
  };
  // Invoice numbers read as "F7", "12" or "f12", while "X12" gives number 0. The invoice date also
  // accepts "5/1 2024". An empty or unreadable due date becomes a default date, and missing
  // columns read as empty, so the total becomes Money().
  const Case cases[] = {
      {"only the header", header_line, {}},
      {"nothing at all", "", {}},
      {"a full row between empty lines", header_line + "\n\"u1\";\"F7\";\"2024-01-05\";\"2024-02-04\";\"1.250,00\"\n\n",
       {invoice("u1", 7, jan5, feb4, Money(1250))}},
      {"a plain number and f12 both mean F12", header_line + "u1;12;2024-01-05;2024-02-04;100,00\n",
       {invoice("u1", 12, jan5, feb4, Money(100))}},
      {"lower-case f", header_line + "u1;f12;5/1 2024;2024-02-04;100\n", {invoice("u1", 12, jan5, feb4, Money(100))}},
      {"an empty due date is no due date", header_line + "u1;F3;2024-01-05;;-250,00\n",
       {invoice("u1", 3, jan5, {}, Money(-250))}},
      {"a malformed due date is no due date", header_line + "u1;F3;2024-01-05;i morgen;-250,00\n",
       {invoice("u1", 3, jan5, {}, Money(-250))}},
      {"X12 is no invoice number", header_line + "u1;X12;2024-01-05;2024-02-04;1\n",
       {invoice("u1", 0, jan5, feb4, Money(1))}},
      {"missing columns read as empty", header_line + "u1;F4;2024-01-05\n", {invoice("u1", 4, jan5, {}, Money())}},
      {"tab-separated, rows out of order",
       "kunde uuid\tfakturanummer\tfakturadato\tforfaldsdato\tfakturatotal\nu2\tF9\t2024-01-05\t\t5\nu1\tF2\t2024-01-05\t\t6\n",
       {invoice("u1", 2, jan5, {}, Money(6)), invoice("u2", 9, jan5, {}, Money(5))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    EXPECT_EQ(invoices_of(read_text(c.text)), c.expected);
  }
}

TEST(invoice_list_test, refuses_rows_that_do_not_read) {
  const std::string duplicate_message = "Intern fejl: fakturanummer F7 findes allerede";
  struct Case {
    const char* comment;
    std::string text;
    const std::type_info& type;
    std::string message;
  };
  const Case cases[] = {
      {"a row of separators only", header_line + ";;;;\n", typeid(Simple_date::bad_date), "Datoen er ikke valid"},
      {"an impossible invoice date", header_line + "u1;F1;2024-02-30;;1\n", typeid(Simple_date::bad_date),
       "Datoen er ikke valid"},
      {"a total that is no amount", header_line + "u1;F1;2024-01-05;;mange\n", typeid(std::invalid_argument),
       "\"mange\" er ikke et gyldigt beløb"},
      {"the same number twice", header_line + "u1;F7;2024-01-05;;1\nu2;f7;2024-01-06;;2\n", typeid(std::runtime_error),
       duplicate_message},
      {"two rows without a number", header_line + "u1;X12;2024-01-05;;1\nu2;X13;2024-01-06;;2\n",
       typeid(std::runtime_error), "Intern fejl: fakturanummer  findes allerede"},
      {"an unterminated quote on line 3", header_line + "u1;F1;2024-01-05;;1\n\"u2;F2;2024-01-05;;1\n",
       typeid(std::runtime_error),
       "fejl ved læsning af data i csv-format, linje 3:\nposition 21: uafsluttet felt ved linjeslut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    // The type is compared as well, so a bad_date or invalid_argument must come through without
    // being wrapped.
    const Thrown error = thrown_by([&] { read_text(c.text); });
    EXPECT_EQ(error.type, c.type.name());
    EXPECT_EQ(error.message, c.message);
  }
}

TEST(invoice_list_test, a_negative_total_makes_a_credit_note) {
  struct Case {
    Money total;
    std::string_view kind;
  };
  // Only a negative total, down to -0,01, makes a credit note; zero and a default Money are both
  // invoices.
  const Case cases[] = {
      {Money(-250), "Kreditnota"},        // a credit note
      {Money(std::string_view("-0,01")), "Kreditnota"},  // the smallest credit note
      {Money(0), "Faktura"},              // zero is an invoice
      {Money(), "Faktura"},               // no amount yet
      {Money(100), "Faktura"},            // an ordinary invoice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Invoice credit_or_not;
    credit_or_not.total = c.total;
    EXPECT_EQ(credit_or_not.kind_text(), c.kind);
  }
}

TEST(invoice_list_test, add_refuses_a_number_already_present_and_keeps_the_list) {
  Invoice_list list;
  const Invoice first = invoice("u1", 7, Simple_date(2024, 1, 5), {}, Money(100));
  list.add(first);
  // A refused add leaves the list holding only the first invoice, and lookups still find it by
  // number.
  const Thrown error = thrown_by([&] { list.add(invoice("u2", 7, Simple_date(2024, 3, 1), {}, Money(5))); });
  EXPECT_EQ(error.type, typeid(std::runtime_error).name());
  EXPECT_EQ(error.message, "Intern fejl: fakturanummer F7 findes allerede");
  EXPECT_EQ(invoices_of(list), std::vector<Invoice>{first});
  EXPECT_TRUE(list.contains(Invoice_number(7)));
  EXPECT_EQ(list.get_by_number(Invoice_number(7)), first);
  EXPECT_FALSE(list.contains(Invoice_number(8)));
  // For a number that is absent, get_by_number returns a default Invoice rather than throwing.
  EXPECT_EQ(list.get_by_number(Invoice_number(8)), Invoice());
}

TEST(invoice_list_test, writes_in_number_order_and_reads_back_the_same_list) {
  Invoice_list list;
  // The invoices are added as 9, 2 and 0 but written as 0, 2 and 9.
  list.add(invoice("b7c1", 9, Simple_date(2024, 3, 1), Simple_date(2024, 3, 31), Money(-250)));
  list.add(invoice("a;\"quoted\"", 2, Simple_date(2024, 1, 5), {}, Money(std::string_view("1234567,89"))));
  list.add(invoice("", 0, Simple_date(2023, 12, 31), Simple_date(2024, 1, 30), Money()));
  const std::string text = written(list);
  // Number 0 and Money() are written as empty, bare fields. The total gets thousands points, as in
  // "1.234.567,89", and quotes inside the uuid are doubled.
  EXPECT_EQ(text, header_line +
                      ";;\"2023-12-31\";\"2024-01-30\";\n"
                      "\"a;\"\"quoted\"\"\";\"F2\";\"2024-01-05\";;\"1.234.567,89\"\n"
                      "\"b7c1\";\"F9\";\"2024-03-01\";\"2024-03-31\";\"-250,00\"\n");
  // Reading the text back gives an equal list, including the empty uuid and number 0.
  EXPECT_EQ(read_text(text), list);
}

TEST(invoice_list_test, refuses_to_write_an_invoice_that_would_not_read_back) {
  const Simple_date date(2024, 1, 5);
  struct Case {
    const char* comment;
    Invoice bad;
    std::string message;
  };
  // Each message starts with the invoice's kind, so the line-break case, with a negative total,
  // says "Kreditnota".
  const Case cases[] = {
      {"no invoice date: the file would not load", invoice("u", 2, {}, {}, Money(1)),
       "Faktura F2 kan ikke gemmes: fakturadatoen mangler"},
      {"blanks the reader trims", invoice(" u ", 2, date, {}, Money(1)),
       "Faktura F2 kan ikke gemmes: kunde uuid: teksten begynder eller slutter med mellemrum"},
      {"a line break", invoice("u\nv", 2, date, {}, Money(-1)),
       "Kreditnota F2 kan ikke gemmes: kunde uuid: teksten indeholder et kontroltegn (fx tabulator eller linjeskift)"},
      {"a total too large to read as an amount", invoice("u", 2, date, {}, Money(std::int64_t{20'000'000'000'000})),
       "Faktura F2 kan ikke gemmes: den ville ikke kunne læses uændret igen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    Invoice_list list;
    list.add(invoice("u", 1, date, {}, Money(1)));
    list.add(c.bad);
    std::ostringstream output;
    const Thrown error = thrown_by([&] { write_invoices(output, list); });
    EXPECT_EQ(error.type, typeid(std::runtime_error).name());
    EXPECT_EQ(error.message, c.message);
    // The valid F1 row is already in the output when F2 is refused, so invoices are checked one at
    // a time as they are written, unlike in the daybook writer.
    EXPECT_EQ(output.str(), header_line + "\"u\";\"F1\";\"2024-01-05\";;\"1,00\"\n");
  }
}

TEST(invoice_list_test, a_stream_that_fails_gives_a_write_error) {
  Invoice_list list;
  list.add(invoice("u", 1, Simple_date(2024, 1, 5), {}, Money(1)));
  for (const std::size_t room : {std::size_t{0}, header_line.size()}) {
    SCOPED_TRACE(room);
    // Both room sizes, nothing at all and exactly the header, must end in "Skrivefejl".
    Full_disk_buffer buffer(room);
    std::ostream output(&buffer);
    const Thrown error = thrown_by([&] { write_invoices(output, list); });
    EXPECT_EQ(error.type, typeid(std::runtime_error).name());
    EXPECT_EQ(error.message, "Skrivefejl");
  }
}

TEST(invoice_list_test, saves_with_checksum_and_loads_back) {
  const Temporary_folder folder;
  const fs::path path = folder / "fakturaer.csv";
  Invoice_list list;
  list.add(invoice("u1", 3, Simple_date(2024, 1, 5), Simple_date(2024, 2, 4), Money(-250)));
  list.add(invoice("u2", 1, Simple_date(2024, 1, 2), {}, Money(std::string_view("99,95"))));
  write_invoices_file(path, list);
  // The checksum file sits beside the data.
  EXPECT_TRUE(fs::exists(checksum_path(path)));
  EXPECT_EQ(read_invoices_file(path), list);
}

TEST(invoice_list_test, a_failed_save_keeps_the_previous_file) {
  const Temporary_folder folder;
  const fs::path path = folder / "fakturaer.csv";
  Invoice_list good;
  good.add(invoice("u1", 1, Simple_date(2024, 1, 5), {}, Money(100)));
  write_invoices_file(path, good);
  const std::string before = read_file(path);

  Invoice_list bad = good;
  // The trailing blank in "u2 " makes the save fail.
  bad.add(invoice("u2 ", 2, Simple_date(2024, 1, 6), {}, Money(5)));
  const Thrown error = thrown_by([&] { write_invoices_file(path, bad); });
  EXPECT_EQ(error.type, typeid(std::runtime_error).name());
  EXPECT_EQ(error.message, "Fejl ved skrivning af fakturaliste til filen \"" + path.string() +
                               "\": Faktura F2 kan ikke gemmes: kunde uuid: teksten begynder eller slutter med mellemrum");
  // The file keeps its earlier bytes and still loads, and the folder holds only the file and its
  // checksum.
  EXPECT_EQ(read_file(path), before);
  EXPECT_EQ(read_invoices_file(path), good);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(invoice_list_test, file_errors_name_the_file) {
  const Temporary_folder folder;
  const fs::path missing_folder = folder / "borte" / "fakturaer.csv";
  const Thrown unwritable = thrown_by([&] { write_invoices_file(missing_folder, Invoice_list()); });
  // The disk refused it, and says so by its type too.
  EXPECT_EQ(unwritable.type, typeid(platform::Durable_file::write_failed).name());
  EXPECT_EQ(unwritable.message,
            "Fejl ved skrivning af fakturaliste til filen \"" + missing_folder.string() + "\": filen kunne ikke oprettes"
            "\nFilen eller mappen findes ikke.");

  const fs::path path = folder / "fakturaer.csv";
  write_invoices_file(path, Invoice_list());
  // The file is overwritten with valid rows but its checksum is left as it was, so the consistency
  // check refuses it.
  write_file(path, header_line + "\"u1\";\"F1\";\"2024-01-05\";;\"1,00\"\n");
  const Thrown changed = thrown_by([&] { read_invoices_file(path); });
  EXPECT_EQ(changed.type, typeid(std::runtime_error).name());
  EXPECT_EQ(changed.message, "Fejl ved læsning af fil med fakturaer, \"" + path.string() +
                                 "\":\nKonsistenscheck fejlede for filen \"" + path.string() + "\"");
}

}  // namespace
}  // namespace valnor
