#include "core/environment.h"

#include <cstdlib>

#include "platform/identity.h"

namespace valnor {

std::string getenv_utf8(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? value : "";
}

std::string user_name() {
  // USERNAME comes first so that books posted on Windows and here name users alike, and so
  // that tests can pin the name.
  for (const char* variable : {"USERNAME", "USER", "LOGNAME"}) {
    if (std::string value = getenv_utf8(variable); !value.empty()) return value;
  }
  return platform::user_login_name();
}

std::string computer_name() {
  if (std::string value = getenv_utf8("COMPUTERNAME"); !value.empty()) return value;
  return platform::host_name();
}

}  // namespace valnor
