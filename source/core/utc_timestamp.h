#pragma once
// The UTC time stamp with microseconds that log lines and PDF identifiers carry.

#include <chrono>
#include <string>

namespace valnor {

// "YYYY-MM-DDTHH:MM:SS.ffffffZ" for the current time; the full stop and the six digits are
// left out when the microseconds are all zero.
std::string utc_timestamp_microseconds();

// The same text for a given instant; time below a microsecond is cut off.
std::string utc_timestamp_microseconds(std::chrono::system_clock::time_point instant);

}  // namespace valnor
