// What every journey leans on in its driver: a step after the program has gone fails at once
// and says how it ended, and a failed ASSERT in a helper ends the journey.

#include "e2e/journey_steps.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace valnor {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::Private_display;
using testing::Talvero_driver;
using testing::User_home;

// The last line of the text, without its line feed.
std::string last_line(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

TEST(Talvero_driver_test, a_step_after_the_program_was_killed_fails_naming_its_end_and_the_last_lines_of_its_log) {
  Private_display display;
  User_home home;
  Talvero_driver talvero(display, home);
  ASSERT_NE(talvero.window(testing::book_list_title), 0u);
  talvero.send_signal(SIGKILL);

  std::string failure;
  try {
    testing::create_book(talvero, "Demo ApS", "1/1 2025", "31/12 2025");
  } catch (const std::runtime_error& error) {
    failure = error.what();
  }
  // The wait ended as the program did, not when its bound ran out.
  EXPECT_THAT(failure, HasSubstr("talvero sluttede, mens testen ventede på: "));
  EXPECT_THAT(failure, HasSubstr("talvero er stoppet af signal 9 (SIGKILL)"));
  const std::string log_end = last_line(testing::read_file(home.log_file()));
  ASSERT_FALSE(log_end.empty());
  EXPECT_THAT(failure, HasSubstr(log_end));
}

// A helper as journeys have them, whose ASSERT fails.
void expect_window(Talvero_driver& talvero, const std::string& title) {
  ASSERT_TRUE(talvero.has_window(title)) << "intet vindue \"" << title << "\"";
}

constexpr const char* failing_journey_variable = "VALNOR_FAILING_JOURNEY";
const std::string missing_window = "Et vindue, programmet ikke har";
const std::string step_after_failure = "skridtet efter fejlen";

// The test runs its own test program again, which then takes a journey that fails: in a
// helper's ASSERT, or in a step of the driver. The step after the failure must not be taken,
// and the run must end in order, reporting the failure.
TEST(Talvero_driver_test, a_journey_ends_at_a_failed_assert_in_a_helper_or_a_failed_step) {
  if (const char* failure = std::getenv(failing_journey_variable)) {
    Private_display display;
    User_home home;
    Talvero_driver talvero(display, home);
    if (std::string(failure) == "assert")
      expect_window(talvero, missing_window);
    else  // at once, as a rule before the program has written its log
      talvero.window(missing_window, 0.0);
    std::cout << step_after_failure << std::endl;
    return;
  }
  struct Case {
    const char* failure;
    std::string message;
  };
  const Case cases[] = {
      {"assert", "intet vindue \"" + missing_window + "\""},
      {"step", "ventede forgæves på: vinduet \"" + missing_window + "\""},
  };
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    testing::Started_program journey("/proc/self/exe", {"--gtest_filter=" + name},
                                     {{failing_journey_variable, c.failure}});
    EXPECT_EQ(journey.wait(Talvero_driver::default_bound), 1) << journey.output();
    EXPECT_THAT(journey.output(), HasSubstr(c.message));
    EXPECT_THAT(journey.output(), Not(HasSubstr(step_after_failure)));
    EXPECT_THAT(journey.output(), HasSubstr("[  FAILED  ] " + name));
  }
}

}  // namespace
}  // namespace valnor
