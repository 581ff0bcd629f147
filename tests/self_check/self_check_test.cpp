/*
 * Tests for the check helpers check_equal, check_throws, check_throws_matching and check_no_throw.
 * Each helper returns whether it passed. On failure it appends a "test <id> failed: …" text to
 * post_failures. It also prints according to post_verbosity and writes to the log. Failures_since
 * lets each test see only the entries its own checks added, and Verbosity_scope sets
 * post_verbosity for a scope and restores it afterwards. The table tests pin the exact wording of
 * every report.
 */
#include "self_check/self_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/logging.h"
#include "self_check_log.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The failure list only grows, so each test looks at what its own checks added.
class Failures_since {
public:
  // Records the list's size when the object is made. added() then takes the entries from that
  // index onward, which holds only while the list never shrinks below the recorded size.
  Failures_since() : start_(post_failures.size()) {}
  std::vector<std::string> added() const {
    return {post_failures.begin() + static_cast<std::ptrdiff_t>(start_), post_failures.end()};
  }

private:
  std::size_t start_;
};

class Verbosity_scope {
public:
  // The previous value is saved before it is overwritten, and the destructor restores it when each
  // loop iteration's scope ends.
  explicit Verbosity_scope(int verbosity) : previous_(post_verbosity) { post_verbosity = verbosity; }
  ~Verbosity_scope() { post_verbosity = previous_; }

private:
  int previous_;
};

// A value whose comparison fails the way a damaged value can.
struct Unreadable {
  // Throwing from operator== drives check_equal into its exception path. That path reports
  // "exception caught: " followed by what(), instead of the two values.
  friend bool operator==(const Unreadable&, const Unreadable&) { throw std::runtime_error("kan ikke læses"); }
  // The expected report for this type shows only the exception's text; this "?" does not appear in
  // it.
  friend std::ostream& operator<<(std::ostream& stream, const Unreadable&) { return stream << "?"; }
};

// The four texts of a wide text's dump: "a" as UTF-32 and as UTF-16, then as many units as
// make more than one line of 16 bytes.
const std::string utf32_a = " 61 00 00 00" + std::string(12 * 3, ' ') + " 'a...'";
// A dump prints each byte as " xx", low byte first, 16 bytes to a line, and pads missing bytes
// with three spaces each. It then shows the bytes as characters, with '.' for the ones that cannot
// be shown. For "a" in UTF-16 that is 2 bytes, leaving 14 empty slots: 14 × 3 = 42 spaces before "
// 'a.'".
const std::string utf16_a = " 61 00" + std::string(14 * 3, ' ') + " 'a.'";
// Four UTF-32 units fill a 16-byte line exactly, so the fifth, "e", starts a second line followed
// by 12 empty slots.
const std::string utf32_abcde =
    " 61 00 00 00 62 00 00 00 63 00 00 00 64 00 00 00 'a...b...c...d...'\n 65 00 00 00" + std::string(12 * 3, ' ') +
    " 'e...'";
// Eight UTF-16 units fill the first line. The ninth, U+00C5, shows as "c5 00" on a second line,
// and both of its bytes print as dots.
const std::string utf16_over_eight = " 61 00 62 00 63 00 64 00 65 00 66 00 67 00 68 00 'a.b.c.d.e.f.g.h.'\n c5 00" +
                                     std::string(14 * 3, ' ') + " '..'";

TEST(self_check_test, checks_report_and_record_as_documented) {
  struct Case {
    const char* what;
    std::function<bool()> check;
    // None: the check passes and records nothing.
    std::optional<std::string> report;
  };
  const auto throw_runtime_error = [] { throw std::runtime_error("forkert fil"); };
  // The matching cases search what() rather than matching all of it: "ke.*fi" is found inside
  // "forkert fil", while "^fil" fails because fil is not at the start.
  const Case cases[] = {
      // check_equal: equal values pass; truth values show as 1 and 0, the empty text as "".
      {"equal texts", [] { return check_equal(std::string("x"), "x", "eq"); }, std::nullopt},
      {"truth values", [] { return check_equal(true, false, "eq bool"); },
       "test eq bool failed: lhs is \"1\", expected \"0\""},
      {"empty text", [] { return check_equal(std::string(), "abc", "eq text"); },
       "test eq text failed: lhs is \"\", expected \"abc\""},
      {"negative int", [] { return check_equal(-3, 4, "eq int"); },
       "test eq int failed: lhs is \"-3\", expected \"4\""},
      {"64-bit", [] { return check_equal(std::int64_t{200000000000}, 1, "eq long"); },
       "test eq long failed: lhs is \"200000000000\", expected \"1\""},
      {"UTF-32 dump", [] { return check_equal(std::u32string(U"a"), U"", "eq u32"); },
       "test eq u32 failed: lhs is \"" + utf32_a + "\", expected \"\""},
      {"UTF-16 dump", [] { return check_equal(std::u16string(u"a"), u"", "eq u16"); },
       "test eq u16 failed: lhs is \"" + utf16_a + "\", expected \"\""},
      {"UTF-32 over two lines", [] { return check_equal(std::u32string(U"abcde"), U"a", "eq u32 long"); },
       "test eq u32 long failed: lhs is \"" + utf32_abcde + "\", expected \"" + utf32_a + "\""},
      {"UTF-16 over two lines", [] { return check_equal(std::u16string(u"abcdefgh\u00C5"), u"a", "eq u16 long"); },
       "test eq u16 long failed: lhs is \"" + utf16_over_eight + "\", expected \"" + utf16_a + "\""},
      {"comparison throws", [] { return check_equal(Unreadable{}, Unreadable{}, "eq throws"); },
       "test eq throws failed: exception caught: kan ikke læses"},

      // check_throws: the type or a type derived from it passes.
      {"expected type",
       [] { return check_throws<std::invalid_argument>("t", [] { throw std::invalid_argument("x"); }); },
       std::nullopt},
      {"derived type", [] { return check_throws<std::logic_error>("t", [] { throw std::invalid_argument("x"); }); },
       std::nullopt},
      {"no exception", [] { return check_throws<std::invalid_argument>("t none", [] {}); },
       "test t none failed: no exception caught"},
      {"other type", [=] { return check_throws<std::invalid_argument>("t other", throw_runtime_error); },
       "test t other failed: unexpected exception type: std::exception caught: \"forkert fil\""},
      {"not an exception", [] { return check_throws<std::invalid_argument>("t int", [] { throw 17; }); },
       "test t int failed: unexpected exception type caught"},

      // check_throws_matching: the pattern is searched for anywhere in what().
      {"part of the text",
       [=] { return check_throws_matching<std::runtime_error>("m", throw_runtime_error, "ke.*fi"); },
       std::nullopt},
      {"derived type", [] {
         // std::range_error derives from std::runtime_error, so the type test passes, and "$"
         // anchors the pattern to the end of "for stor".
         return check_throws_matching<std::runtime_error>("m", [] { throw std::range_error("for stor"); }, "stor$");
       },
       std::nullopt},
      {"no match", [=] { return check_throws_matching<std::runtime_error>("m text", throw_runtime_error, "^fil"); },
       "test m text failed: unexpected what(): \"forkert fil\", expected pattern \"^fil\""},
      {"other type, match", [] {
         // std::invalid_argument is not a std::runtime_error. The report names the type as
         // std::exception, not the exact type thrown, while noting that the text still matched.
         return check_throws_matching<std::runtime_error>("m type", [] { throw std::invalid_argument("forkert"); },
                                                          "kert");
       },
       "test m type failed: unexpected exception type std::exception, but correct what() pattern"},
      {"other type, no match", [] {
         // When both the type and the pattern are wrong, a single report covers both and quotes
         // what() instead of the pattern.
         return check_throws_matching<std::runtime_error>("m both", [] { throw std::invalid_argument("forkert"); },
                                                          "UTF-16");
       },
       "test m both failed: unexpected exception type std::exception and unexpected pattern: \"forkert\""},
      {"no exception", [] { return check_throws_matching<std::runtime_error>("m none", [] {}, "x"); },
       "test m none failed: no exception caught"},
      {"not an exception", [] { return check_throws_matching<std::runtime_error>("m int", [] { throw 17; }, "x"); },
       "test m int failed: unknown exception type caught"},

      // check_no_throw
      {"returns", [] { return check_no_throw("n", [] { return 42; }); }, std::nullopt},
      {"throws", [=] { return check_no_throw("n throws", throw_runtime_error); },
       "test n throws failed: exception caught: forkert fil"},
      {"not an exception", [] { return check_no_throw("n int", [] { throw 17; }); },
       "test n int failed: unexpected exception type caught"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so each case sees only its own entries even though earlier cases added
    // some.
    const Failures_since failures;
    // Every check returns true exactly when it records nothing, so the expected report alone
    // decides both expectations.
    EXPECT_EQ(c.check(), !c.report.has_value());
    if (c.report)
      EXPECT_THAT(failures.added(), ::testing::ElementsAre(*c.report));
    else
      EXPECT_THAT(failures.added(), ::testing::IsEmpty());
  }
}

// "(unclosed" is not a valid pattern, so constructing the std::regex throws std::regex_error. That
// error leaves the check instead of being recorded as a failed test.
TEST(self_check_test, an_invalid_pattern_leaves_the_check) {
  const Failures_since failures;
  EXPECT_THROW(check_throws_matching<std::runtime_error>("m", [] { throw std::runtime_error("x"); }, "(unclosed"),
               std::regex_error);
  EXPECT_THAT(failures.added(), ::testing::IsEmpty());
}

// The failure list does not merge entries with the same id: two failures under one id make two
// entries, which is why a run counts them twice.
TEST(self_check_test, checks_with_one_id_are_recorded_separately) {
  const Failures_since failures;
  check_equal(1, 2, "same");
  check_equal(3, 4, "same");
  EXPECT_THAT(failures.added(), ::testing::ElementsAre("test same failed: lhs is \"1\", expected \"2\"",
                                                       "test same failed: lhs is \"3\", expected \"4\""));
}

TEST(self_check_test, console_shows_what_the_verbosity_asks_for) {
  struct Case {
    int verbosity;
    const char* output;
  };
  // Verbosity 0 or less prints nothing, 1 prints failures, and 2 or more also prints passes. The
  // lines appear in the order the checks ran.
  const Case cases[] = {
      {-1, ""},                                                                       // below 0 is silent too
      {0, ""},                                                                        // the program's setting
      {1, "test b failed: lhs is \"1\", expected \"2\"\n"},                           // failures only
      {2, "test a passed\ntest b failed: lhs is \"1\", expected \"2\"\n"},            // passes as well
      {3, "test a passed\ntest b failed: lhs is \"1\", expected \"2\"\n"},            // no more above 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verbosity);
    const Verbosity_scope verbosity(c.verbosity);
    ::testing::internal::CaptureStdout();
    check_equal(1, 1, "a");
    check_equal(1, 2, "b");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
  }
}

// The log is the only record of which check stopped a user's start.
TEST(self_check_test, failures_are_logged_as_errors_and_passes_only_at_debug_level) {
  const testing::Temporary_folder folder;
  const auto log_path = folder / "talvero.log";
  // At info level a pass writes no log line. The failure is still logged as an error.
  logging::set_level(logging::severity_level::info);
  logging::set_log_file(std::ios_base::out, log_path);
  check_equal(1, 1, "passes");
  check_equal(1, 2, "fails");
  // Raising the level to debug mid-file shows that passes are logged at debug level, so they reach
  // the log only when the level lets debug records through.
  logging::set_level(logging::severity_level::debug);
  check_equal(5, 5, "passes at debug");
  // Closed before reading so the records are in the file, and the level is set back to info for
  // the tests that follow.
  logging::Control::instance().close();
  logging::set_level(logging::severity_level::info);

  EXPECT_THAT(testing::log_lines(log_path),
              ::testing::IsSupersetOf({"error-- test fails failed: lhs is \"1\", expected \"2\"",
                                       "debug-- test passes at debug passed"}));
  // The pass made while the level was info left no line at all, not even at another level.
  EXPECT_THAT(testing::log_lines(log_path), Not(::testing::Contains(HasSubstr("test passes passed"))));
}

}  // namespace
}  // namespace valnor
