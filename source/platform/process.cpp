/*
 * Asks the kernel for the process id, the calling thread's id and the effective user id; the main
 * thread is the one whose thread id equals the process id.
 */
#include "platform/process.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace valnor::platform {

bool is_main_thread() noexcept {
  return current_thread_id() == current_process_id();
}

long current_process_id() noexcept { return static_cast<long>(getpid()); }

long current_thread_id() noexcept {
  return static_cast<long>(syscall(SYS_gettid));
}

unsigned long current_user_id() noexcept {
  return static_cast<unsigned long>(geteuid());
}

}  // namespace valnor::platform
