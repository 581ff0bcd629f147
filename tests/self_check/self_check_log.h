#pragma once
// Reads back the log that a self-check wrote, one "<level tag> <text>" per line.

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace valnor::testing {

// A text may hold line feeds, so a line ends at "[$]\n".
inline std::vector<std::string> log_lines(const std::filesystem::path& path) {
  static const std::regex head(R"(^\[[^\]]*\]\[([a-z-]{7})\]\[\d+\] )");
  const std::string content = read_file(path);
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = content.find("[$]\n", start)) != std::string::npos; start = end + 4) {
    const std::string record = content.substr(start, end - start);
    std::smatch match;
    if (std::regex_search(record, match, head)) lines.push_back(match[1].str() + " " + match.suffix().str());
  }
  return lines;
}

}  // namespace valnor::testing
