#pragma once
// The printer driver that prints on a CUPS destination: the printout is written as a PDF file
// in bold Courier and sent to the printer as one job on A4, one copy, monochrome.

#include "printing/pdf_driver.h"
#include "printing/print_destination.h"

#include <filesystem>
#include <memory>

namespace valnor {

// The PDF goes into the program's temporary folder; end_document sends it to the destination
// and removes it, whether the sending succeeds or not. A landscape printout reaches the
// printer as landscape pages, which the printing system turns to fit the paper.
class Cups_printer_driver : public Pdf_driver {
public:
  Cups_printer_driver(Print_destination destination, int characters_per_line, bool portrait);
  ~Cups_printer_driver() override;

  // Throws std::runtime_error with a Danish text (cups_connection.h) when no print service
  // answers, when the printer refuses the job, and when the job, handed over, waits because
  // the printer cannot be reached or was stopped; a waiting job stays in the queue.
  void end_document() override;

private:
  Cups_printer_driver(Print_destination destination, int characters_per_line, bool portrait,
                      std::filesystem::path spool_file);
  void remove_spool_file() noexcept;

  Print_destination destination_;
  std::filesystem::path spool_file_;
};

std::unique_ptr<Printer_driver> make_cups_printer_driver(const Print_destination& destination,
                                                         int characters_per_line, bool portrait);

}  // namespace valnor
