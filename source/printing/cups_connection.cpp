#include "printing/cups_connection.h"

#include "core/logging.h"

namespace valnor {

namespace {

constexpr int connect_timeout_ms = 10000;

constexpr const char* without_printer =
    "\n\nUdskriften kan stadig gemmes som PDF-fil med \"Gem som PDF\"; det kræver ingen printer.";

std::string last_reason() { return cupsLastErrorString() ? cupsLastErrorString() : ""; }

// CUPS and the printers speak English; their words are kept for whoever reads the log, and the
// user reads the Danish sentence alone.
void log_reason(const char* what, const std::string& reason) {
  if (!reason.empty()) logging::log_error() << what << ": " << reason;
}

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
  log_reason("Ingen udskriftstjeneste", last_reason());
  return std::runtime_error(std::string("Der kører ingen udskriftstjeneste (CUPS), som udskriften kan sendes til, så "
                                        "der kan ikke udskrives på en printer.") +
                            without_printer);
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
  log_reason(("Printeren \"" + printer + "\" afviste udskriften").c_str(), reason);
  return std::runtime_error("Printeren \"" + printer + "\" afviste udskriften." + without_printer);
}

std::runtime_error printout_waiting_error(const std::string& printer, const std::string& printer_message) {
  log_reason(("Printeren \"" + printer + "\" meddeler").c_str(), printer_message);
  return std::runtime_error("Udskriften er sendt til printeren \"" + printer +
                            "\", men printeren kan ikke nås eller er standset, så udskriften venter i printerkøen og "
                            "kommer først ud, når printeren er klar igen." +
                            without_printer);
}

std::runtime_error printer_error(const std::string& printer) {
  if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return no_print_service_error();
  return printer_refused_error(printer, last_reason());
}

}  // namespace valnor
