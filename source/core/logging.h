#pragma once
// The program's diagnostic log: one process-wide sink and the message objects that write to it.

#include <exception>
#include <filesystem>
#include <fstream>
#include <ios>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/message_builder.h"

namespace valnor::logging {

// The value is also the index of the level's tag in the log line. off is only a setting;
// messages have the levels fatal to debug.
enum class severity_level { off = 0, fatal = 1, error = 2, warning = 3, info = 4, trace = 5, debug = 6 };

// The one sink of the process. It is made before main and is never destroyed, so a thread
// that logs while the process exits finds a closed log instead of a destroyed one; the log
// file itself is closed at exit.
class Control {
public:
  static Control& instance();

  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Writes one line when a log file is open. A failure loses the line silently.
  void log(severity_level level, const std::string& text) noexcept;

  void set_level(severity_level level);
  // Makes the path absolute first; when that fails, the error reaches the caller and the
  // log that was open stays open.
  void set_log_file(std::ios_base::openmode mode, const std::filesystem::path& path);
  void close() noexcept;

private:
  Control() = default;

  void write_unlocked(severity_level level, std::string_view text) noexcept;
  void close_unlocked();

  std::mutex mutex_;
  severity_level requested_level_ = severity_level::info;
  std::filesystem::path path_;
  std::ios_base::openmode open_mode_ = std::ios_base::out;
  std::ofstream file_;
};

// One message being composed. It is written as one log line when the last object holding it
// ends. Whether it is active is decided once, when it is made: an inactive message formats
// and allocates nothing, so a disabled log line costs one atomic read.
//
// Insertion takes the message by value and hands it on, so chains read
// `logging::log_info() << "text " << 42;`. A message held in a variable is passed on with
// std::move; a moved-from message emits nothing.
class Log_object {
public:
  // The prefix, when not empty, goes before the text with ": " between; it must outlive
  // the message.
  explicit Log_object(severity_level level, std::string_view prefix = {});
  Log_object(Log_object&& other) noexcept = default;
  Log_object(const Log_object&) = delete;
  Log_object& operator=(const Log_object&) = delete;
  Log_object& operator=(Log_object&&) = delete;
  ~Log_object();

  // Callers that build a costly text test this first.
  bool is_active() const noexcept { return text_ != nullptr; }

  // Accepts everything a Message_builder accepts and writes it the same way.
  template <Stream_insertable T>
  friend Log_object operator<<(Log_object line, const T& value) {
    line.append([&](Message_builder& text) { text << value; });
    return line;
  }

  friend Log_object operator<<(Log_object line, std::ios_base& (*manipulator)(std::ios_base&)) {
    line.append([&](Message_builder& text) { text << manipulator; });
    return line;
  }

private:
  // A failure while formatting drops the message instead of reaching the caller.
  template <class Insertion>
  void append(Insertion insertion) noexcept {
    if (!text_) return;
    try {
      insertion(*text_);
    } catch (const std::exception&) {
      text_.reset();
    }
  }

  void emit();

  severity_level level_;
  std::string_view prefix_;
  // Held through a pointer so that handing the message on moves one pointer, keeps the
  // builder's formatting state (std::hex stays in force) and leaves nothing to emit behind.
  std::unique_ptr<Message_builder> text_;
};

Log_object log_fatal();
Log_object log_error();
Log_object log_warning();
Log_object log_info();
Log_object log_trace();
Log_object log_debug();

// Stores the requested level; it takes effect at once while a log file is open, otherwise
// when one is opened.
void set_level(severity_level level);

// Closes the current log ("log closed"), then opens the file at the path made absolute
// ("log file '<path>' opened") with the mode plus output. The program passes output and
// append, so an existing log is continued. A file that cannot be opened is not reported:
// the program runs on without a log.
void set_log_file(std::ios_base::openmode mode, const std::filesystem::path& path);

// main keeps one for its whole run; its end closes the log, so "log closed" is the last line.
class logging_control {
public:
  logging_control() = default;
  logging_control(const logging_control&) = delete;
  logging_control& operator=(const logging_control&) = delete;
  ~logging_control();
};

}  // namespace valnor::logging
