#pragma once
// Reader for small key/value texts grouped in "[section]" blocks: the backup server's
// configuration file and the header block of an HTTP response.

#include <cstdint>
#include <istream>
#include <map>
#include <string>

namespace valnor {

struct Configuration_entry {
  int line = 0;  // 1-based line that set the value
  std::string value;
};

struct Configuration_section {
  char separator = '=';
  std::string name;  // "" for the lines before the first section header
  std::map<std::string, Configuration_entry> entries;
};

// A lookup's answer; it keeps what was asked, so a later conversion error can name the
// section, key and line.
struct Configuration_value {
  std::string section;
  std::string key;
  int line = 0;  // 0 when the default was used
  std::string value;

  // The whole value as a decimal unsigned 32-bit number; anything else throws
  // std::runtime_error naming where the value came from.
  std::uint32_t as_unsigned() const;
};

class Configuration_file {
public:
  // Parses the whole input. `name` appears only in error messages. A section header without
  // its closing "]" throws std::runtime_error.
  Configuration_file(std::istream& input, std::string name, char separator);

  // Section names and keys match exactly, case included. A missing section or key gives the
  // default with line 0.
  Configuration_value get(const std::string& section, const std::string& key,
                          const std::string& default_value) const;

private:
  std::string name_;
  char separator_;
  std::map<std::string, Configuration_section> sections_;
};

}  // namespace valnor
