#pragma once
// Facts about the running process and its threads.

namespace valnor::platform {

// True on the thread that started the process.
bool is_main_thread() noexcept;

// The kernel's numeric id of the process.
long current_process_id() noexcept;

// The kernel's numeric id of the calling thread.
long current_thread_id() noexcept;

// The effective user id: files and folders the process makes belong to it.
unsigned long current_user_id() noexcept;

}  // namespace valnor::platform
