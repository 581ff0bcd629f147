/*
 * Tests the process-wide logger: which levels are written, the form of each line, when a message
 * is written or dropped, the opening and closing lines, switching and failing log files, and
 * threads writing at once. The fixture closes the log and restores level info before and after
 * each test; read_lines parses the file into tag, thread id and text, and message_texts drops the
 * opening line so a test compares only what it logged. Tests that expect "log closed" call reset
 * before reading, which closes the log and writes that line.
 */
#include "core/logging.h"

#include <gtest/gtest.h>
#include <regex>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "support/temporary_folder.h"

namespace valnor::logging {
namespace {

// Log files are opened for appending, so an existing file is continued, as
// an_existing_log_is_continued checks.
constexpr auto append_mode = std::ios_base::out | std::ios_base::app;

// One parsed line: the seven-character tag, the thread number and the text after the header, which
// may hold line feeds.
struct Line {
  std::string tag;
  long thread_id = 0;
  std::string text;
};

// Splits a log file into its lines; a text may hold line feeds, so a line ends at "[$]\n".
// Anything that is not a whole, well-formed line fails the test.
std::vector<Line> read_lines(const std::filesystem::path& path) {
  // The header is a UTC timestamp with optional microseconds, a tag of exactly seven lower-case
  // letters or hyphens such as "info---", and a decimal thread id, each in brackets, then one
  // blank; group 1 is the fraction, so tag and id are groups 2 and 3.
  static const std::regex head(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?Z\]\[([a-z-]{7})\]\[(\d+)\] )");
  const std::string content = testing::read_file(path);
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find("[$]\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unfinished line: " << content.substr(start);
      break;
    }
    // record stops before the "[$]\n" end mark, so match.suffix() is exactly the message text.
    const std::string record = content.substr(start, end - start);
    std::smatch match;
    if (!std::regex_search(record, match, head)) {
      ADD_FAILURE() << "malformed line: " << record;
    } else {
      lines.push_back({match[2], std::stol(match[3]), match.suffix()});
    }
    // Skips the four characters of "[$]\n".
    start = end + 4;
  }
  return lines;
}

// Keeps only the texts, for comparisons that ignore tag and thread.
std::vector<std::string> texts_of(const std::vector<Line>& lines) {
  std::vector<std::string> texts;
  for (const Line& line : lines) texts.push_back(line.text);
  return texts;
}

// Logging is process-wide: every test starts with the log closed at level info and leaves
// it that way, whatever order the tests run in.
class logging_test : public ::testing::Test {
protected:
  // Resetting on both sides keeps each test independent even when an earlier one failed with the
  // log open or the level changed.
  logging_test() { reset(); }
  ~logging_test() override { reset(); }

  static void reset() {
    { logging_control closes_the_log; }
    set_level(severity_level::info);
  }

  std::filesystem::path log_path() const { return folder_ / "talvero.log"; }
  void open_log() { set_log_file(append_mode, log_path()); }
  // The text of the line written when the log opens, naming the path log_path returns.
  std::string opened_text() const { return "log file '" + log_path().string() + "' opened"; }

  // The texts written after the opening line.
  std::vector<std::string> message_texts() {
    std::vector<std::string> texts = texts_of(read_lines(log_path()));
    // A log that does not start with its opening line fails, and the texts are returned whole so
    // the caller's comparison shows them.
    if (texts.empty() || texts.front() != opened_text()) {
      ADD_FAILURE() << "the log does not begin with its opening line";
      return texts;
    }
    texts.erase(texts.begin());
    return texts;
  }

  testing::Temporary_folder folder_;
};

// One message at each of six levels, most severe first; the level in force decides which reach the
// file.
void log_one_of_each_level() {
  log_fatal() << "fatal";
  log_error() << "error";
  log_warning() << "warning";
  log_info() << "info";
  log_trace() << "trace";
  log_debug() << "debug";
}

TEST_F(logging_test, without_a_log_file_nothing_is_active_whatever_the_level) {
  set_level(severity_level::debug);
  EXPECT_FALSE(log_fatal().is_active());
  EXPECT_FALSE(log_debug().is_active());
  log_fatal() << "nowhere";
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(logging_test, the_level_decides_which_messages_are_written) {
  struct Case {
    severity_level level;
    bool level_before_file;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The default level.
      {severity_level::info, true, {"fatal", "error", "warning", "info"}},
      // A level given before the log file takes effect when it opens.
      {severity_level::debug, true, {"fatal", "error", "warning", "info", "trace", "debug"}},
      // A level given after the log file takes effect at once.
      {severity_level::debug, false, {"fatal", "error", "warning", "info", "trace", "debug"}},
      {severity_level::trace, false, {"fatal", "error", "warning", "info", "trace"}},
      {severity_level::fatal, true, {"fatal"}},
      // Off writes no messages at all, fatal ones included.
      {severity_level::off, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    SCOPED_TRACE(c.level_before_file ? "level before file" : "level after file");
    // Each case starts from a fresh file, since the log is appended to.
    std::filesystem::remove(log_path());
    if (c.level_before_file) set_level(c.level);
    open_log();
    if (!c.level_before_file) set_level(c.level);
    log_one_of_each_level();
    // Closing writes "log closed", which is why it is added to every expected list; reset also
    // restores level info for the next case.
    reset();
    std::vector<std::string> expected = c.expected;
    expected.push_back("log closed");
    EXPECT_EQ(message_texts(), expected);
  }
}

TEST_F(logging_test, a_line_holds_time_tag_thread_and_text) {
  open_log();
  log_warning() << "besked";
  const std::vector<Line> lines = read_lines(log_path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].tag, "info---");
  EXPECT_EQ(lines[1].tag, "warning");
  EXPECT_EQ(lines[1].thread_id, platform::current_thread_id());
  EXPECT_EQ(lines[1].text, "besked");
}

// Counts how often it is inserted into a stream, to show whether a message's arguments are
// formatted at all.
struct Counting_value {
  int* insertions;
};

std::ostream& operator<<(std::ostream& stream, const Counting_value& value) {
  ++*value.insertions;
  return stream << "talt";
}

TEST_F(logging_test, messages_are_written_as_the_message_builder_writes_them) {
  struct Case {
    const char* name;
    Log_object (*make)();
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // An empty message writes nothing.
      {"empty", [] { return log_info(); }, {}},
      {"empty text", [] { return log_info() << ""; }, {}},
      // Line feeds inside the text stay; the end mark comes only at the very end.
      {"line feeds", [] { return log_info() << "første\nanden\n"; }, {"første\nanden\n"}},
      {"prefix", [] { return Log_object(severity_level::info, "tls") << "forbundet"; }, {"tls: forbundet"}},
      {"numbers",
       [] { return log_info() << -3 << ' ' << 7u << ' ' << std::int64_t{-9000000000} << ' ' << std::streampos(42); },
       {"-3 7 -9000000000 42"}},
      // The integer base stays hexadecimal while the message is handed on.
      {"hex is sticky", [] { return log_info() << std::hex << 255u << ' ' << 16u; }, {"ff 10"}},
      {"texts",
       [] { return log_info() << std::string("a") << std::string_view("b") << "c" << (Message_builder() << 'd'); },
       {"abcd"}},
      {"path is quoted", [] { return log_info() << std::filesystem::path(R"(a\b)"); }, {R"("a\\b")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(log_path());
    open_log();
    // The returned Log_object is a temporary destroyed at the end of this statement, which is when
    // its message is written.
    c.make();
    // The log is still open here, so the expected lists hold no "log closed".
    EXPECT_EQ(message_texts(), c.expected);
    reset();
  }
}

TEST_F(logging_test, an_inactive_message_formats_nothing) {
  int insertions = 0;
  // With no log file open the insertion is never formatted; below, level info stops the debug
  // message before formatting too.
  log_info() << Counting_value{&insertions};
  EXPECT_EQ(insertions, 0);

  open_log();
  log_debug() << Counting_value{&insertions};
  EXPECT_EQ(insertions, 0);
  log_info() << Counting_value{&insertions};
  EXPECT_EQ(insertions, 1);
  EXPECT_EQ(message_texts(), std::vector<std::string>{"talt"});
}

TEST_F(logging_test, a_message_is_written_once_by_its_last_holder) {
  open_log();
  {
    Log_object first = log_info() << "en";
    Log_object second = std::move(first) << " to";
    // The move hands the message on: first becomes inactive, and nothing is written until second
    // is destroyed at the closing brace.
    EXPECT_FALSE(first.is_active());
    EXPECT_EQ(message_texts(), std::vector<std::string>{});
  }
  EXPECT_EQ(message_texts(), std::vector<std::string>{"en to"});
}

TEST_F(logging_test, a_message_whose_level_was_lowered_or_whose_log_closed_is_dropped) {
  set_level(severity_level::debug);
  open_log();
  {
    // The message was active when made, but the level drops to info before it is destroyed, so it
    // is not written.
    Log_object made_at_debug = log_debug() << "for sent";
    set_level(severity_level::info);
  }
  {
    // The log closes while this message is alive, so the message is dropped and only the closing
    // line follows the opening one.
    Log_object made_while_open = log_info() << "efter lukning";
    { logging_control closes_the_log; }
  }
  EXPECT_EQ(message_texts(), std::vector<std::string>{"log closed"});
}

TEST_F(logging_test, opening_and_closing_lines_are_written_even_when_logging_is_off) {
  // At level off the opening and closing lines are still written, both tagged "info---".
  set_level(severity_level::off);
  open_log();
  reset();
  const std::vector<Line> lines = read_lines(log_path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].tag, "info---");
  EXPECT_EQ(lines[0].text, opened_text());
  EXPECT_EQ(lines[1].tag, "info---");
  EXPECT_EQ(lines[1].text, "log closed");
}

TEST_F(logging_test, a_new_log_file_closes_the_old_one_and_names_its_absolute_path) {
  open_log();
  log_info() << "i den gamle";
  const std::filesystem::path relative = std::filesystem::relative(folder_ / "ny.log");
  ASSERT_TRUE(relative.is_relative());
  // Opening a second file closes the first, which receives "log closed"; the new file's opening
  // line names the relative path made absolute against the current directory.
  set_log_file(append_mode, relative);
  log_info() << "i den nye";
  reset();

  EXPECT_EQ(message_texts(), (std::vector<std::string>{"i den gamle", "log closed"}));
  const std::string absolute = (std::filesystem::current_path() / relative).string();
  EXPECT_EQ(texts_of(read_lines(folder_ / "ny.log")),
            (std::vector<std::string>{"log file '" + absolute + "' opened", "i den nye", "log closed"}));
}

TEST_F(logging_test, an_existing_log_is_continued) {
  // The line already in the file stays first; the new opening line follows it.
  testing::write_file(log_path(), "[2020-01-01T00:00:00Z][info---][1] tidligere[$]\n");
  open_log();
  reset();
  EXPECT_EQ(texts_of(read_lines(log_path())), (std::vector<std::string>{"tidligere", opened_text(), "log closed"}));
}

TEST_F(logging_test, a_log_file_that_cannot_be_opened_leaves_the_program_running_without_a_log) {
  // Neither path can be opened as a file; logging then goes nowhere and nothing is created, not
  // even the missing folder.
  const std::filesystem::path unopenable[] = {
      folder_ / "mangler" / "talvero.log",  // in a folder that does not exist
      folder_.path(),                       // a folder, not a file
  };
  for (const std::filesystem::path& path : unopenable) {
    SCOPED_TRACE(path.string());
    set_log_file(append_mode, path);
    log_fatal() << "forsvinder";
    reset();
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "mangler"));
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));

  // After the failures a good path opens and works as usual.
  open_log();
  log_info() << "virker igen";
  EXPECT_EQ(message_texts(), std::vector<std::string>{"virker igen"});
}

TEST_F(logging_test, a_path_that_cannot_be_made_absolute_is_refused_and_the_open_log_kept) {
  open_log();
  // An empty path cannot be made absolute, so set_log_file throws and the log already open keeps
  // receiving messages.
  EXPECT_THROW(set_log_file(append_mode, std::filesystem::path()), std::filesystem::filesystem_error);
  log_info() << "stadig her";
  EXPECT_EQ(message_texts(), std::vector<std::string>{"stadig her"});
}

TEST_F(logging_test, threads_logging_at_once_write_only_whole_lines) {
  // 8 threads of 300 lines give 2400 messages, padded with 0 to 96 'x's so their lengths differ.
  constexpr int thread_count = 8;
  constexpr int lines_per_thread = 300;
  open_log();
  std::vector<long> thread_ids(thread_count);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    threads.emplace_back([t, &thread_ids] {
      // Each thread records the id it sees for itself, to match against the id in its lines.
      thread_ids[t] = platform::current_thread_id();
      for (int i = 0; i < lines_per_thread; ++i)
        log_info() << "tråd " << t << " linje " << i << " " << std::string(static_cast<std::size_t>(i % 97), 'x');
    });
  }
  for (std::thread& thread : threads) thread.join();
  reset();

  std::vector<std::vector<int>> seen(thread_count);
  // A line torn apart or mixed with another thread's text fails this match or the length check
  // below.
  static const std::regex message(R"(^tråd (\d) linje (\d+) (x*)$)");
  for (const Line& line : read_lines(log_path())) {
    if (line.text == opened_text() || line.text == "log closed") continue;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line.text, match, message)) << line.text;
    const int t = std::stoi(match[1]);
    const int i = std::stoi(match[2]);
    EXPECT_EQ(line.thread_id, thread_ids[t]);
    EXPECT_EQ(match[3].length(), i % 97);
    seen[t].push_back(i);
  }
  for (int t = 0; t < thread_count; ++t) {
    SCOPED_TRACE(t);
    // Each thread's 300 messages must all be in the file.
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(lines_per_thread));
    // One thread's lines keep their order.
    for (int i = 0; i < lines_per_thread; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

}  // namespace
}  // namespace valnor::logging
