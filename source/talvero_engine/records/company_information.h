#pragma once
// The company data of a book ("firma.csv"): name, registration number, address, bank and
// payment data, greeting and payment term, as printed on its invoices.

#include <filesystem>
#include <string>

#include "core/key_value_file.h"

namespace valnor {

class Company_information {
 public:
  // A book without company data.
  Company_information() = default;

  // Throws std::runtime_error when a key or a value would not read back unchanged.
  explicit Company_information(Key_values entries);

  // The value, or "" when the key is absent.
  std::string get(const std::string& key) const;

  // Throws std::runtime_error, changing nothing, when the key or the value would not read
  // back unchanged from the file.
  void set(const std::string& key, const std::string& value);

  const Key_values& entries() const { return entries_; }

  // Days from invoice date to due date: "respit" when it begins with a whole number from 0
  // to 365, else 14.
  int payment_term() const;
  // Stores the term that the text begins with as "respit". Throws std::runtime_error
  // "\"<text>\" er ikke en gyldig værdi for betalingsfrist", changing nothing, when the text
  // does not begin with a whole number from 0 to 365.
  void set_payment_term(const std::string& text);

 private:
  Key_values entries_;
};

// Reads "firma.csv" with its checksum required. Throws std::runtime_error
// "Fejl ved læsning af fil med firmadata, \"<path>\":\n<reason>".
Company_information read_company_information(const std::filesystem::path& path);

// Writes "firma.csv" with its checksum, replacing the previous pair only when all is
// written. Throws std::runtime_error "Fejl ved skrivning af firmadata til filen \"<path>\": <reason>".
void write_company_information(const std::filesystem::path& path, const Company_information& information);

}  // namespace valnor
