/*
 * Orders, normalizes and describes VAT code specifications, and computes the VAT held in a gross
 * amount. Number texts come from std::to_chars, so the description does not depend on the process
 * locale.
 */
#include "talvero_engine/records/vat_code_spec.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "core/danish_text.h"
#include "core/text_cleaning.h"

namespace valnor {

namespace {

// As printf would write it in the C locale, whatever locale the process has.
std::string float_text(float value, std::chars_format format) {
  char buffer[64];
  // Precision 6 with the general format gives "25" for 25.0f and "12.5" for 12.5f; the fixed
  // format gives "0.500000" for a factor of 0.5. A failed conversion yields empty text.
  const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), value, format, 6);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

bool operator<(const Vat_code_spec& a, const Vat_code_spec& b) {
  if (a.code != b.code) return a.code < b.code;
  return a.valid_from < b.valid_from;
}

std::string normalize_vat_code(std::string_view text) { return danish_upper_case(trim_blanks(text)); }

std::string vat_code_spec_description(const Vat_code_spec& spec) {
  std::string text = spec.code;
  text += spec.comment.empty() ? ": " : " (" + spec.comment + "): ";
  text += float_text(spec.rate, std::chars_format::general);
  text += '%';
  if (spec.fradragsfaktor != 1) {
    std::string factor = float_text(spec.fradragsfaktor, std::chars_format::fixed);
    // Only the factor gets a decimal comma; the rate keeps the point that to_chars writes.
    std::replace(factor.begin(), factor.end(), '.', ',');
    text += ", fradragsfaktor " + factor;
  }
  text += ", gyldig fra " + spec.valid_from.to_iso_text();
  text += ", momskonto \"" + spec.vat_account + '"';
  return text;
}

Money vat_in_gross_amount(const Vat_code_spec& spec, const Money& gross) {
  const double rate = spec.rate;
  // The ratio is computed in double from the float rate. Example: rate 25 on a gross of 125,00
  // gives 125,00 * 25 / 125 = 25,00.
  return gross * (rate / (rate + 100.0));
}

std::ostream& operator<<(std::ostream& stream, const Vat_code_spec& spec) {
  return stream << vat_code_spec_description(spec);
}

}  // namespace valnor
