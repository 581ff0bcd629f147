#pragma once
// Puts the process into another time zone for one test and back into the previous one after,
// so code that reads local time can be checked far east and far west of UTC.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace valnor::testing {

class Time_zone_scope {
public:
  explicit Time_zone_scope(const std::string& zone) {
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
  }
  ~Time_zone_scope() {
    if (previous_)
      ::setenv("TZ", previous_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  Time_zone_scope(const Time_zone_scope&) = delete;
  Time_zone_scope& operator=(const Time_zone_scope&) = delete;

private:
  std::optional<std::string> previous_;
};

}  // namespace valnor::testing
