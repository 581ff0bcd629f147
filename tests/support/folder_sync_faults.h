#pragma once
// A folder whose syncs fail as an I/O error of its disk would, from a chosen one on: a change
// whose record lies there then stands but cannot be finished.

#include "platform/file_calls.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace valnor::testing {

// Every other call is made as usual. Syncs are counted on whatever thread makes them, so build
// it before a background task starts and read it after the task has ended.
class Failing_folder_syncs : public platform::File_calls {
public:
  // The first_failing-th sync of the folder (counting from 1) and every later one fail.
  Failing_folder_syncs(const std::filesystem::path& folder, int first_failing) : first_failing_(first_failing) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) {
      device_ = status.st_dev;
      inode_ = status.st_ino;
    }
  }

  int sync(int descriptor) override {
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_dev == device_ && status.st_ino == inode_ &&
        ++syncs_ >= first_failing_) {
      ++failed_;
      errno = EIO;
      return -1;
    }
    return File_calls::sync(descriptor);
  }

  // How many syncs of the folder failed.
  int failed() const { return failed_; }

private:
  int first_failing_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  int syncs_ = 0;
  int failed_ = 0;
};

}  // namespace valnor::testing
