/*
 * Parses short line-based texts into named sections of key/value entries, and answers lookups with
 * values that remember where they came from. Header lines open sections, other lines split at
 * their first separator, and get() reports the line that set a value or 0 for a default, which
 * as_unsigned() uses to word its error.
 */
#include "remote_backup/configuration_file.h"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/message_builder.h"
#include "core/text_cleaning.h"

namespace valnor {

namespace {

// Both the configuration file and HTTP headers are short; a longer line is cut, and the end
// of a long value is lost with it.
constexpr int line_limit = 256;

std::string clean(std::string_view text) { return sanitize_line(text, line_limit); }

}  // namespace

Configuration_file::Configuration_file(std::istream& input, std::string name, char separator)
    : name_(std::move(name)), separator_(separator) {
  Configuration_section current{separator_, "", {}};
  // A later block of the same name replaces the earlier one as a whole; nothing is merged.
  const auto store = [this](Configuration_section& section) {
    // The name is copied first because the section is moved in the same call, and the order in
    // which the two arguments are evaluated is unspecified.
    std::string section_name = section.name;
    sections_.insert_or_assign(std::move(section_name), std::move(section));
  };

  int line_number = 1;
  std::string raw;
  for (; std::getline(input, raw); ++line_number) {
    const std::string line = clean(raw);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // A line of "[" alone, or "[a" without the closing bracket, throws; "[]" names the section
      // "" and so replaces the lines before the first header.
      if (line.size() < 2 || line.back() != ']')
        throw std::runtime_error(Message_builder() << "konfigurationsfil \"" << name_ << "\", linje "
                                                   << line_number << ": forventede afsluttende ']'");
      store(current);
      current = Configuration_section{separator_, clean(std::string_view(line).substr(1, line.size() - 2)), {}};
      continue;
    }
    // Only the first separator splits: "a=b=c" gives key "a" and value "b=c", and a line without
    // one gives a key with an empty value.
    const std::size_t split = line.find(separator_);
    const std::string key = clean(std::string_view(line).substr(0, split));
    if (key.empty()) continue;
    const std::string value = split == std::string::npos ? std::string() : clean(std::string_view(line).substr(split + 1));
    // A key repeated in one section keeps the later line's value and line number.
    current.entries.insert_or_assign(key, Configuration_entry{line_number, value});
  }
  store(current);
}

Configuration_value Configuration_file::get(const std::string& section, const std::string& key,
                                            const std::string& default_value) const {
  if (const auto found_section = sections_.find(section); found_section != sections_.end()) {
    const auto& entries = found_section->second.entries;
    if (const auto found = entries.find(key); found != entries.end())
      return {section, key, found->second.line, found->second.value};
  }
  return {section, key, 0, default_value};
}

std::uint32_t Configuration_value::as_unsigned() const {
  std::string inner_text;
  try {
    std::istringstream stream(value);
    stream.imbue(std::locale::classic());
    std::uint32_t number = 0;
    stream >> number;
    // Requiring eof() means the whole value must be consumed, so "12abc", "12 " and "" are
    // invalid, as is a number above 32 bits, which sets failbit.
    if (!stream.fail() && !stream.bad() && stream.eof()) return number;
    inner_text = "ugyldig";
  } catch (const std::exception& error) {
    inner_text = error.what();
  }
  if (line != 0)
    throw std::runtime_error(Message_builder() << "fejl i [" << section << "], \"" << key << "\" linje " << line
                                               << ", værdi \"" << value << "\": " << inner_text);
  throw std::runtime_error(Message_builder() << "Fejl i defaultværdien \"" << value << "\" for [" << section
                                             << "], \"" << key << "\": " << inner_text);
}

}  // namespace valnor
