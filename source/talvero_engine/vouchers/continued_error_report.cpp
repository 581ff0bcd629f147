#include "talvero_engine/vouchers/continued_error_report.h"

#include "core/logging.h"

#include <mutex>
#include <utility>

namespace valnor {

namespace {

std::mutex report_mutex;
Continued_error_report installed_report;

}  // namespace

Continued_error_report set_continued_error_report(Continued_error_report report) {
  const std::lock_guard<std::mutex> lock(report_mutex);
  return std::exchange(installed_report, std::move(report));
}

void report_error_and_continue(const std::string& text) {
  Continued_error_report report;
  {
    const std::lock_guard<std::mutex> lock(report_mutex);
    report = installed_report;
  }
  // Called outside the lock: a report that shows a dialogue may take its time.
  if (report)
    report(text);
  else
    logging::log_error() << "Internal error: " << text;
}

}  // namespace valnor
