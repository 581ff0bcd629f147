/*
 * Removes three file-related capabilities from the calling thread's effective set through raw
 * capget and capset calls, after saving the effective words. The destructor restores them only if
 * that removal succeeded. why_not_ is filled only when a system call fails. A thread holding none
 * of the three is left unchanged, with why_not_ empty.
 */
#include "support/without_file_privileges.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace valnor::testing {

namespace {

// The thread's three capability sets; the two system calls are all it takes, no libcap.
struct Capabilities {
  // Version 3 uses two 32-bit words for each set: capabilities 0 to 31 in data[0] and 32 to 63 in
  // data[1].
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

  bool get() {
    // A pid of 0 in the header means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  bool set() const {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }
};

constexpr int privileges[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
// The saved effective set has one word for each of the system's.
static_assert(_LINUX_CAPABILITY_U32S_3 == 2);

}  // namespace

Without_file_privileges::Without_file_privileges() {
  Capabilities capabilities;
  if (!capabilities.get()) {
    why_not_ = std::string("capget: ") + std::strerror(errno);
    return;
  }
  bool held = false;
  for (const int privilege : privileges) {
    std::uint32_t& effective = capabilities.data[CAP_TO_INDEX(privilege)].effective;
    // CAP_TO_INDEX picks the word and CAP_TO_MASK the bit. For example, CAP_DAC_OVERRIDE,
    // capability 1, is word 0 with mask 2.
    held = held || (effective & CAP_TO_MASK(privilege)) != 0;
  }
  if (!held) return;
  for (std::size_t word = 0; word < saved_effective_.size(); ++word)
    saved_effective_[word] = capabilities.data[word].effective;
  for (const int privilege : privileges)
    capabilities.data[CAP_TO_INDEX(privilege)].effective &= ~CAP_TO_MASK(privilege);
  if (!capabilities.set()) {
    why_not_ = std::string("capset: ") + std::strerror(errno);
    return;
  }
  lowered_ = true;
}

Without_file_privileges::~Without_file_privileges() {
  if (!lowered_) return;
  Capabilities capabilities;
  if (!capabilities.get()) return;
  // The saved words are written back whole, so every effective bit returns to its state before
  // construction.
  for (std::size_t word = 0; word < saved_effective_.size(); ++word)
    capabilities.data[word].effective = saved_effective_[word];
  capabilities.set();
}

}  // namespace valnor::testing
