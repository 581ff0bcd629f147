#pragma once
// Sets an environment variable for one test and puts the previous value back after it.

#include <optional>
#include <string>

namespace valnor::testing {

class Environment_scope {
public:
  Environment_scope(std::string name, const std::string& value);
  ~Environment_scope();
  Environment_scope(const Environment_scope&) = delete;
  Environment_scope& operator=(const Environment_scope&) = delete;

private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace valnor::testing
