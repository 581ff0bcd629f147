#pragma once
// Decimal quantities (invoice quantities, the text-size factor) where a negative value means unset.

#include <ostream>
#include <string>
#include <string_view>

namespace valnor {

class non_negative_double {
public:
  non_negative_double() = default;
  // A negative or non-finite value gives an unset quantity.
  explicit non_negative_double(double value) noexcept;
  // Accepts a plain decimal with ',' or '.' as the decimal point: digits with at most one
  // point, no sign, no exponent, no group separators; blanks and tabs around it and control
  // characters anywhere are dropped first. Any other text gives an unset quantity. The text is
  // never cut short, as that would quietly change the number. Never throws.
  explicit non_negative_double(std::string_view text) noexcept;

  bool is_valid() const noexcept { return value_ >= 0.0; }
  double value() const noexcept { return value_; }

  // The shortest decimal that reads back as the same value, with a decimal comma and never an
  // exponent ("2", "1,5", "1234567"); the empty text when unset.
  std::string to_text() const;

private:
  double value_ = -1.0;
};

std::ostream& operator<<(std::ostream& stream, const non_negative_double& quantity);

}  // namespace valnor
