/*
 * Wraps a single read or write of a checksum-protected book file, so the caller supplies only the
 * stream code. The wrapper opens the file, commits a write, and turns any exception into a
 * std::runtime_error that names the file's role and path.
 */
#include "talvero_engine/book_file.h"

#include <stdexcept>
#include <string>

#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"

namespace valnor {

void write_book_file(const std::filesystem::path& path, std::string_view role,
                     const std::function<void(std::ostream&)>& write) {
  try {
    // Binary, so the writers' "\n" line ends reach the file as they are.
    fingerprint_protected_ofile file(std::ios_base::binary | std::ios_base::trunc, path);
    if (!file.is_open()) throw std::runtime_error("filen kunne ikke oprettes");
    write(file);
    // Reached only when write returned without throwing, so a partly written stream is never
    // committed.
    file.commit();
  } catch (const std::exception& error) {
    const std::string text = Message_builder() << "Fejl ved skrivning af " << role << " til filen \""
                                               << path.string() << "\": " << error.what();
    // Write failures are logged here before being thrown; read failures are only rethrown.
    logging::log_error() << text;
    throw std::runtime_error(text);
  }
}

void read_book_file(const std::filesystem::path& path, std::string_view role,
                    const std::function<void(std::istream&)>& read) {
  try {
    fingerprint_protected_ifile file(std::ios_base::binary, false, path);
    read(file);
  } catch (const std::exception& error) {
    throw std::runtime_error(Message_builder() << "Fejl ved læsning af fil med " << role << ", \"" << path.string()
                                               << "\":\n"
                                               << error.what());
  }
}

}  // namespace valnor
