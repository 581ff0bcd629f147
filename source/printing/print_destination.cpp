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
  if (destinations.empty()) throw no_destinations_error(cupsLastError());
  return destinations;
}

}  // namespace valnor
