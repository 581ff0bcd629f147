#pragma once
// The file layer's calls made to fail at a chosen call, or stopped before each call for a look
// at the folders as a crash there would leave them: a failing disk or a crash at exactly that
// point of a change.

#include "platform/file_calls.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

namespace valnor::testing {

// Counts every file made, write, sync, rename, removal and folder made; the chosen call fails
// as a full disk (a write) or an I/O error (anything else) would. The calls before and after it
// behave as the real ones, except that a sync is counted but not made: no power is cut here, so
// it could change nothing a test can see, and on a real disk each costs milliseconds. Call 0 is
// never reached.
class Faulty_file_calls : public platform::File_calls {
public:
  explicit Faulty_file_calls(long fault_at) : fault_at_(fault_at) {}

  // Instead of a fault, each counted call is first handed by its number to before_call, with the
  // real calls in place and out of the count. A process killed at that call leaves on disk just
  // what is there then: what the calls before it made, and nothing of it.
  explicit Faulty_file_calls(std::function<void(long call)> before_call) : before_call_(std::move(before_call)) {}

  // Instead of a counted call, every file made, rename to a path and folder made at a path
  // that the test picks fails.
  explicit Faulty_file_calls(std::function<bool(const std::filesystem::path&)> fail_at)
      : fail_at_(std::move(fail_at)) {}

  long calls() const { return calls_; }
  bool reached() const { return fault_at_ > 0 && calls_ >= fault_at_; }

  int create(const std::filesystem::path& path, int flags, mode_t mode) override {
    if (fail_at_ && fail_at_(path)) return failed(ENOSPC);
    return fault_here(EIO) ? -1 : File_calls::create(path, flags, mode);
  }
  ssize_t write(int descriptor, const void* bytes, std::size_t count) override {
    return fault_here(ENOSPC) ? -1 : File_calls::write(descriptor, bytes, count);
  }
  int sync(int) override { return fault_here(EIO) ? -1 : 0; }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (fail_at_ && fail_at_(to)) return failed(EIO);
    return fault_here(EIO) ? -1 : File_calls::rename(from, to);
  }
  int rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return fault_here(EIO) ? -1 : File_calls::rename_without_replacing(from, to);
  }
  int remove(const std::filesystem::path& path, bool folder) override {
    return fault_here(EIO) ? -1 : File_calls::remove(path, folder);
  }
  int make_folder(const std::filesystem::path& path, mode_t mode) override {
    if (fail_at_ && fail_at_(path)) return failed(EIO);
    return fault_here(EIO) ? -1 : File_calls::make_folder(path, mode);
  }

private:
  static int failed(int error) {
    errno = error;
    return -1;
  }

  // True, with errno set, when this call is the one that fails.
  bool fault_here(int error) {
    ++calls_;
    if (before_call_) {
      const platform::Scoped_file_calls real(real_calls_);
      before_call_(calls_);
    }
    if (calls_ != fault_at_) return false;
    failed(error);
    return true;
  }

  long fault_at_ = 0;
  std::function<bool(const std::filesystem::path&)> fail_at_;
  std::function<void(long)> before_call_;
  platform::File_calls real_calls_;
  long calls_ = 0;
};

// A medium that fills up for the files the test picks: the writes into files made at paths it
// picks go through until they have taken room bytes in all, and from the write that would need
// more on each fails as on a full disk (ENOSPC); everything else behaves as the real calls do.
// Writers on other threads may use it while it is in place.
class Full_disk_calls : public platform::File_calls {
public:
  explicit Full_disk_calls(std::function<bool(const std::filesystem::path&)> full, std::size_t room = 0)
      : full_(std::move(full)), room_(room) {}

  // Whether a write was refused.
  bool refused() const {
    const std::lock_guard lock(mutex_);
    return refused_;
  }

  int create(const std::filesystem::path& path, int flags, mode_t mode) override {
    const int descriptor = File_calls::create(path, flags, mode);
    const std::lock_guard lock(mutex_);
    // A number is given again once its file is closed, so each new file decides afresh.
    if (descriptor >= 0 && full_(path))
      full_descriptors_.insert(descriptor);
    else
      full_descriptors_.erase(descriptor);
    return descriptor;
  }
  ssize_t write(int descriptor, const void* bytes, std::size_t count) override {
    bool full = false;
    {
      const std::lock_guard lock(mutex_);
      if (full_descriptors_.contains(descriptor)) {
        full = refused_ || count > room_;
        refused_ = full;
        if (!full) room_ -= count;
      }
    }
    if (!full) return File_calls::write(descriptor, bytes, count);
    errno = ENOSPC;
    return -1;
  }

private:
  std::function<bool(const std::filesystem::path&)> full_;
  std::size_t room_;
  mutable std::mutex mutex_;
  std::set<int> full_descriptors_;
  bool refused_ = false;
};

// While it lives, the file can be read but neither replaced, moved nor removed, by root too:
// as the file system's immutable flag (chattr +i) leaves it, every rename onto it or away from
// it and its removal fail with EPERM. Everything else behaves as the real calls do.
class Unchangeable_file {
public:
  explicit Unchangeable_file(std::filesystem::path file) : calls_(std::move(file)), in_place_(calls_) {}

private:
  class Calls : public platform::File_calls {
  public:
    explicit Calls(std::filesystem::path file) : file_(std::move(file)) {}
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
      return from == file_ || to == file_ ? refused() : File_calls::rename(from, to);
    }
    int remove(const std::filesystem::path& path, bool folder) override {
      return path == file_ ? refused() : File_calls::remove(path, folder);
    }

  private:
    static int refused() {
      errno = EPERM;
      return -1;
    }
    std::filesystem::path file_;
  };

  Calls calls_;
  platform::Scoped_file_calls in_place_;
};

}  // namespace valnor::testing
