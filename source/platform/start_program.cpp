#include "platform/start_program.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace valnor::platform {

namespace {

// Owns the spawn attributes and file actions for the span of one posix_spawnp call.
class Spawn_settings {
public:
  Spawn_settings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
  }
  ~Spawn_settings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  Spawn_settings(const Spawn_settings&) = delete;
  Spawn_settings& operator=(const Spawn_settings&) = delete;

  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

void check(int error, const std::string& what) {
  if (error != 0) throw std::system_error(error, std::system_category(), what);
}

int exit_status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

}  // namespace

void start_program(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& working_folder, std::function<void(int exit_status)> on_exit) {
  Spawn_settings settings;
  if (!working_folder.empty())
    check(posix_spawn_file_actions_addchdir_np(&settings.actions_, working_folder.c_str()), "posix_spawn chdir");

  // Threads of this program may block signals; the started program must not inherit that.
  sigset_t no_signals;
  sigemptyset(&no_signals);
  check(posix_spawnattr_setsigmask(&settings.attributes_, &no_signals), "posix_spawnattr_setsigmask");
  check(posix_spawnattr_setflags(&settings.attributes_, POSIX_SPAWN_SETSIGMASK), "posix_spawnattr_setflags");

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  check(posix_spawnp(&child, program.c_str(), &settings.actions_, &settings.attributes_, argv.data(), environ),
        "posix_spawnp " + program);

  try {
    std::thread([child, on_exit = std::move(on_exit)] {
      int wait_status = 0;
      pid_t waited = 0;
      do {
        waited = ::waitpid(child, &wait_status, 0);
      } while (waited < 0 && errno == EINTR);
      if (waited != child || !on_exit) return;
      try {
        on_exit(exit_status_of(wait_status));
      } catch (...) {
        // Nobody is there to catch it on this thread; the report is lost, not the program.
      }
    }).detach();
  } catch (const std::system_error&) {
    // The program runs; without a thread to wait for it, it stays a zombie until we end,
    // which is harmless, whereas reporting a failure here would be untrue.
  }
}

}  // namespace valnor::platform
