#include "self_check/suites.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/danish_text.h"
#include "core/text_cleaning.h"
#include "self_check/self_check.h"

namespace valnor {

namespace {

const std::string oh_i_die = "\xC3\xA5h, jeg d\xC3\xB8r";  // "åh, jeg dør"

// In Danish order "Cembalo" falls between "bavian" and "sab" (by byte value it would come
// first), "saab" follows "sab" since "aa" is "å", and "å" follows "z".
std::vector<std::string> unsorted_words() { return {oh_i_die, "zebra", "Cembalo", "abe", "bavian", "sab", "saab"}; }

void check_sorted(const std::vector<std::string>& sorted, const char* const (&ids)[7]) {
  const std::string expected[] = {"abe", "bavian", "Cembalo", "sab", "saab", "zebra", oh_i_die};
  for (std::size_t i = 0; i < std::size(expected); ++i) check_equal(sorted.at(i), expected[i], ids[i]);
}

}  // namespace

void post_test_danish_text() {
  check_equal(danish_upper_case("\xC3\xA6\xC3\xB8\xC3\xA5\xC3\x86\xC3\x98\xC3\x85"),
              "\xC3\x86\xC3\x98\xC3\x85\xC3\x86\xC3\x98\xC3\x85", "case #1.1");
  check_equal(danish_lower_case("\xC3\xA6\xC3\xB8\xC3\xA5\xC3\x86\xC3\x98\xC3\x85"),
              "\xC3\xA6\xC3\xB8\xC3\xA5\xC3\xA6\xC3\xB8\xC3\xA5", "case #1.2");

  check_equal(danish_less("sab", "saab"), true, "comp #1.1");
  check_equal(danish_less("saab", "sab"), false, "comp #1.2");
  check_equal(danish_less("abe", "Cembalo"), true, "comp #1.3");
  check_equal(danish_less("Cembalo", "abe"), false, "comp #1.4");

  check_equal(dafloat(1.17), "1,17", "dafloat #1");
  check_equal(dafloat(1.7), "1,7", "dafloat #2");
  check_equal(dafloat(1.117), "1,117", "dafloat #3");
  check_equal(dafloat(117.0), "117", "dafloat #4");

  std::vector<std::string> words = unsorted_words();
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) { return danish_less(a, b); });
  check_sorted(words, {"da sort #1.1", "da sort #1.2", "da sort #1.3", "da sort #1.4", "da sort #1.5", "da sort #1.6",
                       "da sort #1.7"});

  // A locale orders texts by its own collation, which must agree with danish_less.
  words = unsorted_words();
  std::sort(words.begin(), words.end(), danish_locale());
  check_sorted(words, {"da sort #2.1", "da sort #2.2", "da sort #2.3", "da sort #2.4", "da sort #2.5", "da sort #2.6",
                       "da sort #2.7"});
}

}  // namespace valnor
