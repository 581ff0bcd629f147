/*
 * Death tests for fatal_internal_error: a child process logs to a file in a temporary folder,
 * fails from the main thread or from a worker thread, and must exit with code 1 and the Danish
 * text on stderr. The parent then reads the log back, keeping each record's seven-character tag
 * and its text, to see whether the closing record follows the error.
 */
#include "core/fatal_internal_error.h"

#include <gtest/gtest.h>
#include <thread>

#include "core/logging.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

// The texts of the log's lines, each without its time, tag and thread.
std::vector<std::string> log_texts(const std::filesystem::path& path) {
  std::vector<std::string> texts;
  const std::string content = testing::read_file(path);
  std::size_t start = 0;
  // Each record ends in "[$]\n"; the four characters are skipped to reach the next one, and any
  // text after the last terminator is ignored.
  for (std::size_t end; (end = content.find("[$]\n", start)) != std::string::npos; start = end + 4) {
    const std::string line = content.substr(start, end - start);
    const std::size_t tag = line.find("][") + 2;
    // The tag is the seven characters after the first "][", and the text starts after the first "]
    // ", giving e.g. "fatal-- Internal error: i hovedtråd".
    texts.push_back(line.substr(tag, 7) + " " + line.substr(line.find("] ") + 2));
  }
  return texts;
}

void fail_on(bool worker, const std::filesystem::path& log) {
  logging::set_log_file(std::ios_base::out | std::ios_base::app, log);
  if (worker) {
    std::thread([] { fatal_internal_error("i arbejder"); }).join();
  } else {
    fatal_internal_error("i hovedtråd");
  }
}

TEST(fatal_internal_error_death_test, logs_the_error_before_the_process_ends) {
  struct Case {
    bool worker;
    const char* stderr_text;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      // The normal exit path closes the log.
      {false, "Intern fejl: i hovedtråd", {"fatal-- Internal error: i hovedtråd", "info--- log closed"}},
      // A worker ends the process at once, but its line is already in the file.
      {true, "Intern fejl: i arbejder", {"fatal-- Internal error: i arbejder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stderr_text);
    testing::Temporary_folder folder;
    const std::filesystem::path log = folder / "talvero.log";
    EXPECT_EXIT(fail_on(c.worker, log), ::testing::ExitedWithCode(1), c.stderr_text);
    std::vector<std::string> texts = log_texts(log);
    ASSERT_FALSE(texts.empty());
    // The first record is not compared; only what follows it is.
    texts.erase(texts.begin());
    EXPECT_EQ(texts, c.log);
  }
}

TEST(fatal_internal_error_death_test, logs_nothing_when_fatal_messages_are_off) {
  testing::Temporary_folder folder;
  const std::filesystem::path log = folder / "talvero.log";
  EXPECT_EXIT(
      {
        logging::set_level(logging::severity_level::off);
        fail_on(false, log);
      },
      ::testing::ExitedWithCode(1), "Intern fejl: i hovedtråd");
  std::vector<std::string> texts = log_texts(log);
  // With the level off, the error record is missing, but the first record and the closing one
  // remain; stderr and the exit code are unchanged.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "info--- log closed");
}

}  // namespace
}  // namespace valnor
