#pragma once
// A background task held at its first file, so that a test can close its wait indicator while
// the work surely still runs, and let it go on once the stop is asked.

#include "platform/file_calls.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace valnor::testing {

// While it lives, every file that another thread than the one that built it creates waits
// until release(). Build it before the task starts, and release it before the test waits for
// the task's end. A test that stops the task waits first until the work is surely held, or a
// slow worker could see the stop before its first file and end with no stop to wait for.
class Held_worker_files : public platform::File_calls {
public:
  Held_worker_files() = default;
  ~Held_worker_files() override { release(); }
  Held_worker_files(const Held_worker_files&) = delete;
  Held_worker_files& operator=(const Held_worker_files&) = delete;

  int create(const std::filesystem::path& path, int flags, mode_t mode) override {
    if (std::this_thread::get_id() != user_interface_thread_) {
      std::unique_lock lock(mutex_);
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    }
    return File_calls::create(path, flags, mode);
  }

  void release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

  // Whether a worker waited at its first file within the time.
  bool wait_until_held(std::chrono::seconds time = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, time, [this] { return held_; });
  }

private:
  const std::thread::id user_interface_thread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
  // Last: in place only once the members above are.
  platform::Scoped_file_calls in_place_{*this};
};

}  // namespace valnor::testing
