#pragma once
// The suites of the self-check. Each runs all its cases whatever their outcome; a failed case
// is recorded in post_failures, and only an exception outside a check leaves a suite early.

#include <filesystem>
#include <string_view>

namespace valnor {

void post_test_dates();
void post_test_utf_conversions();
void post_test_sanitize();
void post_test_danish_text();
// Takes and releases locks on "testfil" in the given folder, the program's temporary folder.
void post_test_sentinel(const std::filesystem::path& temporary_folder);
void post_test_md5();
void post_test_money();
void post_test_numbers();
void post_test_csv();
void post_test_customers();
void post_test_chart_of_accounts();
// Each makes a book in a data folder of its own inside the program's temporary folder, from
// the resources an Installation finds beside the program path, and leaves it there.
void post_test_daybook(std::string_view program_path, const std::filesystem::path& temporary_folder);
void post_test_book(std::string_view program_path, const std::filesystem::path& temporary_folder);

}  // namespace valnor
