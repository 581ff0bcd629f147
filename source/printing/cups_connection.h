#pragma once
// A connection to the CUPS service that the user's settings name (CUPS_SERVER, client.conf,
// else the local service), and the errors of CUPS calls as the user sees them. Only the
// printing library's own files talk to CUPS.

#include <cups/cups.h>

#include <stdexcept>

namespace valnor {

class Cups_connection {
public:
  // Throws printer_error() when the service does not answer.
  Cups_connection();
  ~Cups_connection();
  Cups_connection(const Cups_connection&) = delete;
  Cups_connection& operator=(const Cups_connection&) = delete;

  http_t* get() const { return http_; }

private:
  http_t* http_;
};

// The error of the last CUPS call: "Kunne ikke åbne printeren: " and CUPS's own reason.
std::runtime_error printer_error();

}  // namespace valnor
