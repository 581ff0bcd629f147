#pragma once
// How a long operation (backup, restore, archive) learns that the user asked it to stop.

#include <atomic>
#include <stdexcept>

namespace valnor {

// Always "afbrudt af bruger".
class user_cancel : public std::runtime_error {
public:
  user_cancel();
};

// The flag belongs to the caller and is set by the user-interface thread only; a null
// pointer means the operation cannot be stopped. Throws user_cancel once the flag is set.
void throw_if_stopped(const std::atomic<bool>* stop_flag);

}  // namespace valnor
