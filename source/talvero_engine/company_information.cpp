/*
 * Keeps the company data as key and value texts, refusing any key or value that the
 * semicolon-separated file would not give back unchanged, both at construction and on every set.
 * Reading and writing go through the checksum-protected file, and failures are rethrown naming the
 * path, with write failures also logged. payment_term reads the "respit" entry as a number of
 * days.
 */
#include "talvero_engine/company_information.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "core/bounded_int.h"
#include "core/csv.h"
#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"

namespace valnor {

namespace {

const csv::options stored_as{';', true};

constexpr int default_payment_term = 14;
constexpr int longest_payment_term = 365;

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// The company data dialogue hands over whatever was typed; text that the file would give
// back changed (a line break, a blank at an end, more than a field holds) is refused here
// rather than altered behind the user's back on the next load.
void check_storable(const std::string& key, const std::string& value) {
  if (const std::string problem = csv::field_round_trip_problem(key, stored_as); !problem.empty())
    throw std::runtime_error(Message_builder() << "Nøglen \"" << key << "\" kan ikke gemmes i firmadata: " << problem);
  if (const std::string problem = csv::field_round_trip_problem(value, stored_as); !problem.empty())
    throw std::runtime_error(Message_builder()
                             << "Værdien af \"" << key << "\" kan ikke gemmes i firmadata: " << problem);
}

}  // namespace

// Every entry is checked before any is taken, so one bad entry leaves no object. A file holding
// such an entry then fails to read, under the read error message, rather than loading altered.
Company_information::Company_information(Key_values entries) {
  for (const auto& [key, value] : entries) check_storable(key, value);
  entries_ = std::move(entries);
}

std::string Company_information::get(const std::string& key) const { return key_value_or_empty(entries_, key); }

void Company_information::set(const std::string& key, const std::string& value) {
  check_storable(key, value);
  // The check comes before the assignment, so a refused value leaves the old one in place.
  entries_[key] = value;
}

int Company_information::payment_term() const {
  // An entry that yields no number, or a number outside 0 to 365, falls back to 14 days: "400"
  // gives 14.
  const std::optional<std::int64_t> days = detail::read_leading_integer(get("respit"));
  if (!days || *days < 0 || *days > longest_payment_term) return default_payment_term;
  return static_cast<int>(*days);
}

Company_information read_company_information(const std::filesystem::path& path) {
  try {
    fingerprint_protected_ifile file(std::ios::binary, false, path);
    Key_values entries;
    read_key_value_csv(file, entries);
    return Company_information(std::move(entries));
  } catch (const std::exception& error) {
    throw std::runtime_error(Message_builder() << "Fejl ved læsning af fil med firmadata, " << quoted(path) << ":\n"
                                               << error.what());
  }
}

void write_company_information(const std::filesystem::path& path, const Company_information& information) {
  try {
    fingerprint_protected_ofile file(std::ios::binary | std::ios::trunc, path);
    if (!file.is_open()) throw std::runtime_error("filen kunne ikke oprettes");
    write_key_value_csv(file, information.entries());
    // The commit follows the writing of the whole map, so a failure while writing leaves the
    // earlier file and checksum as they were.
    file.commit();
  } catch (const std::exception& error) {
    const std::string text = Message_builder()
                             << "Fejl ved skrivning af firmadata til filen " << quoted(path) << ": " << error.what();
    logging::log_error() << text;
    throw std::runtime_error(text);
  }
  // This line is reached only after a successful commit, since every failure above throws.
  logging::log_debug() << "company information saved to " << quoted(path);
}

}  // namespace valnor
