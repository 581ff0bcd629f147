#pragma once
// A connection to the CUPS service that the user's settings name (CUPS_SERVER, client.conf,
// else the local service), and what the user is told when a printout cannot reach a printer.
// Only the printing library's own files talk to CUPS.

#include <cups/cups.h>

#include <stdexcept>
#include <string>

namespace valnor {

class Cups_connection {
public:
  // Throws no_print_service_error() when the service does not answer.
  Cups_connection();
  ~Cups_connection();
  Cups_connection(const Cups_connection&) = delete;
  Cups_connection& operator=(const Cups_connection&) = delete;

  http_t* get() const { return http_; }

private:
  http_t* http_;
};

// The Danish texts of a printout that does not reach a printer. Each says what is wrong and
// ends with the way that needs no printer: "Gem som PDF". CUPS's own reason, and a printer's
// message, are English: they go to the log, not to the user.
// No print service answers (or what answers keeps no printers), after the last CUPS call.
std::runtime_error no_print_service_error();
// The service answers but has no printer set up.
std::runtime_error no_printer_error();
// When the service lists no printer, after the request answered with the status: no printer
// set up where the service answered as one does, no print service otherwise.
std::runtime_error no_destinations_error(ipp_status_t status);
// The printer, named as the user knows it, refused the job for the reason it gave.
std::runtime_error printer_refused_error(const std::string& printer, const std::string& reason);
// The job was handed over, but the printer cannot be reached or has been stopped, so the job
// waits in the queue.
std::runtime_error printout_waiting_error(const std::string& printer, const std::string& printer_message);
// After a failed CUPS call about the printer: no print service when the service could not be
// reached, otherwise the printer's refusal.
std::runtime_error printer_error(const std::string& printer);

}  // namespace valnor
