#include "talvero_engine/records/vat_codes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "core/csv.h"
#include "core/danish_text.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/utf_convert.h"
#include "talvero_engine/records/book_file.h"

namespace valnor {

namespace {

const csv::Row header = {"momskode", "momskonto", "gyldig fra", "procentsats", "fradragsfaktor", "kommentar"};

constexpr csv::options written_as{';', true};

// A rate of -100 % would make the VAT share rate / (100 + rate) of an amount divide by zero,
// and below it the VAT would take the wrong sign.
constexpr float lowest_refused_rate = -100;

[[noreturn]] void not_a_number() { throw std::invalid_argument("invalid stof argument"); }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A rate or factor as users write it, with a decimal point or comma: leading white space and a
// sign are accepted and anything after the number is ignored. Only finite decimal numbers are
// numbers here; "nan", "inf" and hexadecimal forms are refused like any other text that is not
// a number. No locale takes part.
float float_from_text(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  const char* first = text.data();
  const char* const last = text.data() + text.size();
  while (first != last && is_space(*first)) ++first;
  if (first != last && *first == '+') {
    ++first;
    if (first != last && (*first == '+' || *first == '-')) not_a_number();
  }
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) not_a_number();
  float value = 0;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) throw std::out_of_range("stof argument out of range");
  if (error != std::errc() || !std::isfinite(value)) not_a_number();
  return value;
}

float rate_from_text(const std::string& text) {
  const float rate = float_from_text(text);
  if (rate <= lowest_refused_rate)
    throw std::runtime_error(Message_builder() << "Procentsatsen \"" << text
                                               << "\" er ugyldig; den skal være større end -100");
  return rate;
}

// The shortest text that reads back as the same float, so a save never rounds a rate.
std::string exact_float_text(float value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

// The fields of one line that do not depend on the other lines, in the order in which the
// reader tests them: the rate before the code's checks, the factor and the date after them.
struct Line_reading {
  explicit Line_reading(const csv::Row& row)
      : code(normalize_vat_code(row[0])), vat_account(row[1]), rate(rate_from_text(row[3])) {}

  // A factor is read whenever the line has one. The writer leaves out an empty comment at the
  // end of a line, so a line of five fields is a specification without comment, not one
  // without factor.
  Vat_code_spec finish(const csv::Row& row) const {
    Vat_code_spec spec;
    spec.code = code;
    spec.vat_account = vat_account;
    spec.rate = rate;
    if (row.size() >= 5) spec.fradragsfaktor = float_from_text(row[4]);
    if (row.size() >= 6) spec.comment = row[5];
    spec.valid_from = Simple_date(row[2]);
    return spec;
  }

  std::string code;
  std::string vat_account;
  float rate;
};

void log_table(std::size_t count, const Vat_codes::Specs_per_code& specs_per_code) {
  if (!logging::log_debug().is_active()) return;
  logging::log_debug() << "antal momskoder indlæst: " << count << ", specs_per_code.size() : " << specs_per_code.size();
  for (const auto& [code, specs] : specs_per_code) {
    logging::log_debug() << "Vat code " << code << ", specs size " << specs.size();
    for (const Vat_code_spec& spec : specs) logging::log_debug() << vat_code_spec_description(spec);
  }
  logging::log_debug() << "vat read";
}

[[noreturn]] void refuse_to_store(const Vat_code_spec& spec, std::string_view reason) {
  throw std::runtime_error(Message_builder() << "Momskode \"" << spec.code << "\" gyldig fra " << spec.valid_from
                                             << " kan ikke gemmes: " << reason);
}

// The file is the only copy of the VAT codes, so a specification is written only when the
// next load gives it back exactly.
void check_storable(const Vat_code_spec& spec, const csv::Row& row) {
  const std::string problem = record_storage_problem(row, header, written_as, [&](const csv::Row& read_back) {
    return read_back.size() >= 4 && Line_reading(read_back).finish(read_back) == spec;
  });
  if (!problem.empty()) refuse_to_store(spec, problem);
}

}  // namespace

Vat_codes read_vat_codes(std::istream& input) {
  Vat_codes codes;
  Vat_codes::Specs_per_code& specs_per_code = codes.specs_per_code_;
  csv::reader reader(input, true, csv::options{0, true});
  std::size_t count = 0;
  csv::Row row;
  while (reader.get_line(row)) {
    if (row.size() < 4) {
      logging::log_debug() << "momskodelæsning: skip record";
      continue;
    }
    const Line_reading line(row);
    if (line.code == Vat_codes::no_vat_code)
      throw std::runtime_error("momskode '-' er reserveret til specielle formål og kan ikke benyttes");
    const auto earlier = specs_per_code.find(line.code);
    if (earlier != specs_per_code.end() && earlier->second.begin()->vat_account != line.vat_account)
      throw std::runtime_error("Momskonto er forskellig fra tidligere definitioner for denne momskode");
    if (ucs_length(line.code) > Vat_codes::max_code_length)
      throw std::runtime_error(Message_builder() << "Momskode \"" << line.code << "\" er for lang; max "
                                                 << Vat_codes::max_code_length << " tegn");
    Vat_code_spec spec = line.finish(row);
    specs_per_code[spec.code].insert(std::move(spec));
    ++count;
  }
  if (input.bad()) throw std::runtime_error("Læsefejl");
  log_table(count, specs_per_code);
  return codes;
}

Vat_codes::Vat_codes(const std::filesystem::path& path) {
  read_unprotected_file(path, "momskoder", [&](std::istream& input) {
    // A folder opens like a file on this system and would read as an empty table.
    std::error_code not_known;
    if (std::filesystem::is_directory(path, not_known)) throw std::runtime_error("filen kunne ikke åbnes");
    *this = read_vat_codes(input);
  });
}

bool Vat_codes::is_defined(const std::string& code) const {
  return code == no_vat_code || specs_per_code_.contains(danish_upper_case(code));
}

Vat_code_spec Vat_codes::spec_for(const std::string& code, const Simple_date& date) const {
  Vat_code_spec candidate;
  candidate.code = code;
  if (code == no_vat_code) return candidate;
  const auto found = specs_per_code_.find(danish_upper_case(code));
  if (found == specs_per_code_.end())
    throw std::runtime_error(Message_builder() << "Momskode \"" << code << "\" er ikke defineret");
  for (const Vat_code_spec& spec : found->second) {
    if (date < spec.valid_from) break;
    candidate = spec;
  }
  return candidate;
}

std::ostream& write_vat_codes(std::ostream& output, const Vat_codes& codes) {
  csv::writer writer(output, header, written_as);
  if (output.fail()) throw std::runtime_error("Skrivefejl");
  for (const auto& [code, specs] : codes.all_specs()) {
    for (const Vat_code_spec& spec : specs) {
      const csv::Row row = {spec.code,
                            spec.vat_account,
                            spec.valid_from.to_iso_text(),
                            exact_float_text(spec.rate),
                            exact_float_text(spec.fradragsfaktor),
                            spec.comment};
      check_storable(spec, row);
      writer.write_row(row);
      if (output.fail()) throw std::runtime_error("Skrivefejl");
    }
  }
  return output;
}

Vat_codes read_vat_codes_file(const std::filesystem::path& path) {
  Vat_codes codes;
  read_book_file(path, "momskoder", [&](std::istream& input) { codes = read_vat_codes(input); });
  return codes;
}

void write_vat_codes_file(const std::filesystem::path& path, const Vat_codes& codes) {
  write_book_file(path, "momskoder", [&](std::ostream& output) { write_vat_codes(output, codes); });
}

}  // namespace valnor
