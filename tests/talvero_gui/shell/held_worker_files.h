#pragma once
// A background task held at its first file, so that a test can close its wait indicator while
// the work surely still runs, and let it go on once the stop is asked.

#include "platform/file_calls.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace valnor::testing {

// While it lives, every file that another thread than the one that built it creates waits
// until release(). Build it before the task starts, and release it before the test waits for
// the task's end.
class Held_worker_files : public platform::File_calls {
public:
  Held_worker_files() = default;
  ~Held_worker_files() override { release(); }
  Held_worker_files(const Held_worker_files&) = delete;
  Held_worker_files& operator=(const Held_worker_files&) = delete;

  int create(const std::filesystem::path& path, int flags, mode_t mode) override {
    if (std::this_thread::get_id() != user_interface_thread_) {
      std::unique_lock lock(mutex_);
      released_changed_.wait(lock, [this] { return released_; });
    }
    return File_calls::create(path, flags, mode);
  }

  void release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_changed_.notify_all();
  }

private:
  const std::thread::id user_interface_thread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
  // Last: in place only once the members above are.
  platform::Scoped_file_calls in_place_{*this};
};

}  // namespace valnor::testing
