#include "core/check_digit.h"

#include <array>
#include <charconv>

#include "core/checks.h"

namespace valnor {

namespace {

int sum_digits(int digits) {
  check_precondition(digits >= 0, "sum_digits", "digits >= 0");
  int sum = 0;
  for (; digits != 0; digits /= 10)
    sum += digits % 10;
  return sum;
}

}  // namespace

int Luhn(std::int64_t payload) {
  check_precondition(payload >= 0, "Luhn", "payload >= 0");
  int sum = 0;
  // The units digit of the payload sits next to the check digit and is the first one doubled.
  bool doubled = true;
  for (; payload != 0; payload /= 10) {
    int digit = static_cast<int>(payload % 10);
    if (doubled)
      digit = sum_digits(2 * digit);
    sum += digit;
    doubled = !doubled;
  }
  return (10 - sum % 10) % 10;
}

std::string make_payment_reference(std::int64_t payload) {
  const int check_digit = Luhn(payload);
  // Appending the digit as text, not computing payload * 10 + digit, keeps payloads above
  // a tenth of the 64-bit range from overflowing.
  std::array<char, 24> digits;
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), payload).ptr;
  std::string reference(digits.data(), end);
  reference += static_cast<char>('0' + check_digit);
  constexpr std::size_t width = 15;
  if (reference.size() < width)
    reference.insert(0, width - reference.size(), '0');
  return reference;
}

}  // namespace valnor
