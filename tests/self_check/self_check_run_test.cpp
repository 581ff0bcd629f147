/*
 * Tests for running the whole self-check at start-up, and for the verdict that
 * run_self_check_suites gives at the end of a run. Start_up gives each test a temporary directory
 * and the installation's resources as a Self_check_setup, so the real suites run against real
 * files. The tests then look at what a run leaves behind: console output, growth of post_failures,
 * the log read back through log_lines, and any lock files left in the directory. post_verbosity
 * and the log settings are global, so a test that changes them puts them back.
 */
#include "self_check/self_check_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/logging.h"
#include "core/temp_directory.h"
#include "self_check/self_check.h"
#include "self_check/suites.h"
#include "self_check_log.h"
#include "support/environment_scope.h"
#include "support/temporary_folder.h"
#include "support/time_zone.h"

namespace valnor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Start-up's own temporary folder and the installation's resources.
class Start_up {
public:
  Start_up() : temp_directory_("talvero-selfcheck-test-") {}
  // The setup carries the static Temp_directory::dir, not a path held by this object, so a
  // Start_up must stay alive for as long as the suites built from its setup run.
  Self_check_setup setup() const { return {Temp_directory::dir, VALNOR_RESOURCES_DIR}; }

private:
  Temp_directory temp_directory_;
};

TEST(self_check_run_test, passes_at_start_up_quietly_and_leaves_no_lock_behind) {
  const Start_up start_up;
  // post_failures keeps the failures of earlier tests, so passing means that its size is
  // unchanged, not that it is empty.
  const std::size_t failures_before = post_failures.size();
  ::testing::internal::CaptureStdout();
  // At the program's own verbosity a passing run prints nothing, so any captured output fails the
  // test.
  run_self_check(start_up.setup());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(post_failures.size(), failures_before);
  // These are the names that the lock-file checks work with; both must be gone once the run
  // returns.
  EXPECT_FALSE(std::filesystem::exists(Temp_directory::dir / "~testfil.lock"));
  EXPECT_FALSE(std::filesystem::exists(Temp_directory::dir / "testfil"));
  // Neither the lock-file checks nor the throw-away books keep a lock once the run is over.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Temp_directory::dir)) {
    const std::string name = entry.path().filename().string();
    // Any "~….lock" name at any depth fails the test, which also covers locks taken on the
    // throw-away books in subfolders.
    EXPECT_FALSE(name.starts_with("~") && name.ends_with(".lock")) << entry.path();
  }
}

TEST(self_check_run_test, a_passing_run_says_so_in_the_log) {
  const Start_up start_up;
  const testing::Temporary_folder folder;
  // The log is opened with std::ios_base::out, so it holds only this run's records.
  logging::set_log_file(std::ios_base::out, folder / "talvero.log");
  run_self_check_suites(self_check_suites(start_up.setup()));
  // The log is closed before it is read back, so every record is in the file. The expected text
  // ends in a line feed of its own because log_lines cuts off only the "[$]\n" marker. "info---"
  // is the level tag padded with dashes to seven characters.
  logging::Control::instance().close();
  EXPECT_THAT(testing::log_lines(folder / "talvero.log"), ::testing::Contains("info--- POST: all tests passed!\n"));
}

TEST(self_check_run_test, passes_in_any_time_zone_without_a_locale) {
  const Start_up start_up;
  // With LANG and LC_ALL both set to "C", no locale settings are available to date or number
  // handling during the run.
  const testing::Environment_scope lang("LANG", "C");
  const testing::Environment_scope lc_all("LC_ALL", "C");
  // The zones lie far ahead of UTC, far behind it, and at UTC itself, so local dates near midnight
  // can fall on a different day than in UTC.
  for (const char* zone : {"Pacific/Kiritimati", "America/Adak", "UTC"}) {
    SCOPED_TRACE(zone);
    const testing::Time_zone_scope time_zone(zone);
    EXPECT_NO_THROW(run_self_check_suites(self_check_suites(start_up.setup())));
  }
}

// A suite that lost a case would still pass; counting the passes shows that none is missing.
TEST(self_check_run_test, every_suite_runs_all_its_cases) {
  const testing::Temporary_folder folder;
  // Start-up's program file sits beside the resources.
  const std::string program_path = (std::filesystem::path(VALNOR_RESOURCES_DIR).parent_path() / "talvero").string();
  struct Case {
    const char* suite;
    std::function<void()> run;
    int cases;
  };
  // Each count is the number of passes that the suite must print. If a suite loses a case, its
  // count falls short even though nothing fails.
  const Case cases[] = {
      {"dates", post_test_dates, 109},
      {"UTF conversions", post_test_utf_conversions, 21},
      {"sanitize", post_test_sanitize, 22},
      {"Danish text", post_test_danish_text, 24},
      {"sentinel", [&] { post_test_sentinel(folder.path()); }, 4},
      {"MD5", post_test_md5, 3},
      {"money", post_test_money, 77},
      {"numbers", post_test_numbers, 77},
      {"CSV", post_test_csv, 46},
      {"customers", post_test_customers, 34},
      {"chart of accounts", post_test_chart_of_accounts, 97},
      {"daybook", [&] { post_test_daybook(program_path, folder.path()); }, 80},
      {"book", [&] { post_test_book(program_path, folder.path()); }, 52},
  };
  const int previous_verbosity = post_verbosity;
  // From verbosity 2 up, each passing check prints "test <id> passed\n", and this is the text that
  // the loop below counts.
  post_verbosity = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suite);
    ::testing::internal::CaptureStdout();
    c.run();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, ::testing::Not(HasSubstr(" failed: ")));
    int passes = 0;
    // After each match, at moves one character on, so the same match is not found again. For
    // example, "test a passed\ntest b passed\n" gives passes == 2.
    for (std::size_t at = 0; (at = output.find(" passed\n", at)) != std::string::npos; ++at) ++passes;
    EXPECT_EQ(passes, c.cases);
  }
  // The previous verbosity is put back so that later tests see the program's setting again.
  post_verbosity = previous_verbosity;
}

TEST(self_check_run_test, a_run_ends_with_the_count_or_with_what_escaped_a_suite) {
  bool later_suite_ran = false;
  // A deliberately failing check: it adds one entry to post_failures and returns without throwing.
  const auto fail = [] { check_equal(1, 2, "bevidst"); };
  const auto escape = [] { throw std::runtime_error("Låsning af \"testfil\" mislykkedes"); };
  const auto later = [&] { later_suite_ran = true; };
  struct Case {
    const char* what;
    std::vector<Self_check_suite> suites;
    const char* message;
  };
  // The report always says "tests", even for one failure. One id that fails twice counts as two
  // failures. An exception that escapes a suite replaces the count with its own what() and stops
  // the run.
  const Case cases[] = {
      {"one failure, plural all the same", {fail},
       "Fejl ved intern test - kontakt venligst, tak.: POST: 1 tests failed"},
      {"one id twice counts twice", {fail, fail},
       "Fejl ved intern test - kontakt venligst, tak.: POST: 2 tests failed"},
      {"an escaping exception ends the run, earlier failures uncounted", {fail, escape, later},
       "Fejl ved intern test - kontakt venligst, tak.: Låsning af \"testfil\" mislykkedes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      run_self_check_suites(c.suites);
      // Reached only when the run returns normally, which none of these cases allows.
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // later only runs in the third case, after escape. Still false here means the escaping exception
  // stopped the suites that came after it.
  EXPECT_FALSE(later_suite_ran);
  // Anything but a std::exception is left to start-up's last-resort handler.
  EXPECT_THROW(run_self_check_suites({[] { throw 17; }}), int);
}

TEST(self_check_run_test, one_failed_check_ends_the_program) {
  const Start_up start_up;
  const testing::Temporary_folder folder;
  const auto log_path = folder / "talvero.log";
  std::vector<Self_check_suite> suites = self_check_suites(start_up.setup());
  // The deliberate failure is appended after every real suite, so the expected "1 tests failed"
  // also proves that the real suites all passed.
  suites.emplace_back([] { check_equal(std::string("æble"), "pære", "bevidst fejl"); });

  // EXPECT_EXIT runs the block in a child process. The log is therefore opened there, and this
  // process reads the file only after the child has exited with code 1. The pattern is matched
  // against the child's stderr, with its "." escaped.
  EXPECT_EXIT(
      {
        logging::set_log_file(std::ios_base::out, log_path);
        run_self_check(suites);
      },
      ::testing::ExitedWithCode(1), "Fejl ved intern test - kontakt venligst, tak\\.: POST: 1 tests failed");

  std::vector<std::string> reports;
  for (const std::string& line : testing::log_lines(log_path))
    if (line.starts_with("error-- ") || line.starts_with("fatal-- ")) reports.push_back(line);
  // ElementsAre fixes both the number and the order: one error line for the failed check, then one
  // fatal line for the run.
  EXPECT_THAT(reports, ElementsAre("error-- test bevidst fejl failed: lhs is \"æble\", expected \"pære\"",
                                   "fatal-- Internal error: Fejl ved intern test - kontakt venligst, tak.: POST: 1 "
                                   "tests failed"));
}

}  // namespace
}  // namespace valnor
