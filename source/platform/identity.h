#pragma once
// The names the system gives the running user, this computer and this run of its system, and
// the user's home folder.

#include <filesystem>
#include <string>

namespace valnor::platform {

// The login name of the user running the program; "" when the user database has no entry
// for the user (as for an id without a name inside a container).
std::string user_login_name();

// The folder where the user's own files are: HOME when it names a folder, else the one the
// user database gives; empty when neither does.
std::filesystem::path home_folder();

// The computer's host name.
std::string host_name();

// What tells this running system from every other one, where two computers may share a host
// name: the host name, the kernel's id of this boot (new at every start, on every computer),
// and the process-number namespace the program runs in, as the system names it
// ("pid:[4026531836]"); a container may have a namespace of its own, and a process number
// names one process only within its namespace.
struct Running_system {
  std::string host_name;
  std::string boot_id;
  std::string process_number_namespace;
};

// This one. Throws std::runtime_error when a part cannot be read.
Running_system this_running_system();

}  // namespace valnor::platform
