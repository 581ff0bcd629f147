#pragma once
// The files a file manager drops on a table: a text/uri-list, one "file://" URI (or a plain
// path) a line. Only regular files that can be read are taken; the others are named with the
// reason, for the user.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

struct Skipped_file {
  // The path as dropped, or the line when it names no local file.
  std::string name;
  // Danish: "filen findes ikke", "det er en mappe" …
  std::string reason;
};

struct Dropped_files {
  std::vector<std::filesystem::path> paths;
  std::vector<Skipped_file> skipped;
};

// Lines end at "\n" with or without "\r"; empty lines and "#" comments are left out.
// "file:///path" and "file://localhost/path" are percent-decoded; another host is no local
// file. A line without "file://" is a path as it stands.
Dropped_files read_dropped_files(std::string_view uri_list);

// "Disse filer blev ikke taget med:" over one line per skipped file.
std::string skipped_files_message(const std::vector<Skipped_file>& skipped);

}  // namespace valnor
