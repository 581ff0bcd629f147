#include "printing/cups_printer_driver.h"

#include "core/checks.h"
#include "core/temp_directory.h"

#include "printing/cups_connection.h"

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace valnor {

namespace {

constexpr const char* job_title = "Talvero";

// How long a job just handed over is watched, and how often. A printer that cannot be reached
// keeps the job waiting without a word; within these seconds the service has tried the
// printer and says so, while a printer that works is left to print.
constexpr std::chrono::milliseconds job_watch_time(2000);
constexpr std::chrono::milliseconds job_watch_step(100);

// The states and reasons of a job or a printer that mean the job waits: held or stopped in the
// queue, a queue the service has stopped, a printer that is paused, offline or cannot be
// connected to. Printer reasons carry a severity ("-report", "-warning", "-error").
bool is_waiting_reason(std::string reason) {
  for (const char* severity : {"-report", "-warning", "-error"})
    if (reason.ends_with(severity)) reason.erase(reason.size() - std::string_view(severity).size());
  for (const char* waiting : {"paused", "moving-to-paused", "connecting-to-device", "offline", "timed-out"})
    if (reason == waiting) return true;
  return false;
}

std::string text_attribute(ipp_t* response, const char* name) {
  ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_TEXT);
  const char* text = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
  return text ? text : "";
}

bool has_waiting_reason(ipp_t* response, const char* name) {
  ipp_attribute_t* reasons = ippFindAttribute(response, name, IPP_TAG_KEYWORD);
  for (int i = 0; reasons && i < ippGetCount(reasons); ++i)
    if (const char* reason = ippGetString(reasons, i, nullptr); reason && is_waiting_reason(reason)) return true;
  return false;
}

int enum_attribute(ipp_t* response, const char* name) {
  ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ENUM);
  return attribute ? ippGetInteger(attribute, 0) : 0;
}

// A response of the service, deleted at the end; null when the request failed.
struct Response {
  ipp_t* ipp = nullptr;
  ~Response() { ippDelete(ipp); }
};

// What the service says of a job: done, refused, waiting, or still on its way.
struct Job_news {
  enum Kind { on_its_way, done, refused, waiting } kind = on_its_way;
  std::string message;
};

std::filesystem::path new_spool_file() {
  check_precondition(!Temp_directory::dir.empty(), "Cups_printer_driver", "!Temp_directory::dir.empty()");
  static unsigned long printouts = 0;
  return Temp_directory::dir / ("udskrift-" + std::to_string(++printouts) + ".pdf");
}

// A CUPS destination made from ours, with the options of the job, released at the end.
class Cups_job_target {
public:
  explicit Cups_job_target(const Print_destination& destination)
      : name_(destination.name), shown_name_(destination.shown_name()) {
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
    if (!information_) throw printer_error(shown_name_);
  }

  void send(const std::filesystem::path& file) {
    int job = 0;
    if (cupsCreateDestJob(service_.get(), &destination_, information_, &job, job_title, job_option_count_,
                          job_options_) > IPP_STATUS_OK_EVENTS_COMPLETE)
      throw printer_error(shown_name_);
    try {
      send_document(job, file);
    } catch (...) {
      cupsCancelDestJob(service_.get(), &destination_, job);
      throw;
    }
    watch(job);
  }

private:
  // The job stays in the queue whatever is found: it comes out once the printer is back.
  void watch(int job) {
    const char* uri = cupsGetOption("printer-uri-supported", destination_.num_options, destination_.options);
    if (!uri) return;
    const auto until = std::chrono::steady_clock::now() + job_watch_time;
    while (true) {
      const Job_news news = news_of(uri, job);
      if (news.kind == Job_news::done) return;
      if (news.kind == Job_news::refused) throw printer_refused_error(shown_name_, news.message);
      if (news.kind == Job_news::waiting) throw printout_waiting_error(shown_name_, news.message);
      if (std::chrono::steady_clock::now() >= until) return;
      std::this_thread::sleep_for(job_watch_step);
    }
  }

  // A request the service cannot answer gives no news: the job was handed over all the same.
  Job_news news_of(const char* uri, int job) {
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host, &port,
                        resource, sizeof resource) < HTTP_URI_STATUS_OK)
      return {Job_news::done, {}};

    ipp_t* job_request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(job_request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(job_request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    const Response job_state{cupsDoRequest(service_.get(), job_request, resource)};
    if (!job_state.ipp || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return {Job_news::done, {}};
    const int state = enum_attribute(job_state.ipp, "job-state");
    if (state == IPP_JSTATE_COMPLETED) return {Job_news::done, {}};
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
      return {Job_news::refused, text_attribute(job_state.ipp, "job-state-message")};

    ipp_t* printer_request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(printer_request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    const Response printer_state{cupsDoRequest(service_.get(), printer_request, resource)};
    const bool printer_answered = printer_state.ipp && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (state == IPP_JSTATE_HELD || state == IPP_JSTATE_STOPPED || has_waiting_reason(job_state.ipp, "job-state-reasons") ||
        (printer_answered && (enum_attribute(printer_state.ipp, "printer-state") == IPP_PSTATE_STOPPED ||
                              has_waiting_reason(printer_state.ipp, "printer-state-reasons"))))
      return {Job_news::waiting, printer_answered ? text_attribute(printer_state.ipp, "printer-state-message") : ""};
    return {};
  }

  void send_document(int job, const std::filesystem::path& file) {
    if (cupsStartDestDocument(service_.get(), &destination_, information_, job, job_title, CUPS_FORMAT_PDF, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE)
      throw printer_error(shown_name_);
    std::ifstream input(file, std::ios::binary);
    std::vector<char> block(1 << 16);
    while (input) {
      input.read(block.data(), static_cast<std::streamsize>(block.size()));
      const auto count = static_cast<std::size_t>(input.gcount());
      if (count > 0 && cupsWriteRequestData(service_.get(), block.data(), count) != HTTP_STATUS_CONTINUE)
        throw printer_error(shown_name_);
    }
    if (!input.eof()) throw std::runtime_error("Fejl ved læsning af filen \"" + file.string() + "\"");
    if (cupsFinishDestDocument(service_.get(), &destination_, information_) > IPP_STATUS_OK_EVENTS_COMPLETE)
      throw printer_error(shown_name_);
  }

  Cups_connection service_;
  std::string name_;
  std::string shown_name_;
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
