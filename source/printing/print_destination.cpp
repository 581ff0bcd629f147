#include "printing/print_destination.h"

#include "printing/cups_connection.h"

namespace valnor {

namespace {

// The destinations cupsGetDests2 hands out, released with it.
struct Found_destinations {
  int count = 0;
  cups_dest_t* list = nullptr;
  ~Found_destinations() { cupsFreeDests(count, list); }
};

std::string option(const cups_dest_t& destination, const char* name) {
  const char* value = cupsGetOption(name, destination.num_options, destination.options);
  return value ? value : "";
}

}  // namespace

std::vector<Print_destination> print_destinations() {
  const Cups_connection service;
  Found_destinations found;
  found.count = cupsGetDests2(service.get(), &found.list);
  std::vector<Print_destination> destinations;
  for (int i = 0; i < found.count; ++i) {
    const cups_dest_t& destination = found.list[i];
    // An instance is a queue with other default options; the job carries its own options,
    // so the queue itself is all the user needs to choose.
    if (destination.instance) continue;
    destinations.push_back({destination.name, option(destination, "printer-uri-supported"),
                            option(destination, "device-uri"), destination.is_default != 0,
                            option(destination, "printer-info")});
  }
  // A service with no queues says none were found; anything else that answers is no print
  // service at all (a printer given as the server, say).
  if (destinations.empty()) {
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND) throw no_printer_error();
    throw no_print_service_error();
  }
  return destinations;
}

}  // namespace valnor
