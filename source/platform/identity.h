#pragma once
// The names the system gives the running user and this computer.

#include <string>

namespace valnor::platform {

// The login name of the user running the program; "" when the user database has no entry
// for the user (as for an id without a name inside a container).
std::string user_login_name();

// The computer's host name.
std::string host_name();

}  // namespace valnor::platform
