#include "core/logging.h"

#include <array>
#include <atomic>

#include "core/checks.h"
#include "core/utc_timestamp.h"
#include "platform/process.h"

namespace valnor::logging {

namespace {

constexpr std::array<std::string_view, 7> level_tags = {
    "off----", "fatal--", "error--", "warning", "info---", "trace--", "debug--"};

// The level that decides what is composed and written: the requested level while a log
// file is open, otherwise off. It lives outside the sink and is constant-initialised, so a
// message made during static initialisation or at exit always reads a valid value. It is
// written only under the sink's mutex and read without it.
constinit std::atomic<int> effective_level{static_cast<int>(severity_level::info)};

bool is_message_level(severity_level level) {
  return level >= severity_level::fatal && level <= severity_level::debug;
}

// Makes the sink before main and closes the log at exit, after everything made later
// (main's objects included) has had its last say.
struct Close_log_at_exit {
  Close_log_at_exit() { Control::instance(); }
  ~Close_log_at_exit() { Control::instance().close(); }
} close_log_at_exit;

}  // namespace

Control& Control::instance() {
  // Never destroyed: see the class comment.
  static Control* const sink = new Control;
  return *sink;
}

void Control::log(severity_level level, const std::string& text) noexcept {
  call_ignoring_exceptions([&] {
    const std::lock_guard lock(mutex_);
    write_unlocked(level, text);
  });
}

void Control::set_level(severity_level level) {
  check_precondition(level >= severity_level::off && level <= severity_level::debug, "set_level",
                     "level >= severity_level::off && level <= severity_level::debug");
  const std::lock_guard lock(mutex_);
  requested_level_ = level;
  effective_level.exchange(file_.is_open() ? static_cast<int>(level) : 0);
}

void Control::set_log_file(std::ios_base::openmode mode, const std::filesystem::path& path) {
  const std::filesystem::path absolute_path = std::filesystem::absolute(path);
  const std::lock_guard lock(mutex_);
  close_unlocked();
  path_ = absolute_path;
  open_mode_ = mode;
  file_.open(path_, open_mode_ | std::ios_base::out);
  // The opening line is written whatever the level, so a log always shows where it began.
  write_unlocked(severity_level::info, "log file '" + path_.string() + "' opened");
  effective_level.exchange(static_cast<int>(requested_level_));
}

void Control::close() noexcept {
  call_ignoring_exceptions([this] {
    const std::lock_guard lock(mutex_);
    close_unlocked();
  });
}

void Control::close_unlocked() {
  effective_level.exchange(0);
  if (file_.is_open()) write_unlocked(severity_level::info, "log closed");
  file_.close();
  path_.clear();
}

void Control::write_unlocked(severity_level level, std::string_view text) noexcept {
  call_ignoring_exceptions([&] {
    if (!file_.is_open()) return;
    // The whole line is composed first and written with one write and one flush, so a
    // line is never left half-written behind another.
    std::string line;
    line.reserve(text.size() + 64);
    line += '[';
    line += utc_timestamp_microseconds();
    line += "][";
    line += level_tags.at(static_cast<std::size_t>(level));
    line += "][";
    line += std::to_string(platform::current_thread_id());
    line += "] ";
    line += text;
    line += "[$]\n";
    file_.write(line.data(), static_cast<std::streamsize>(line.size()));
    file_.flush();
  });
}

Log_object::Log_object(severity_level level, std::string_view prefix) : level_(level), prefix_(prefix) {
  check_precondition(is_message_level(level), "Log_object", "is_message_level(level)");
  if (effective_level.load() < static_cast<int>(level)) return;
  try {
    text_ = std::make_unique<Message_builder>();
  } catch (const std::exception&) {
    // Without memory for the text the message is simply not logged.
  }
}

Log_object::~Log_object() {
  if (text_) call_ignoring_exceptions([this] { emit(); });
}

void Log_object::emit() {
  if (text_->empty()) return;
  std::string line = prefix_.empty() ? text_->str() : std::string(prefix_) + ": " + text_->str();
  // The level may have been lowered, or the log closed, since the message was made.
  if (effective_level.load() >= static_cast<int>(level_)) Control::instance().log(level_, line);
}

Log_object log_fatal() { return Log_object(severity_level::fatal); }
Log_object log_error() { return Log_object(severity_level::error); }
Log_object log_warning() { return Log_object(severity_level::warning); }
Log_object log_info() { return Log_object(severity_level::info); }
Log_object log_trace() { return Log_object(severity_level::trace); }
Log_object log_debug() { return Log_object(severity_level::debug); }

void set_level(severity_level level) { Control::instance().set_level(level); }

void set_log_file(std::ios_base::openmode mode, const std::filesystem::path& path) {
  Control::instance().set_log_file(mode, path);
}

logging_control::~logging_control() { Control::instance().close(); }

}  // namespace valnor::logging
