/*
 * Tests Editable_master_data, the editable copy of a book's name, period, next invoice number and
 * protection flag. from_book reads the copy from a book, and apply compares an edited copy with
 * the stored one and writes the differences to the book, asking a callback before it lifts
 * protection. The cases check what equality compares, the order of protection changes in the
 * journal, that a refused change stops the later ones but keeps the earlier ones, and that one
 * apply's writes either all land or none do when a file write fails.
 */
#include "talvero_engine/book/editable_master_data.h"

#include "talvero_engine/book_test_support.h"
#include "platform/durable_file.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "talvero_engine/book/book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_environment;

// The journal's comments after "Regnskab oprettet", in the order the changes were made.
std::vector<std::string> changes_recorded(const Book& book) {
  std::vector<std::string> texts;
  for (const Journal_entry& entry : book.journal().entries())
    if (entry.is_comment() && entry.text != "Regnskab oprettet") texts.push_back(entry.text);
  return texts;
}

TEST(editable_master_data_test, equal_values_are_the_same_name_dates_number_and_flag) {
  // The fields are, in order, name, start date, end date, next invoice number and protection flag.
  const Editable_master_data stored{"Firma", Simple_date(2024, 1, 1), Simple_date(2024, 12, 31), Invoice_number(7),
                                    false};
  EXPECT_EQ(stored, stored);
  Editable_master_data other = stored;
  // Names compare case-sensitively.
  other.name = "firma";
  EXPECT_NE(other, stored);
  other = stored;
  other.end_date = Simple_date(2024, 12, 30);
  EXPECT_NE(other, stored);
  other = stored;
  // Invoice_number("F7") gives the same number as Invoice_number(7), so the two copies stay equal.
  other.next_invoice_number = Invoice_number("F7");
  EXPECT_EQ(other, stored);
  other.write_protected = true;
  EXPECT_NE(other, stored);
}

TEST(editable_master_data_test, protection_is_lifted_first_and_set_last) {
  struct Case {
    const char* description;
    bool protected_before;
    bool protected_after;
    bool confirmed;
    std::vector<std::string> recorded;
    const char* name_after;
  };
  // Lifting protection is recorded before the rename, and setting it after. When the question is
  // declined nothing is applied, the rename included.
  const Case cases[] = {
      {"renamed and protected", false, true, true,
       {"Regnskabets navn ændret fra 'Firma' til 'Firma A/S'", "Skrivebeskyttet"}, "Firma A/S"},
      {"freed and renamed", true, false, true,
       {"Skrivebeskyttelse ophævet", "Regnskabets navn ændret fra 'Firma' til 'Firma A/S'"}, "Firma A/S"},
      {"freeing declined", true, false, false, {}, "Firma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Book_environment environment;
    Book book = environment.new_book("Firma");
    if (c.protected_before) book.set_read_only(true);
    const std::size_t before = changes_recorded(book).size();
    const Editable_master_data stored = Editable_master_data::from_book(book);
    Editable_master_data edited = stored;
    edited.name = "Firma A/S";
    edited.write_protected = c.protected_after;
    int questions = 0;
    // The callback counts how often apply asks and answers with the case's choice.
    edited.apply(stored, book, [&] {
      ++questions;
      return c.confirmed;
    });
    // In these cases the question comes only when protection is to be lifted.
    EXPECT_EQ(questions, c.protected_before ? 1 : 0);
    const std::vector<std::string> recorded = changes_recorded(book);
    // Only the entries added by apply are compared, skipping those from setup such as the
    // protection comment.
    EXPECT_EQ(std::vector<std::string>(recorded.begin() + static_cast<long>(before), recorded.end()), c.recorded);
    EXPECT_EQ(book.name(), c.name_after);
    EXPECT_EQ(book.read_only(), c.confirmed ? c.protected_after : c.protected_before);
  }
}

TEST(editable_master_data_test, the_first_refusal_stops_the_rest_and_keeps_what_was_done) {
  Book_environment environment;
  testing::Book_content content;
  content.debtor_settings = {true, Account_number(5220), Invoice_number(1)};
  Book book = environment.new_book("Firma", content);
  const Editable_master_data stored = Editable_master_data::from_book(book);
  Editable_master_data edited = stored;
  edited.name = "Firma 2024";
  // An end date equal to the start date is the one change that is refused.
  edited.end_date = edited.start_date;
  edited.next_invoice_number = Invoice_number(100);
  edited.write_protected = true;
  // The rename, applied before the period check, stays; the number and the protection, which
  // follow it, are not applied.
  testing::expect_runtime_error([&] { edited.apply(stored, book, [] { return true; }); },
                                "Slutdato for regnskabet skal være senere end startdato");
  EXPECT_EQ(book.name(), "Firma 2024");
  EXPECT_EQ(book.end_date(), stored.end_date);
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(1));
  EXPECT_FALSE(book.read_only());

  // Without the refused period the rest follows; the name is the book's already.
  edited.end_date = stored.end_date;
  // Comparing against a fresh from_book keeps the rename from being applied a second time.
  edited.apply(Editable_master_data::from_book(book), book, [] { return true; });
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(100));
  EXPECT_TRUE(book.read_only());
}

// The name, the period and the protection saved in one press are one change: a write that
// fails before the change stands leaves the book, its index entry and its journal as they were.
TEST(editable_master_data_test, the_values_saved_at_once_go_in_place_together_or_not_at_all) {
  Book_environment environment;
  Book book = environment.new_book("Firma");
  const Editable_master_data stored = Editable_master_data::from_book(book);
  Editable_master_data edited = stored;
  edited.name = "Firma A/S";
  edited.end_date = Simple_date(2025, 1, 31);
  edited.write_protected = true;
  // Snapshots of the index, the master data and the journal length, to compare after the failure.
  const std::string index = testing::read_file(environment.data / "index.csv");
  const std::string master_data = testing::read_file(book.folder() / "stamdata.csv");
  const std::size_t entries = book.journal().entries().size();
  // File calls whose target is named .datamappeændring fail; Scoped_file_calls installs them for
  // the inner scope only.
  testing::Faulty_file_calls calls(
      [&](const std::filesystem::path& to) { return to.filename() == ".datamappeændring"; });
  {
    const platform::Scoped_file_calls in_place(calls);
    // Named as it was: the new name is part of what did not change.
    testing::expect_runtime_error([&] { edited.apply(stored, book, [] { return true; }); },
                                  "Ændringen af regnskabet \"Firma\" kunne ikke gemmes, og regnskabet er uændret.\n"
                                  "Drevet meldte en læse- eller skrivefejl.");
  }
  // The failure leaves the book's values, its journal, the index and the master data as they were.
  EXPECT_EQ(Editable_master_data::from_book(book), stored);
  EXPECT_EQ(book.journal().entries().size(), entries);
  EXPECT_EQ(testing::read_file(environment.data / "index.csv"), index);
  EXPECT_EQ(testing::read_file(book.folder() / "stamdata.csv"), master_data);

  // Outside the scope the same apply goes through in full.
  edited.apply(stored, book, [] { return true; });
  EXPECT_EQ(Editable_master_data::from_book(book), edited);
  // The index now lists the new name, and the master data hold the new end date in year-month-day
  // form.
  EXPECT_EQ(environment.user_files.get_book_names(), std::vector<std::string>{"Firma A/S"});
  EXPECT_NE(testing::read_file(book.folder() / "stamdata.csv").find("2025-01-31"), std::string::npos);
}

TEST(editable_master_data_test, without_debtor_accounting_the_invoice_number_is_left_alone) {
  Book_environment environment;
  Book book = environment.new_book("Firma");
  const Editable_master_data stored = Editable_master_data::from_book(book);
  Editable_master_data edited = stored;
  // The next invoice number is the only edit.
  edited.next_invoice_number = Invoice_number(5);
  edited.apply(stored, book, [] { return true; });
  // With debtor accounting off the number stays invalid, and the journal gets no new entry.
  EXPECT_FALSE(book.get_next_invoice_number().is_valid());
  EXPECT_TRUE(changes_recorded(book).empty());
}

}  // namespace
}  // namespace valnor
