#pragma once
// The names the system gives the running user and this computer, and the user's home folder.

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

}  // namespace valnor::platform
