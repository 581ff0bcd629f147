#pragma once
// The VAT codes of a book with their dated specifications, and the file "momskoder.csv".

#include <cstddef>
#include <filesystem>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "core/simple_date.h"
#include "talvero_engine/records/vat_code_spec.h"

namespace valnor {

class Vat_codes;

// Reads "momskoder.csv" from the stream: line 1 skipped as the header, separator chosen from
// it, lines of fewer than four fields skipped. A bad line throws and nothing read survives:
// code "-" and a code longer than five characters, a VAT account that differs from the code's
// earlier lines, a valid-from that is not a date, a rate or factor that is not a finite number
// (std::invalid_argument "invalid stof argument", std::out_of_range "stof argument out of
// range"), and a rate of -100 or below. Of two lines with the same code and date the first
// is kept. The messages carry no line number: the caller names the file.
Vat_codes read_vat_codes(std::istream& input);

class Vat_codes {
public:
  using Spec_set = std::set<Vat_code_spec>;
  // Upper-case code to its specifications in ascending valid_from.
  using Specs_per_code = std::map<std::string, Spec_set>;

  // Always means no VAT, and is never stored.
  static constexpr std::string_view no_vat_code = "-";
  static constexpr std::size_t max_code_length = 5;

  Vat_codes() = default;

  // Reads a plain file without checksum, such as the installation's template. Any failure
  // throws std::runtime_error "Fejl ved læsning af fil med momskoder, \"<path>\":\n<reason>";
  // the reason is "filen kunne ikke åbnes" when the file does not open.
  explicit Vat_codes(const std::filesystem::path& path);

  // True for "-", and for a code whose upper case is held. The code is not trimmed.
  bool is_defined(const std::string& code) const;

  // The specification that applies on the date: the one with the latest valid_from not after
  // it. Before the code's first valid_from, a specification with the code as given, rate 0 and
  // factor 1. "-" gives that neutral specification with code "-" without consulting the table.
  // A code that is not held throws std::runtime_error "Momskode \"<code>\" er ikke defineret".
  Vat_code_spec spec_for(const std::string& code, const Simple_date& date) const;

  Specs_per_code all_specs() const { return specs_per_code_; }

private:
  friend Vat_codes read_vat_codes(std::istream& input);

  Specs_per_code specs_per_code_;
};

// Header, then every specification in code order and, within a code, by valid_from, with rates
// and factors in their shortest exact form (25, 12.5, 0.5). Throws "Skrivefejl" when the stream
// fails, and refuses, before writing its row, a specification that would not read back as it is.
std::ostream& write_vat_codes(std::ostream& output, const Vat_codes& codes);

// The book's own "momskoder.csv", through its checksum. The errors name the file:
// "Fejl ved læsning af fil med momskoder, \"<path>\":\n…" and
// "Fejl ved skrivning af momskoder til filen \"<path>\": …". A failed save leaves the
// previous file in place.
Vat_codes read_vat_codes_file(const std::filesystem::path& path);
void write_vat_codes_file(const std::filesystem::path& path, const Vat_codes& codes);

}  // namespace valnor
