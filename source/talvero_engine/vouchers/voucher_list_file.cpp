/*
 * Shares the disk handling of both voucher lists: making the folder, reading the list through its
 * checksum row by row with errors tagged by line, and writing it through a checksummed output.
 */
#include "talvero_engine/vouchers/voucher_list_file.h"

#include <stdexcept>

#include "core/fingerprint_protected_file.h"
#include "core/message_builder.h"
#include "platform/durable_change.h"
#include "platform/durable_file.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/records/book_folder_change.h"

namespace valnor {

void create_voucher_folder(const std::filesystem::path& folder, std::string_view folder_noun) {
  try {
    platform::make_folder_durably(folder);
  } catch (const std::exception& error) {
    // Any exception is rethrown as std::runtime_error that names the folder and ends with the
    // cause's text.
    throw std::runtime_error(Message_builder() << folder_noun << " \"" << folder.string()
                                               << "\" kunne ikke oprettes: " << error.what());
  }
}

void read_voucher_list(const std::filesystem::path& list_file, std::string_view list_name,
                       const std::function<void(const csv::Row& row, int line_number)>& read_row) {
  fingerprint_protected_ifile stream(std::ios::binary, false, list_file);
  csv::reader reader(stream, true, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row)) {
    // Blank rows are skipped without a call, so read_row never sees an empty row.
    if (row.empty()) continue;
    try {
      read_row(row, reader.line_number());
    } catch (const std::exception& error) {
      // The line number is the reader's at the time of the throw, the same one read_row was given.
      throw std::runtime_error(Message_builder() << "Fejl i " << list_name << " linje " << reader.line_number()
                                                 << ": " << error.what());
    }
  }
  // A read failure ends get_line as the end of the file does, so bad() is what tells the two
  // apart.
  if (stream.bad())
    throw std::runtime_error(Message_builder() << "Læsefejl, " << list_name << ", fil \"" << list_file.string()
                                               << "\"");
}

void write_voucher_list(const std::filesystem::path& list_file, std::string_view file_noun,
                        const std::function<void(std::ostream&)>& write) {
  finish_unfinished_book_change(platform::folder_of(list_file));
  fingerprint_protected_ofile file(std::ios::binary | std::ios::trunc, list_file);
  if (!file.is_open())
    throw std::runtime_error(platform::with_file_error_reason(
        Message_builder() << file_noun << " \"" << list_file.string() << "\" kunne ikke oprettes",
        file.failure_reason()));
  file.write_and_commit(write);
}

}  // namespace valnor
