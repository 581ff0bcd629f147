/*
 * Starts a program through posix_spawnp with standard input from /dev/null, its output and errors
 * in files of its own temporary folder, and the test's environment with the given changes applied.
 * running() reaps the child without blocking and keeps its wait status in status_, which wait,
 * stop and how_it_ended read. stop sends SIGTERM, waits up to 30 seconds, then kills and waits
 * without a bound.
 */
#include "support/started_program.h"

#include <chrono>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <map>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace valnor::testing {

namespace {

// Variables are gathered by name, so a change replaces an inherited value and a change without a
// value removes it; entries without "=" are dropped.
std::vector<std::string> changed_environment(const std::vector<Environment_change>& changes) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value)
      variables[name] = *value;
    else
      variables.erase(name);
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers point into the strings, so texts must outlive their use and not be changed
// meanwhile.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Started_program::Started_program(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::vector<Environment_change>& environment) {
  std::vector<std::string> argument_texts{program};
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment_texts = changed_environment(environment);
  std::vector<char*> argv = pointers_to(argument_texts);
  std::vector<char*> envp = pointers_to(environment_texts);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder_ / "stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder_ / "stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // posix_spawnp returns its error code rather than setting errno, so it is passed to strerror.
  const int error = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("kunne ikke starte " + program + ": " + std::strerror(error));
}

Started_program::~Started_program() { stop(); }

void Started_program::stop() {
  // A reaped child is not signalled again, as its pid may be in use by another process by then.
  if (!running()) return;
  ::kill(pid_, SIGTERM);
  // The program ends its run in order on SIGTERM, which may wait for a box on screen.
  if (wait(30.0) || !running()) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // Only an interrupted wait is retried.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = status;
}

void Started_program::send_signal(int signal_number) {
  if (running()) ::kill(pid_, signal_number);
}

bool Started_program::running() {
  if (status_ || pid_ <= 0) return false;
  int status = 0;
  // waitpid returns 0 while the child runs, and a failed waitpid also counts as running.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = status;
  return false;
}

std::string Started_program::how_it_ended() {
  if (running() || !status_) return {};
  if (WIFEXITED(*status_)) return "afsluttet med kode " + std::to_string(WEXITSTATUS(*status_));
  const int signal_number = WTERMSIG(*status_);
  // sigabbrev_np gives the name without its "SIG" prefix, or null for an unknown signal.
  const char* name = ::sigabbrev_np(signal_number);
  return "stoppet af signal " + std::to_string(signal_number) + (name ? " (SIG" + std::string(name) + ")" : "");
}

std::optional<int> Started_program::wait(double bound_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound_seconds);
  while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
  return WEXITSTATUS(*status_);
}

}  // namespace valnor::testing
