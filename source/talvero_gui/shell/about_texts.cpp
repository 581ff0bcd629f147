/*
 * Builds the about and version history texts by joining the version and update page with the
 * installation's text files, separated by a dashed line. file_text reads each file in binary mode
 * and drops every CR that is followed directly by an LF, so both line end styles give the same
 * text.
 */
#include "talvero_gui/shell/about_texts.h"

#include "core/version_text.h"
#include "talvero_engine/data_folder/installation.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace valnor {

namespace {

constexpr const char* separator = "\n-----------\n\n";

// The file's text with CRLF line ends made LF, as a text-mode read gives it; nothing for a
// file that cannot be read or is empty.
std::optional<std::string> file_text(const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  // A file that cannot be opened yields no bytes, the same as an empty file, so both count as
  // nothing.
  if (bytes.empty()) return std::nullopt;
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t index = 0; index < bytes.size(); ++index)
    if (bytes[index] != '\r' || index + 1 == bytes.size() || bytes[index + 1] != '\n') text += bytes[index];
  return text;
}

std::string version_and_update_page() {
  return version_text() + "Find opdateringer på " + update_page_address + "\n";
}

}  // namespace

std::string about_text(const Installation& installation) {
  std::string text = version_and_update_page() + separator;
  const std::optional<std::string> conditions = file_text(installation.conditions_file());
  // Without the conditions the licences file is not read, and the text ends after the first
  // separator.
  if (!conditions) return text;
  text += *conditions + separator;
  if (const std::optional<std::string> licences = file_text(installation.licences_file())) text += *licences;
  return text;
}

std::string version_history_text(const Installation& installation) {
  std::string text = version_and_update_page() +
                     "\n"
                     "Fejl i Talvero er omhyggeligt håndkodede og er skabt helt uden anvendelse af AI-teknologi\n"
                     "\n" +
                     separator;
  if (const std::optional<std::string> history = file_text(installation.version_history_file())) text += *history;
  return text;
}

}  // namespace valnor
