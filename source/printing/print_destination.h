#pragma once
// The printers a printout can be sent to, as the CUPS service knows them.

#include <string>
#include <vector>

namespace valnor {

// A queue of the CUPS service, or a printer on the network that the service has found and
// sets up when it is first used.
struct Print_destination {
  std::string name;
  // The queue's address at the service ("printer-uri-supported"); empty for a printer found
  // on the network.
  std::string printer_uri;
  // The printer's own address ("device-uri"), for a printer found on the network.
  std::string device_uri;
  bool is_default = false;
  // What the service calls the printer for people ("printer-info"), as the system's own
  // printer dialogues show it; often empty for a queue made by hand.
  std::string description{};

  // The description, or the queue's name where it has none.
  const std::string& shown_name() const { return description.empty() ? name : description; }
};

// The destinations of the CUPS service in its order. Throws std::runtime_error with the
// Danish text of no_print_service_error() when no print service answers, and of
// no_printer_error() when it has no printer (cups_connection.h).
std::vector<Print_destination> print_destinations();

}  // namespace valnor
