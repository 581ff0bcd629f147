#include "printing/cups_connection.h"

namespace valnor {

namespace {

constexpr int connect_timeout_ms = 10000;

constexpr const char* without_printer =
    "\n\nUdskriften kan stadig gemmes som PDF-fil med \"Gem som PDF\"; det kræver ingen printer.";

std::string last_reason() { return cupsLastErrorString() ? cupsLastErrorString() : ""; }

}  // namespace

// Connecting here, rather than leaving it to each call, keeps the reason of a service that
// does not answer: libcups's own connection reports what closing the failed socket left behind.
Cups_connection::Cups_connection()
    : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connect_timeout_ms,
                         nullptr)) {
  if (!http_) throw no_print_service_error();
}

Cups_connection::~Cups_connection() {
  httpClose(http_);
}

std::runtime_error no_print_service_error() {
  return std::runtime_error("Der kører ingen udskriftstjeneste (CUPS), som udskriften kan sendes til, så der kan "
                            "ikke udskrives på en printer.\n(" +
                            last_reason() + ")" + without_printer);
}

std::runtime_error no_printer_error() {
  return std::runtime_error(std::string("Der er ikke sat nogen printer op i udskriftstjenesten (CUPS).") +
                            without_printer);
}

// A service with no queues says none were found; anything else that answers is no print
// service at all (a printer given as the server, say).
std::runtime_error no_destinations_error(ipp_status_t status) {
  if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND) return no_printer_error();
  return no_print_service_error();
}

std::runtime_error printer_refused_error(const std::string& printer, const std::string& reason) {
  return std::runtime_error("Printeren \"" + printer + "\" afviste udskriften:\n" + reason + without_printer);
}

std::runtime_error printout_waiting_error(const std::string& printer, const std::string& printer_message) {
  std::string text = "Udskriften er sendt til printeren \"" + printer +
                     "\", men printeren kan ikke nås eller er standset, så udskriften venter i printerkøen og "
                     "kommer først ud, når printeren er klar igen.";
  if (!printer_message.empty()) text += "\nPrinteren meddeler: " + printer_message;
  return std::runtime_error(text + without_printer);
}

std::runtime_error printer_error(const std::string& printer) {
  if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return no_print_service_error();
  return printer_refused_error(printer, last_reason());
}

}  // namespace valnor
