#pragma once
// Files of named settings: one key and value per line in the CSV dialect, without a header.

#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace valnor {

// Keys are ordered byte by byte, which is the order they are written in.
using Key_values = std::map<std::string, std::string>;

// Adds every row of at least two fields as key -> value; a later row with the same key wins,
// fields after the second are ignored, and entries already in the map and not in the file
// stay. The separator is chosen from line 1, which holds data like every other line, so its
// errors are reported too. A damaged file raises the CSV reader's error and leaves the map
// as it was.
void read_key_value_csv(std::istream& input, Key_values& entries);

// One quoted row per entry in key order, separated by ';'. An empty value is written as the
// key and the separator only, and so reads back as no entry. An empty key is written as "".
void write_key_value_csv(std::ostream& output, const Key_values& entries);

// The value stored under the key, or "" when there is none.
std::string key_value_or_empty(const Key_values& entries, const std::string& key);

}  // namespace valnor
