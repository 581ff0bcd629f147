#pragma once
// One dated specification of a VAT code (rate, deduction factor, VAT account), and the text
// forms of codes and specifications.

#include <iosfwd>
#include <string>
#include <string_view>

#include "core/money.h"
#include "core/simple_date.h"

namespace valnor {

struct Vat_code_spec {
  // Upper case, at most five characters.
  std::string code;
  // The account that receives the VAT, as the file gives it; the chart is not consulted here.
  std::string vat_account;
  Simple_date valid_from;
  // Percent: 25 means 25 %.
  float rate = 0;
  // The share of the VAT that may be deducted.
  float fradragsfaktor = 1;
  std::string comment;

  // By code (byte-wise), then valid_from. A code holds one specification per date, so the
  // other fields take no part in the order.
  friend bool operator<(const Vat_code_spec& a, const Vat_code_spec& b);
  friend bool operator==(const Vat_code_spec&, const Vat_code_spec&) = default;
};

// Blanks and tabs trimmed at both ends, upper-cased the Danish way: " i25 " gives "I25" and
// "æ" gives "Æ".
std::string normalize_vat_code(std::string_view text);

// "I25 (Indgående moms): 25%, fradragsfaktor 0,500000, gyldig fra 2021-01-01, momskonto \"6601\"";
// without a comment "I25: 25%…", and the factor only when it is not 1.
std::string vat_code_spec_description(const Vat_code_spec& spec);

// The VAT that a gross amount holds at the specification's rate: rate / (100 + rate) of it,
// rounded to the øre. The deduction factor is left to the caller.
Money vat_in_gross_amount(const Vat_code_spec& spec, const Money& gross);

// Writes the description.
std::ostream& operator<<(std::ostream& stream, const Vat_code_spec& spec);

}  // namespace valnor
