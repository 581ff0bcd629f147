#include "talvero_engine/records/book_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/durable_file.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/records/book_folder_change.h"

namespace valnor {

namespace {

[[noreturn]] void throw_read_error(const std::filesystem::path& path, std::string_view role,
                                   const std::exception& error) {
  throw std::runtime_error(Message_builder() << "Fejl ved læsning af fil med " << role << ", \"" << path.string()
                                             << "\":\n"
                                             << platform::failure_text(error));
}

// The disk refused the file: thrown as such, so that a caller can tell it from a writer's own
// failure.
[[noreturn]] void refused(const std::string& text, const std::error_code& reason) {
  const platform::Durable_file::write_failed failure(text, reason);
  logging::log_error() << failure.what();
  throw failure;
}

}  // namespace

void write_book_file(const std::filesystem::path& path, std::string_view role,
                     const std::function<void(std::ostream&)>& write) {
  const std::string failed = Message_builder() << "Fejl ved skrivning af " << role << " til filen \""
                                               << path.string() << "\"";
  std::error_code not_made;
  try {
    // A change left unfinished would otherwise put its older version of the file in place
    // over this one when it is finished later.
    finish_unfinished_book_change(platform::folder_of(path));
    // Binary, so the writers' "\n" line ends reach the file as they are.
    fingerprint_protected_ofile file(std::ios_base::binary | std::ios_base::trunc, path);
    if (file.is_open()) {
      file.write_and_commit(write);
      return;
    }
    not_made = file.failure_reason();
  } catch (const platform::Durable_file::write_failed& error) {
    // Its own text names the file without the role; the reason is what the user needs.
    refused(failed, error.reason());
  } catch (const std::exception& error) {
    const std::string text = failed + ": " + platform::failure_text(error);
    logging::log_error() << text;
    throw std::runtime_error(text);
  }
  refused(failed + ": filen kunne ikke oprettes", not_made);
}

void read_book_file(const std::filesystem::path& path, std::string_view role,
                    const std::function<void(std::istream&)>& read) {
  try {
    fingerprint_protected_ifile file(std::ios_base::binary, false, path);
    read(file);
  } catch (const std::exception& error) {
    throw_read_error(path, role, error);
  }
}

void read_book_file_in_one_pass(const std::filesystem::path& path, std::string_view role,
                                const std::function<void(std::string_view block)>& consume) {
  try {
    read_fingerprint_protected_file(path, consume);
  } catch (const std::exception& error) {
    throw_read_error(path, role, error);
  }
}

void read_unprotected_file(const std::filesystem::path& path, std::string_view role,
                           const std::function<void(std::istream&)>& read) {
  try {
    std::ifstream file(path, std::ios_base::binary);
    if (!file.is_open()) throw std::runtime_error("filen kunne ikke åbnes");
    read(file);
  } catch (const std::exception& error) {
    throw_read_error(path, role, error);
  }
}

Row_storage_problem row_storage_problem(const csv::Row& row, const csv::options& how) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    std::string problem = csv::field_round_trip_problem(row[i], how);
    if (!problem.empty()) return {i, std::move(problem)};
  }
  return {std::nullopt, csv::row_round_trip_problem(row, how)};
}

std::string record_storage_problem(const csv::Row& row, const csv::Row& header, const csv::options& how,
                                   const std::function<bool(const csv::Row&)>& same) {
  try {
    std::stringstream line;
    csv::writer(line, how).write_row(row);
    csv::reader reader(line, false, how);
    csv::Row read_back;
    reader.get_line(read_back);
    if (same(read_back)) return {};
  } catch (const std::exception&) {
    // Reading it back failed, which is as bad as reading back something else.
  }
  const Row_storage_problem problem = row_storage_problem(row, how);
  if (problem.field) return Message_builder() << csv::field_or_empty(header, *problem.field) << ": " << problem.reason;
  return problem.reason.empty() ? "den ville ikke kunne læses uændret igen" : problem.reason;
}

}  // namespace valnor
