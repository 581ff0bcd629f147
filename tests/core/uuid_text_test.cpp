/*
 * Checks that new_uuid_text gives version 4 UUID text in lower case and that thousands of draws,
 * from one thread or from several, never repeat. is_version_4_text returns an AssertionResult, so
 * a failure names the text and the offending position.
 */
#include "core/uuid_text.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace valnor {
namespace {

// 8-4-4-4-12 lower-case hexadecimal digits, version 4, standard variant.
::testing::AssertionResult is_version_4_text(const std::string& text) {
  if (text.size() != 36)
    return ::testing::AssertionFailure() << text << " has length " << text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Dashes at 8, 13, 18 and 23 give the 8-4-4-4-12 groups.
    const bool dash_position = i == 8 || i == 13 || i == 18 || i == 23;
    const bool lower_hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    if (dash_position ? c != '-' : !lower_hex)
      return ::testing::AssertionFailure() << text << " has '" << c << "' at " << i;
  }
  // Index 14 is the first digit of the third group, which holds the version.
  if (text[14] != '4')
    return ::testing::AssertionFailure() << text << " is not version 4";
  // Index 19 starts the fourth group; its top bits 10 for the standard variant allow only 8, 9, a
  // or b.
  if (std::string("89ab").find(text[19]) == std::string::npos)
    return ::testing::AssertionFailure() << text << " has another variant";
  return ::testing::AssertionSuccess();
}

TEST(uuid_text_test, texts_have_the_version_4_form_and_do_not_repeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 5000; ++i) {
    const std::string text = new_uuid_text();
    ASSERT_TRUE(is_version_4_text(text));
    ASSERT_TRUE(seen.insert(text).second) << text << " came twice";
  }
}

TEST(uuid_text_test, threads_draw_different_texts) {
  constexpr int threads = 4;
  constexpr int per_thread = 1000;
  // Each thread appends only to its own vector, so no lock is needed.
  std::vector<std::vector<std::string>> drawn(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&drawn, t] {
      for (int i = 0; i < per_thread; ++i)
        drawn[t].push_back(new_uuid_text());
    });
  // All workers are joined before drawn is read.
  for (std::thread& worker : workers)
    worker.join();

  // The 4000 texts are checked together so that repeats across threads are caught.
  std::set<std::string> seen;
  for (const std::vector<std::string>& texts : drawn)
    for (const std::string& text : texts) {
      ASSERT_TRUE(is_version_4_text(text));
      ASSERT_TRUE(seen.insert(text).second) << text << " came twice";
    }
}

}  // namespace
}  // namespace valnor
