/*
 * Assembles the start-up self-check as an ordered list of callables and runs it. Suites that need
 * the temporary folder or the program path are wrapped in lambdas that capture those values by
 * copy, so the list does not depend on the setup object once it is made. The runner compares
 * failure counts before and after the run and turns a nonzero difference, or any std::exception
 * that escapes, into one std::runtime_error.
 */
#include "self_check/self_check_run.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/fatal_internal_error.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "self_check/self_check.h"
#include "self_check/suites.h"

namespace valnor {

std::vector<Self_check_suite> self_check_suites(const Self_check_setup& setup) {
  // An installation looks for its "Resources" beside the program file, so a program beside the
  // resources folder leads it there.
  const std::string program_path = (setup.resources_folder.parent_path() / "talvero").string();
  return {
      post_test_dates,
      post_test_utf_conversions,
      post_test_sanitize,
      post_test_danish_text,
      [temporary_folder = setup.temporary_folder] { post_test_sentinel(temporary_folder); },
      post_test_md5,
      post_test_money,
      post_test_numbers,
      post_test_csv,
      post_test_customers,
      post_test_chart_of_accounts,
      [program_path, temporary_folder = setup.temporary_folder] { post_test_daybook(program_path, temporary_folder); },
      [program_path, temporary_folder = setup.temporary_folder] { post_test_book(program_path, temporary_folder); },
  };
}

void run_self_check_suites(const std::vector<Self_check_suite>& suites) {
  try {
    // Counted from here, so that a run is judged by its own checks alone.
    const std::size_t failures_before = post_failures.size();
    for (const Self_check_suite& suite : suites) suite();
    const std::size_t failures = post_failures.size() - failures_before;
    if (failures == 0) {
      logging::log_info() << "POST: all tests passed!\n";
      return;
    }
    // This exception is caught by the handler just below, so the summary also gets the Danish
    // lead-in.
    throw std::runtime_error(Message_builder() << "POST: " << failures << " tests failed");
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string("Fejl ved intern test - kontakt venligst, tak.: ") + error.what());
  }
}

void run_self_check(const Self_check_setup& setup) { run_self_check(self_check_suites(setup)); }

void run_self_check(const std::vector<Self_check_suite>& suites) {
  try {
    run_self_check_suites(suites);
  } catch (const std::exception& error) {
    // A non-std::exception thrown by a suite is not caught here.
    fatal_internal_error(error.what());
  }
}

}  // namespace valnor
