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
};

// The destinations of the CUPS service in its order. Throws std::runtime_error "Kunne ikke
// åbne printeren: <reason>" when the service cannot be reached or knows no printer.
std::vector<Print_destination> print_destinations();

}  // namespace valnor
