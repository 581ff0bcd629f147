/*
 * Offers load and save wrappers for checksum-protected book files, which hand the open stream to a
 * caller's function and rethrow any failure with the file's role and path. It also offers
 * storage_problem, which tests whether a CSV row comes back unchanged and explains why when it
 * does not. Saving commits only after the caller's writer has returned.
 */
#include "talvero_engine/book_file_io.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"

namespace valnor::detail {

std::string storage_problem(const csv::Row& row, const csv::Row& header, const csv::options& how,
                            const std::function<bool(const csv::Row&)>& same) {
  try {
    // The row goes through an in-memory stream with the same options, which shows exactly what the
    // file reader would hand back.
    std::stringstream line;
    csv::writer(line, how).write_row(row);
    csv::reader reader(line, false, how);
    csv::Row read_back;
    reader.get_line(read_back);
    if (same(read_back)) return {};
  } catch (const std::exception&) {
    // Reading it back failed, which is as bad as reading back something else.
  }
  // The search for a reason runs only after a failed round trip. It names the first field that
  // cannot survive on its own by its column heading, which is empty when the header is shorter
  // than the row. Failing that, it reports a problem of the row as a whole, and otherwise a
  // general message.
  for (std::size_t i = 0; i < row.size(); ++i) {
    const std::string problem = csv::field_round_trip_problem(row[i], how);
    if (!problem.empty()) return Message_builder() << csv::field_or_empty(header, i) << ": " << problem;
  }
  const std::string problem = csv::row_round_trip_problem(row, how);
  return problem.empty() ? "den ville ikke kunne læses uændret igen" : problem;
}

void load_book_file(const std::filesystem::path& path, std::string_view role,
                    const std::function<void(std::istream&)>& read) {
  try {
    fingerprint_protected_ifile input(std::ios::binary, false, path);
    read(input);
  } catch (const std::exception& error) {
    throw std::runtime_error(Message_builder() << "Fejl ved læsning af fil med " << role << ", \"" << path.string()
                                               << "\":\n"
                                               << error.what());
  }
}

void save_book_file(const std::filesystem::path& path, std::string_view role,
                    const std::function<void(std::ostream&)>& write) {
  try {
    fingerprint_protected_ofile output(std::ios::binary | std::ios::trunc, path);
    if (!output.is_open()) throw std::runtime_error("filen kunne ikke oprettes");
    write(output);
    output.commit();
  } catch (const std::exception& error) {
    const std::string text = Message_builder() << "Fejl ved skrivning af " << role << " til filen \"" << path.string()
                                               << "\": " << error.what();
    logging::log_error() << text;
    throw std::runtime_error(text);
  }
}

}  // namespace valnor::detail
