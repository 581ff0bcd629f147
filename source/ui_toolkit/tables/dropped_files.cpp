/*
 * Turns a dropped text/uri-list into paths to take and files to skip. read_dropped_files splits
 * the list into lines, path_of_line makes each line a local path or nothing, and problem_with
 * checks that the path is a regular file that can be opened. An exception while handling one line
 * skips only that line, with the exception's message as the reason, so the remaining lines are
 * still handled.
 */
#include "ui_toolkit/tables/dropped_files.h"

#include "core/logging.h"
#include "core/text_cleaning.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"

#include <FL/filename.H>

#include <exception>
#include <optional>
#include <system_error>
#include <vector>

namespace valnor {

namespace {

constexpr std::string_view file_scheme = "file://";
constexpr std::string_view local_host = "localhost";

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The path a line names, or nothing when the URI names a file of another computer.
std::optional<std::string> path_of_line(std::string_view line) {
  // A line without the scheme is taken as a path as it stands, with no percent-decoding.
  if (!line.starts_with(file_scheme)) return std::string(line);
  std::string_view rest = line.substr(file_scheme.size());
  logging::log_debug() << "file drop line after trimming:" << quoted(rest);
  if (rest.starts_with(local_host)) rest.remove_prefix(local_host.size());
  if (!rest.starts_with('/')) return std::nullopt;
  // fl_decode_uri decodes in place in a null-terminated buffer, and percent-decoding only shortens
  // the text, so this copy has room.
  std::vector<char> decoded(rest.begin(), rest.end());
  decoded.push_back('\0');
  fl_decode_uri(decoded.data());
  return std::string(decoded.data());
}

std::string unreadable(const std::error_code& reason) {
  return platform::with_file_error_reason("filen kan ikke læses", reason, platform::File_operation::reading);
}

// Empty when the file can be taken, else why not.
std::string problem_with(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Tested before the error, because status reports a missing file as not_found with the error
  // code set.
  if (status.type() == std::filesystem::file_type::not_found) return "filen findes ikke";
  if (error) return unreadable(error);
  if (std::filesystem::is_directory(status)) return "det er en mappe";
  if (!std::filesystem::is_regular_file(status)) return "det er ikke en almindelig fil";
  // The file is only opened, as a test that it can be read; nothing is read from it.
  try {
    const platform::Plain_input_file file(path, platform::Plain_input_file::Link::followed);
  } catch (const std::system_error& refused) {
    logging::log_debug() << "Could not open dropped file";
    return unreadable(refused.code());
  }
  return {};
}

}  // namespace

Dropped_files read_dropped_files(std::string_view uri_list) {
  Dropped_files dropped;
  std::size_t start = 0;
  while (start < uri_list.size()) {
    std::size_t end = uri_list.find('\n', start);
    if (end == std::string_view::npos) end = uri_list.size();
    std::string_view line = uri_list.substr(start, end - start);
    // Past the end when the last line has no newline, which ends the loop.
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    logging::log_debug() << "file drop line:" << quoted(line);
    if (line.empty() || line.starts_with('#')) continue;
    try {
      const std::optional<std::string> path = path_of_line(line);
      if (!path) {
        dropped.skipped.push_back({std::string(line), "det er ikke en fil på denne computer"});
        continue;
      }
      logging::log_debug() << "File drop " << quoted(*path);
      const std::string problem = problem_with(*path);
      if (problem.empty())
        dropped.paths.emplace_back(*path);
      else
        dropped.skipped.push_back({*path, problem});
    } catch (const std::exception& error) {
      logging::log_error() << "exception when handling dropped file: " << quoted(line) << ": " << error.what();
      dropped.skipped.push_back({std::string(line), error.what()});
    }
  }
  return dropped;
}

std::string skipped_files_message(const std::vector<Skipped_file>& skipped) {
  std::string message = "Disse filer blev ikke taget med:";
  // The name comes from the dropped text, so it goes through sanitize_utf8 before it joins the
  // message.
  for (const Skipped_file& file : skipped) message += "\n" + sanitize_utf8(file.name) + ": " + file.reason;
  return message;
}

}  // namespace valnor
