#include "printing/cups_printer_driver.h"

#include "core/checks.h"
#include "core/temp_directory.h"

#include "printing/cups_connection.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace valnor {

namespace {

constexpr const char* job_title = "Talvero";

std::filesystem::path new_spool_file() {
  check_precondition(!Temp_directory::dir.empty(), "Cups_printer_driver", "!Temp_directory::dir.empty()");
  static unsigned long printouts = 0;
  return Temp_directory::dir / ("udskrift-" + std::to_string(++printouts) + ".pdf");
}

// A CUPS destination made from ours, with the options of the job, released at the end.
class Cups_job_target {
public:
  explicit Cups_job_target(const Print_destination& destination) : name_(destination.name) {
    destination_.name = name_.data();
    if (!destination.printer_uri.empty())
      destination_.num_options = cupsAddOption("printer-uri-supported", destination.printer_uri.c_str(),
                                               destination_.num_options, &destination_.options);
    if (!destination.device_uri.empty())
      destination_.num_options = cupsAddOption("device-uri", destination.device_uri.c_str(),
                                               destination_.num_options, &destination_.options);
    job_option_count_ = cupsAddOption(CUPS_MEDIA, CUPS_MEDIA_A4, job_option_count_, &job_options_);
    job_option_count_ = cupsAddOption(CUPS_COPIES, "1", job_option_count_, &job_options_);
    job_option_count_ = cupsAddOption(CUPS_PRINT_COLOR_MODE, CUPS_PRINT_COLOR_MODE_MONOCHROME, job_option_count_,
                                      &job_options_);
  }
  ~Cups_job_target() {
    if (information_) cupsFreeDestInfo(information_);
    cupsFreeOptions(job_option_count_, job_options_);
    cupsFreeOptions(destination_.num_options, destination_.options);
  }
  Cups_job_target(const Cups_job_target&) = delete;
  Cups_job_target& operator=(const Cups_job_target&) = delete;

  // Asks the service what the destination supports; for a printer found on the network the
  // service sets up a queue here.
  void fetch_information() {
    information_ = cupsCopyDestInfo(service_.get(), &destination_);
    if (!information_) throw printer_error();
  }

  void send(const std::filesystem::path& file) {
    int job = 0;
    if (cupsCreateDestJob(service_.get(), &destination_, information_, &job, job_title, job_option_count_,
                          job_options_) > IPP_STATUS_OK_EVENTS_COMPLETE)
      throw printer_error();
    try {
      send_document(job, file);
    } catch (...) {
      cupsCancelDestJob(service_.get(), &destination_, job);
      throw;
    }
  }

private:
  void send_document(int job, const std::filesystem::path& file) {
    if (cupsStartDestDocument(service_.get(), &destination_, information_, job, job_title, CUPS_FORMAT_PDF, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE)
      throw printer_error();
    std::ifstream input(file, std::ios::binary);
    std::vector<char> block(1 << 16);
    while (input) {
      input.read(block.data(), static_cast<std::streamsize>(block.size()));
      const auto count = static_cast<std::size_t>(input.gcount());
      if (count > 0 && cupsWriteRequestData(service_.get(), block.data(), count) != HTTP_STATUS_CONTINUE)
        throw printer_error();
    }
    if (!input.eof()) throw std::runtime_error("Fejl ved læsning af filen \"" + file.string() + "\"");
    if (cupsFinishDestDocument(service_.get(), &destination_, information_) > IPP_STATUS_OK_EVENTS_COMPLETE)
      throw printer_error();
  }

  Cups_connection service_;
  std::string name_;
  cups_dest_t destination_{};
  cups_dinfo_t* information_ = nullptr;
  int job_option_count_ = 0;
  cups_option_t* job_options_ = nullptr;
};

}  // namespace

Cups_printer_driver::Cups_printer_driver(Print_destination destination, int characters_per_line, bool portrait)
    : Cups_printer_driver(std::move(destination), characters_per_line, portrait, new_spool_file()) {}

Cups_printer_driver::Cups_printer_driver(Print_destination destination, int characters_per_line, bool portrait,
                                         std::filesystem::path spool_file)
    : Pdf_driver(spool_file, characters_per_line, portrait, "Courier-Bold"),
      destination_(std::move(destination)),
      spool_file_(std::move(spool_file)) {}

Cups_printer_driver::~Cups_printer_driver() {
  remove_spool_file();
}

void Cups_printer_driver::end_document() {
  Cups_job_target target(destination_);
  target.fetch_information();
  struct Removed_at_the_end {
    Cups_printer_driver& driver;
    ~Removed_at_the_end() { driver.remove_spool_file(); }
  } spool_file_removal{*this};
  Pdf_driver::end_document();
  target.send(spool_file_);
}

void Cups_printer_driver::remove_spool_file() noexcept {
  std::error_code ignored;
  std::filesystem::remove(spool_file_, ignored);
}

std::unique_ptr<Printer_driver> make_cups_printer_driver(const Print_destination& destination,
                                                         int characters_per_line, bool portrait) {
  return std::make_unique<Cups_printer_driver>(destination, characters_per_line, portrait);
}

}  // namespace valnor
