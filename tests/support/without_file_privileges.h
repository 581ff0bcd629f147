#pragma once
// Root held to file modes as an ordinary user is, so that a test can make the failures a user
// without rights meets: CI runs as root, whom a mode of 000 does not stop.

#include <array>
#include <cstdint>
#include <string>

namespace valnor::testing {

// While it lives, the calling thread lacks the capabilities by which root passes over file
// modes and ownership (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER): they leave its
// effective set and stay permitted, and the object puts them back as it goes, whatever way
// the test ends. Threads the calling thread starts meanwhile begin without them too, so work
// that a command hands to a worker meets the same refusals. For a user that never had them,
// nothing changes.
class Without_file_privileges {
public:
  Without_file_privileges();
  ~Without_file_privileges();
  Without_file_privileges(const Without_file_privileges&) = delete;
  Without_file_privileges& operator=(const Without_file_privileges&) = delete;

  // Whether file modes now hold for this thread; when not, why, for the test to print as it
  // skips.
  bool in_force() const { return why_not_.empty(); }
  const std::string& why_not() const { return why_not_; }

private:
  // The effective set before, in the two words the system calls use; none when untouched.
  std::array<std::uint32_t, 2> saved_effective_{};
  bool lowered_ = false;
  std::string why_not_;
};

}  // namespace valnor::testing
