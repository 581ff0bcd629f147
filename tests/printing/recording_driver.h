#pragma once
// A printer driver that records what the text printer asks of it, for tests of the printers
// that drive it.

#include "printing/printer_driver.h"
#include "printing/text_printer.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace valnor::testing {

// Each call becomes one entry: "begin_document", "begin_page", "0:text" for a line,
// "end_page", "end_document", "close". The record outlives the driver, which the printer owns.
struct Driver_record {
  std::vector<std::string> calls;
};

class Recording_driver : public Printer_driver {
public:
  struct Settings {
    int characters_per_line = 80;
    int lines_per_page = 30;
    bool ready = true;
    int failing_line = 0;  // the 1-based line whose printing throws; 0 for none
  };

  Recording_driver(Driver_record& record, Settings settings) : record_(record), settings_(settings) {}

  bool is_ready() const override { return settings_.ready; }
  void close() override { record_.calls.push_back("close"); }
  void line_out(int line_number, std::string_view text) override {
    if (++lines_ == settings_.failing_line) throw std::runtime_error("papiret er sluppet op");
    record_.calls.push_back(std::to_string(line_number) + ":" + std::string(text));
  }
  int characters_per_line() const override { return settings_.characters_per_line; }
  int lines_per_page() const override { return settings_.lines_per_page; }
  void begin_document() override { record_.calls.push_back("begin_document"); }
  void begin_page() override { record_.calls.push_back("begin_page"); }
  void end_page() override { record_.calls.push_back("end_page"); }
  void end_document() override { record_.calls.push_back("end_document"); }

private:
  Driver_record& record_;
  Settings settings_;
  int lines_ = 0;
};

inline std::unique_ptr<Text_printer> recording_text_printer(Driver_record& record, Recording_driver::Settings settings) {
  return make_text_printer(
      std::make_unique<Text_printer::Implementation>(std::make_unique<Recording_driver>(record, settings)));
}

}  // namespace valnor::testing
