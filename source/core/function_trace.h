#pragma once
// Trace lines at the entry and the exit of an operation, naming it with its source position.

#include "core/logging.h"

#include <source_location>
#include <string_view>

namespace valnor {

class Function_trace {
public:
  // The name must outlive the object; callers pass a literal.
  explicit Function_trace(std::string_view name, std::source_location where = std::source_location::current())
      : name_(name), where_(where) {
    logging::log_trace() << name_ << " entry " << where_.file_name() << ":" << where_.line();
  }
  ~Function_trace() { logging::log_trace() << name_ << " exit " << where_.file_name() << ":" << where_.line(); }

  Function_trace(const Function_trace&) = delete;
  Function_trace& operator=(const Function_trace&) = delete;

private:
  std::string_view name_;
  std::source_location where_;
};

}  // namespace valnor
