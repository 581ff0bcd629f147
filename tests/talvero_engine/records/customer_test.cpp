/*
 * Tests the customer record: a default Customer has fourteen empty fields and is not valid, and
 * assign_new_uuid gives it a distinct lower-case UUID that makes it valid. customer_from_row fills
 * fields from CSV columns by position. customer_to_row writes back only the first twelve, while
 * customer_header names all fourteen. fields_of lists the fields in column order, so each test can
 * compare a whole record against one vector.
 */
#include "talvero_engine/records/customer.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace valnor {
namespace {

// Lists the fourteen fields in the order customer_from_row reads the columns, so one vector
// comparison checks both values and positions; a field added to Customer must be added here too,
// or the tests will not see it.
std::vector<std::string> fields_of(const Customer& c) {
  return {c.internal_uuid, c.genvej,   c.navn, c.email, c.telefon, c.adresse1, c.adresse2,
          c.adresse3,      c.adresse4, c.cvr,  c.note1, c.note2,   c.mere3,    c.mere4};
}

TEST(customer_test, new_identities_are_distinct_lower_case_uuids_and_a_default_customer_has_none) {
  // Groups of eight, four, four, four and twelve hex digits, lower case only; an upper-case digit
  // fails the match.
  static const std::regex uuid_form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  const Customer nobody;
  EXPECT_FALSE(nobody.is_valid());
  // Fourteen empty strings: every field of a default customer, internal_uuid included, is empty.
  EXPECT_EQ(fields_of(nobody), std::vector<std::string>(14));

  std::set<std::string> seen;
  // Fifty fresh identities must all differ; the set's size at the end catches any repeat.
  for (int i = 0; i < 50; ++i) {
    // The first column is the uuid and is left empty, so the identity comes only from
    // assign_new_uuid.
    Customer customer = customer_from_row({"", "bb", "Birkelund Bryggeri"});
    customer.assign_new_uuid();
    EXPECT_TRUE(customer.is_valid());
    EXPECT_TRUE(std::regex_match(customer.internal_uuid, uuid_form)) << customer.internal_uuid;
    seen.insert(customer.internal_uuid);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(customer_test, row_columns_map_to_fields_in_order) {
  const std::vector<std::string> fourteen = {"u",  "g",  "n", "e",  "t",  "a1", "a2",
                                             "a3", "a4", "c", "n1", "n2", "m3", "m4"};
  struct Case {
    const char* name;
    csv::Row row;
    std::vector<std::string> expected;
  };
  // Short rows are padded with empty fields and long rows lose every column past the fourteenth,
  // so each expected vector always has fourteen entries.
  const Case cases[] = {
      // What the writer makes: the reserved columns stay empty.
      {"twelve columns", {fourteen.begin(), fourteen.begin() + 12},
       {"u", "g", "n", "e", "t", "a1", "a2", "a3", "a4", "c", "n1", "n2", "", ""}},
      // An older or hand-made file may fill them.
      {"fourteen columns", {fourteen.begin(), fourteen.end()}, fourteen},
      // Columns beyond the fourteenth are ignored.
      {"sixteen columns", {"u", "g", "n", "e", "t", "a1", "a2", "a3", "a4", "c", "n1", "n2", "m3", "m4", "x", "y"},
       fourteen},
      {"three columns", {"u", "g", "n"}, {"u", "g", "n", "", "", "", "", "", "", "", "", "", "", ""}},
      // Texts are taken as they stand; trimming is the register's business.
      {"blanks kept", {" u", "g ", "\tn"}, {" u", "g ", "\tn", "", "", "", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fields_of(customer_from_row(c.row)), c.expected);
  }
}

TEST(customer_test, written_row_has_twelve_fields_without_the_reserved_ones) {
  const Customer customer =
      customer_from_row({"u", "g", "n", "e", "t", "a1", "a2", "a3", "a4", "c", "n1", "n2", "m3", "m4"});
  // mere3 and mere4 are read but not written: the row loses "m3" and "m4", yet the header still
  // lists all fourteen names.
  EXPECT_EQ(customer_to_row(customer), (csv::Row{"u", "g", "n", "e", "t", "a1", "a2", "a3", "a4", "c", "n1", "n2"}));
  EXPECT_EQ(customer_header(), (csv::Row{"uuid", "genvej", "navn", "email", "telefon", "adresse1", "adresse2",
                                         "adresse3", "adresse4", "cvr", "note1", "note2", "mere3", "mere4"}));
}

}  // namespace
}  // namespace valnor
