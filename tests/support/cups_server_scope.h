#pragma once
// Points libcups at a server for one test instead of the machine's CUPS service. Test programs
// that include it link libcups.

#include <cups/cups.h>

#include <string>

namespace valnor::testing {

class Cups_server_scope {
public:
  explicit Cups_server_scope(const std::string& server) { cupsSetServer(server.c_str()); }
  ~Cups_server_scope() { cupsSetServer(nullptr); }
  Cups_server_scope(const Cups_server_scope&) = delete;
  Cups_server_scope& operator=(const Cups_server_scope&) = delete;
};

}  // namespace valnor::testing
