#pragma once
// The self-check that every start runs before the data folder is opened: its suites in order,
// and how a failed check stops the program.

#include <filesystem>
#include <functional>
#include <vector>

namespace valnor {

// What start-up has made ready by the time the self-check runs.
struct Self_check_setup {
  // The program's own temporary folder of this run; the lock-file checks work inside it.
  std::filesystem::path temporary_folder;
  // The installation's resources, for the checks that build a throw-away book.
  std::filesystem::path resources_folder;
};

using Self_check_suite = std::function<void()>;

// The suites of a start, in the order they run.
std::vector<Self_check_suite> self_check_suites(const Self_check_setup& setup);

// Runs every suite to its end, in order, and returns when none of their checks failed.
// Otherwise throws std::runtime_error "Fejl ved intern test - kontakt venligst, tak.: " followed
// by "POST: <n> tests failed". An exception that escapes a suite ends the run at once and is
// passed on as std::runtime_error with the same lead-in and the exception's own text.
void run_self_check_suites(const std::vector<Self_check_suite>& suites);

// What start-up calls. Returns when every check passed; otherwise the program ends through
// fatal_internal_error with the text above, and exit code 1. Anything thrown that is not a
// std::exception is left to start-up's last-resort handler.
void run_self_check(const Self_check_setup& setup);
void run_self_check(const std::vector<Self_check_suite>& suites);

}  // namespace valnor
