#include "printing/cups_connection.h"

#include <gtest/gtest.h>

#include <string>

namespace valnor {
namespace {

// A service that lists no printer: one that answers as a print service does has no printer
// set up; anything else is no print service. Either way "Gem som PDF" is offered.
TEST(cups_connection_test, a_service_without_printers_is_told_apart_from_no_service) {
  struct Case {
    ipp_status_t status;
    std::string lead;
  };
  const std::string no_printer = "Der er ikke sat nogen printer op i udskriftstjenesten (CUPS).";
  const std::string no_service = "Der kører ingen udskriftstjeneste (CUPS)";
  const Case cases[] = {
      {IPP_STATUS_OK, no_printer},                            // the list came back empty
      {IPP_STATUS_ERROR_NOT_FOUND, no_printer},               // CUPS's "No destinations added."
      {IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED, no_service},  // a bare printer given as the server
      {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, no_service},      // nothing answers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ippErrorString(c.status));
    const std::string message = no_destinations_error(c.status).what();
    EXPECT_TRUE(message.starts_with(c.lead)) << message;
    EXPECT_TRUE(message.ends_with("\"Gem som PDF\"; det kræver ingen printer.")) << message;
  }
}

}  // namespace
}  // namespace valnor
