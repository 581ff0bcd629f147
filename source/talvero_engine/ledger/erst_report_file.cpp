#include "talvero_engine/ledger/erst_report_file.h"

#include "core/csv.h"
#include "core/logging.h"
#include "core/text_cleaning.h"
#include "platform/durable_change.h"
#include "platform/durable_file.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace valnor {

std::string erst_report_text(const Erst_account_records& records) {
  std::ostringstream text;
  csv::writer writer(text, {"KONTONUMMER_20230131", "KONTONAVN_20230131", "VAERDI_20230131"}, csv::options{';', false});
  for (const auto& [number, record] : records) {
    // The file has no quotes, so a ";" in a text would split its line. The upload knows a row
    // by its number; a text that stays readable serves better than refusing a report the user
    // cannot mend, since the texts come with the installation's standard chart.
    std::string name = record.erst_account.text;
    std::replace(name.begin(), name.end(), ';', ',');
    writer.write_row({number.to_text(), name, record.rounded_kroner_text()});
  }
  return text.str();
}

void write_erst_report_file(const std::filesystem::path& path, const Erst_account_records& records) {
  const std::string bytes = erst_report_text(records);
  platform::discard_abandoned_temporary_files_like(path);
  try {
    platform::Durable_file file(path);
    file.write(bytes);
    try {
      file.commit();
    } catch (const platform::Durable_file::write_failed& error) {
      // Renamed into place, the report is whole: only its name may not have reached the disk
      // yet, which is no reason to tell the user that the report was not made.
      if (!file.committed()) throw;
      logging::log_warning() << error.what() << ": " << error.reason().message();
    }
  } catch (const platform::Durable_file::write_failed& error) {
    logging::log_error() << error.what() << ": " << error.reason().message();
    throw std::runtime_error(std::string("Fejl ved oprettelse af indberetningsfil:\n") + error.what());
  }
}

std::string proposed_erst_report_file_name(std::string_view timestamp, std::string_view book_name) {
  return sanitize_filename(std::string(timestamp) + " - " + std::string(book_name) + " - indberetning");
}

std::string erst_report_file_name_warning(const std::filesystem::path& path) {
  if (path.extension() == ".csv") return {};
  return "Du har valgt filnavnet '" + path.string() +
         "'\n"
         "Dette filnavn slutter ikke på '.csv', hvilket gør, at Erhvervsstyrelsens indberetningsløsning formentlig "
         "ikke kan\ngenkende filen som en csv-fil.";
}

}  // namespace valnor
