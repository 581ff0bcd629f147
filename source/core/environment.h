#pragma once
// Environment variables, and the user and computer names recorded with posted entries.

#include <string>
#include <string_view>

namespace valnor {

// The variable's value, or "" when it is not set or is empty. Linux hands the environment
// over as bytes, which are taken unchanged: a value may be a file name.
std::string getenv_utf8(std::string_view name);

// "USERNAME" when set, else "USER", else "LOGNAME", else the user's login name; "" when
// none is known.
std::string user_name();

// "COMPUTERNAME" when set, else the host name.
std::string computer_name();

}  // namespace valnor
