#include "printing/cups_connection.h"

#include <string>

namespace valnor {

namespace {

constexpr int connect_timeout_ms = 10000;

}  // namespace

// Connecting here, rather than leaving it to each call, keeps the reason of a service that
// does not answer: libcups's own connection reports what closing the failed socket left behind.
Cups_connection::Cups_connection()
    : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connect_timeout_ms,
                         nullptr)) {
  if (!http_) throw printer_error();
}

Cups_connection::~Cups_connection() {
  httpClose(http_);
}

std::runtime_error printer_error() {
  const bool reported = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
  return std::runtime_error(std::string("Kunne ikke åbne printeren: ") +
                            (reported ? cupsLastErrorString() : "ingen printere fundet"));
}

}  // namespace valnor
