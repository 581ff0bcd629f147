/*
 * Tests the contract checks and the exit on internal error. Passing checks do nothing. A failing
 * check ends the process with code 1 and a report naming the function, the kind of check and the
 * condition. The death tests run in a child process through EXPECT_EXIT, so a display set there
 * never reaches the other tests.
 */
#include "core/checks.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

#include "core/fatal_internal_error.h"

namespace valnor {
namespace {

TEST(checks_test, passing_checks_have_no_effect) {
  check_precondition(true, "add_account", "is_valid()");
  check_postcondition(true, "add_account", "is_valid()");
  check_invariant(true, "invariant", "valid || amount == 0");
  SUCCEED();
}

TEST(checks_death_test, failed_checks_end_the_program_with_their_report) {
  struct Case {
    void (*check)(bool, std::string_view, std::string_view);
    const char* expected;
  };
  // The expected texts are regular expressions, which is why the parentheses are escaped.
  const Case cases[] = {
      {check_precondition, "Fejl detekteret i add_account: indgangsbetingelse ikke opfyldt:\nis_valid\\(\\)"},
      {check_postcondition, "Fejl detekteret i add_account: udgangsbetingelse ikke opfyldt:\nis_valid\\(\\)"},
      {check_invariant, "Fejl detekteret i add_account: intern konsistenscheck ikke opfyldt:\nis_valid\\(\\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EXIT(c.check(false, "add_account", "is_valid()"), testing::ExitedWithCode(1), c.expected);
  }
}

// Writes the text it would show to stderr, where EXPECT_EXIT can match it.
void record_display(const std::string& text) {
  std::fprintf(stderr, "vist: %s\n", text.c_str());
}

TEST(checks_death_test, internal_error_shows_the_display_on_the_main_thread_only) {
  EXPECT_EXIT(
      {
        set_internal_error_display(record_display);
        internal_error_exit("hovedtråd");
      },
      testing::ExitedWithCode(1), "vist: hovedtråd");
  // On a worker thread the display is not called; only the plain report reaches stderr, and the
  // anchors require it to be the whole output.
  EXPECT_EXIT(
      {
        set_internal_error_display(record_display);
        std::thread worker([] { internal_error_exit("arbejder"); });
        worker.join();
      },
      testing::ExitedWithCode(1), "^Intern fejl: arbejder\n$");
}

TEST(checks_test, call_ignoring_exceptions_swallows_standard_exceptions) {
  // An empty function is accepted, just like one that throws.
  call_ignoring_exceptions({});
  bool ran = false;
  call_ignoring_exceptions([&] {
    ran = true;
    throw std::runtime_error("væk");
  });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace valnor
