/*
 * Checks check_new_book against a table of names and periods typed as text. A valid book gives no
 * problem; otherwise only the first problem is returned, with its field, checking the name before
 * the start date and the start date before the end date.
 */
#include "talvero_engine/book/new_book_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace valnor {
namespace {

// "æ" is two bytes: 49 of them and two letters make 100 bytes.
const std::string name_of_100_bytes = "Ab" + [] {
  std::string text;
  for (int i = 0; i < 49; ++i) text += "æ";
  return text;
}();

TEST(new_book_checks_test, the_first_problem_of_name_and_period_is_reported_with_its_field) {
  using F = New_book_field;
  struct Case {
    const char* description;
    std::string name;
    const char* start;  // as typed; a text that is no date leaves the date unset
    const char* end;
    std::optional<New_book_problem> expected;
  };
  const New_book_problem too_long{F::name, "Regnskabets navn er temmelig langt - brug venligst et kortere navn"};
  const New_book_problem end_not_later{F::end_date, "Slutdato skal være senere end startdato"};
  // The empty-name case shows that the name is checked before the dates. 2023-02-29 does not
  // parse, so it is reported as an invalid end date rather than as an end date not later than the
  // start.
  const Case cases[] = {
      {"a whole year", "Firma 2024", "1/1 2024", "31/12 2024", std::nullopt},
      {"an empty name first", "", "", "", New_book_problem{F::name, "Regnskabet skal have et navn"}},
      {"100 bytes", name_of_100_bytes, "2024-01-01", "2024-12-31", std::nullopt},
      {"101 bytes", name_of_100_bytes + "x", "2024-01-01", "2024-12-31", too_long},
      {"no start", "Firma", "", "2024-12-31", New_book_problem{F::start_date, "Ugyldig startdato"}},
      {"no end", "Firma", "2024-01-01", "primo", New_book_problem{F::end_date, "Ugyldig slutdato"}},
      {"the same day", "Firma", "2024-06-30", "2024-06-30", end_not_later},
      {"reversed", "Firma", "2024-12-31", "2024-01-01", end_not_later},
      {"29 February of a leap year", "Firma", "2023-03-01", "2024-02-29", std::nullopt},
      {"29 February of another year", "Firma", "2023-03-01", "2023-02-29",
       New_book_problem{F::end_date, "Ugyldig slutdato"}},
  };
  // Without exactly 100 bytes, the 100 and 101 byte cases would not sit on either side of the
  // length limit.
  ASSERT_EQ(name_of_100_bytes.size(), 100u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(check_new_book(c.name, Simple_date::try_parse(c.start), Simple_date::try_parse(c.end)), c.expected);
  }
}

}  // namespace
}  // namespace valnor
