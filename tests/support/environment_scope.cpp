/*
 * Saves any previous value before overwriting the variable. The destructor restores that value, or
 * unsets a variable that had none.
 */
#include "support/environment_scope.h"

#include <cstdlib>

namespace valnor::testing {

Environment_scope::Environment_scope(std::string name, const std::string& value) : name_(std::move(name)) {
  // Copied at once, since a later setenv may change the text that getenv's pointer shows.
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  ::setenv(name_.c_str(), value.c_str(), 1);
}

Environment_scope::~Environment_scope() {
  if (previous_)
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

}  // namespace valnor::testing
