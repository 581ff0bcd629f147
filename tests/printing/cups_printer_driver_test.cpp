/*
 * Tests the CUPS printer driver end to end against a test IPP printer, with the CUPS server set
 * for the scope of each test. make_text_printer wraps the driver, text is streamed in, and finish
 * sends the job. The tests then inspect the PDF documents the printer received, the Danish message
 * the user sees, the log text, and that the program's temporary folder is empty.
 */
#include "printing/cups_printer_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/cups_server_scope.h"
#include "support/expect_error.h"
#include "support/log_capture.h"
#include "support/pdf_checks.h"
#include "support/program_temporary_folder.h"
#include "support/test_ipp_printer.h"

namespace valnor {
namespace {

using testing::Cups_server_scope;
using testing::Test_ipp_printer;

// With portrait false, the first test shows the pages come out as landscape A4.
std::unique_ptr<Text_printer> printer_for(const Print_destination& destination, bool portrait) {
  return make_text_printer(
      std::make_unique<Text_printer::Implementation>(make_cups_printer_driver(destination, 132, portrait)));
}

const std::string no_service =
    "Der kører ingen udskriftstjeneste (CUPS), som udskriften kan sendes til, så der kan ikke udskrives på en "
    "printer.";
const std::string without_printer =
    "\n\nUdskriften kan stadig gemmes som PDF-fil med \"Gem som PDF\"; det kræver ingen printer.";

// The message says what is wrong in Danish and the way that needs no printer, nothing more:
// CUPS's English reason goes to the log.
void expect_told(const std::string& message, const std::string& lead) {
  // Exact equality, so any extra text, such as CUPS's own English reason, fails the test.
  EXPECT_EQ(message, lead + without_printer);
}

TEST(cups_printer_driver_test, a_printout_reaches_the_printer_as_one_pdf_job_in_bold_courier) {
  const testing::Program_temporary_folder temporary_folder;
  const Test_ipp_printer ipp_printer;
  const Cups_server_scope server(ipp_printer.server());
  auto printer = printer_for({"Talvero testprinter", ipp_printer.uri(), "", true}, false);
  // 44 lines fit on a page, so the 50 lines below must make two pages.
  EXPECT_EQ(printer->implementation().driver().lines_per_page(), 44);
  for (int line = 1; line <= 50; ++line) *printer << "Linje " << line << " til printeren: æøå ÆØÅ €\n";
  printer->finish();

  const auto documents = ipp_printer.documents(1);
  ASSERT_EQ(documents.size(), 1u);
  testing::expect_valid_pdf(documents[0]);
  EXPECT_EQ(testing::pdf_info(documents[0], "Pages"), "2");
  EXPECT_EQ(testing::pdf_info(documents[0], "Page size"), "841.89 x 595.276 pts (A4)");
  EXPECT_NE(testing::read_file(documents[0]).find("/BaseFont /Courier-Bold\n"), std::string::npos);
  const std::string text = testing::pdf_text(documents[0]);
  // Danish letters and the euro sign must survive into the PDF's text.
  EXPECT_NE(text.find("Linje 1 til printeren: æøå ÆØÅ €"), std::string::npos) << text;
  EXPECT_NE(text.find("Linje 50 til printeren"), std::string::npos) << text;
  // Nothing from the job may stay in the program's temporary folder after finish.
  EXPECT_TRUE(temporary_folder.is_empty());
}

TEST(cups_printer_driver_test, without_a_cups_service_the_user_is_told_why) {
  const testing::Program_temporary_folder temporary_folder;
  const Test_ipp_printer ipp_printer;
  struct Case {
    const char* label;
    std::string server;
  };
  // An unused local port refuses the connection. The IPP printer itself answers, but it is no CUPS
  // server, and both must give the same no_service message.
  const Case cases[] = {
      {"nothing answers", "127.0.0.1:" + std::to_string(testing::unused_port())},
      {"a printer that keeps no list of queues", ipp_printer.server()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Cups_server_scope server(c.server);
    const testing::Log_capture log;
    expect_told(testing::message_of<std::runtime_error>([] { print_destinations(); }), no_service);
    EXPECT_NE(log.text().find("Ingen udskriftstjeneste: "), std::string::npos) << log.text();
  }
}

TEST(cups_printer_driver_test, a_printer_that_cannot_be_reached_fails_the_printout_and_leaves_no_file) {
  const testing::Program_temporary_folder temporary_folder;
  // Both the CUPS server and the printer URI name an unused port, so finish must throw and still
  // leave the temporary folder empty.
  const std::string server = "127.0.0.1:" + std::to_string(testing::unused_port());
  const Cups_server_scope scope(server);
  auto printer = printer_for({"Væk", "ipp://" + server + "/ipp/print", "", false}, true);
  *printer << "Kommer aldrig frem\n";
  expect_told(testing::message_of<std::runtime_error>([&] { printer->finish(); }), no_service);
  EXPECT_TRUE(temporary_folder.is_empty());
}

// The printer is named as the user knows it, by its description. One that refuses the job
// gives its reason; one that cannot be reached keeps the job waiting in its queue without a
// word, and the user hears of it as the job is handed over, the job staying to come out later.
TEST(cups_printer_driver_test, a_printer_that_refuses_or_keeps_the_job_waiting_is_named_with_what_is_wrong) {
  struct Case {
    const char* label;
    Test_ipp_printer::Options printer;
    std::string told;
    std::size_t documents_kept;
    // What the printer or CUPS said, which the log keeps; empty when the printer says nothing.
    std::string logged;
  };
  // The first printer accepts only JPEG, so it refuses the PDF. The second accepts PDF but runs a
  // command that reports a paused state and then sleeps five seconds, which keeps the job queued.
  const Case cases[] = {
      {"a printer that takes no PDF", {"image/jpeg", ""}, "Printeren \"Printeren på kontoret\" afviste udskriften.",
       0, "Printeren \"Printeren på kontoret\" afviste udskriften: Unsupported document-format mimeMediaType value."},
      {"a printer stopped", {"application/pdf", "echo 'STATE: +paused' >&2\nsleep 5"},
       "Udskriften er sendt til printeren \"Printeren på kontoret\", men printeren kan ikke nås eller er standset, så "
       "udskriften venter i printerkøen og kommer først ud, når printeren er klar igen.",
       1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const testing::Program_temporary_folder temporary_folder;
    const Test_ipp_printer ipp_printer(c.printer);
    const Cups_server_scope server(ipp_printer.server());
    // The fifth field is the description the messages use, not the queue name "kontoret".
    auto printer = printer_for({"kontoret", ipp_printer.uri(), "", true, "Printeren på kontoret"}, false);
    *printer << "Til kontoret\n";
    const testing::Log_capture log;
    expect_told(testing::message_of<std::runtime_error>([&] { printer->finish(); }), c.told);
    // An empty logged string is found in any text, so the stopped-printer case checks nothing in
    // the log.
    EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    // A stopped printer gets twenty seconds for its one queued document to arrive, while a
    // refusing one is checked at once for none.
    EXPECT_EQ(ipp_printer.documents(c.documents_kept, std::chrono::seconds(c.documents_kept ? 20 : 0)).size(),
              c.documents_kept);
    EXPECT_TRUE(temporary_folder.is_empty());
  }
}

}  // namespace
}  // namespace valnor
