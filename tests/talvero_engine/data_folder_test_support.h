#pragma once
// Small helpers shared by the tests of the data folder.

#include "talvero_engine/data_folder/talvero_user_files.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace valnor::testing {

inline const std::string heading_row = "\"Talvero\";\"1\";\"1.0.0.0 t1\"\n";

inline std::string lock_failed_text(const std::filesystem::path& guarded) {
  return "Låsning af \"" + guarded.string() + "\" mislykkedes";
}

// Books made through the object, each listed as a complete book would be.
inline void create_books(Talvero_user_files& files, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    Book_owner owner = files.create_book(name);
    files.install_book(owner);
  }
}

// Another running copy of the program: a shell that opens the lock file, locks it with
// flock(1) and then becomes a sleeping process that keeps it open. Being the child itself, it
// has surely let go once it has been killed and reaped.
class Lock_held_elsewhere {
public:
  explicit Lock_held_elsewhere(const std::filesystem::path& lock_file) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::dup2(ready[1], STDOUT_FILENO);
      ::execlp("sh", "sh", "-c", "exec 9>>\"$0\" && flock -n 9 && echo locked && exec sleep 60", lock_file.c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    held_ = child_ > 0 && ::read(ready[0], &byte, 1) == 1 && byte == 'l';
    ::close(ready[0]);
  }
  ~Lock_held_elsewhere() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  bool held() const { return held_; }

private:
  pid_t child_ = -1;
  bool held_ = false;
};

}  // namespace valnor::testing
