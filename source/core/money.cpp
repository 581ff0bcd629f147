#include "core/money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "core/checks.h"
#include "core/message_builder.h"

namespace valnor {

namespace detail {
void throw_amount_too_large() {
  throw std::range_error("Money: value too large");
}
}  // namespace detail

namespace {

// Amounts read from a text or a double are limited to 1e13 kroner either way: well inside 64
// bits, far beyond any real book, and exactly where a double still tells every øre apart, so
// whatever is read prints as a text that reads back.
constexpr double largest_kroner_from_double = static_cast<double>(Money::largest_kroner);
constexpr std::int64_t largest_ore = Money::largest_kroner * 100;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool all_digits(std::string_view text) {
  for (char c : text)
    if (!is_digit(c)) return false;
  return true;
}

// "1.234.567" with '.' as the separator: a first group of one to three digits, then groups
// of exactly three. A lone group must have three digits (shorter ones are plain numbers).
bool is_grouped(std::string_view digits, char separator) {
  std::size_t group_count = 0;
  while (true) {
    const std::size_t end = digits.find(separator);
    const std::string_view group = digits.substr(0, end);
    if (group.empty() || !all_digits(group)) return false;
    const bool last = end == std::string_view::npos;
    if (group_count == 0 ? group.size() > 3 || (last && group.size() != 3) : group.size() != 3) return false;
    ++group_count;
    if (last) return true;
    digits.remove_prefix(end + 1);
  }
}

// A typed amount taken apart: its sign, its krone digits (with any group separators still
// in them), and zero to two digits of øre.
struct Amount_text {
  bool negative = false;
  std::string_view kroner;
  char group_separator = 0;
  std::string_view ore;
  bool has_decimals = false;
};

// One digit after the separator means tenths, two mean hundredths: ",8" is 80 øre.
std::int64_t ore_of(std::string_view decimals) {
  std::int64_t ore = 0;
  for (std::size_t i = 0; i < 2; ++i)
    ore = ore * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
  return ore;
}

// The forms are tried in a fixed order, which settles what a separator means: one or two
// digits after it make it the decimal separator ("1.23", "1,23"), exactly three make it a
// thousands separator ("1.234", "1,234").
bool split_amount(std::string_view body, Amount_text& amount) {
  if (body.empty()) return false;

  // Whole kroner.
  if (all_digits(body)) {
    amount.kroner = body;
    return true;
  }

  // Decimals after a single ',' or '.'; the krone digits may be left out (",89").
  const std::size_t separator = body.find_first_of(".,");
  if (separator != std::string_view::npos && body.find_first_of(".,", separator + 1) == std::string_view::npos) {
    const std::string_view before = body.substr(0, separator);
    const std::string_view after = body.substr(separator + 1);
    if (all_digits(before) && !after.empty() && after.size() <= 2 && all_digits(after)) {
      amount.kroner = before;
      amount.ore = after;
      amount.has_decimals = true;
      return true;
    }
  }

  // Danish grouping, then English grouping, each with exactly two optional decimals.
  for (const auto& [group_separator, decimal_separator] : {std::pair{'.', ','}, std::pair{',', '.'}}) {
    std::string_view kroner = body;
    std::string_view decimals;
    const std::size_t decimal_at = body.find(decimal_separator);
    if (decimal_at != std::string_view::npos) {
      kroner = body.substr(0, decimal_at);
      decimals = body.substr(decimal_at + 1);
      if (decimals.size() != 2 || !all_digits(decimals)) continue;
    }
    if (!is_grouped(kroner, group_separator)) continue;
    amount.kroner = kroner;
    amount.group_separator = group_separator;
    amount.ore = decimals;
    amount.has_decimals = decimal_at != std::string_view::npos;
    return true;
  }
  return false;
}

std::int64_t ore_from(const Amount_text& text) {
  // A text with decimals must mean exactly what Money(double) makes of the same number, so
  // all texts share that limit. Counting in integers gives the same amount as reading a
  // double and rounding: below 1e15 øre the double's error stays far under half an øre.
  std::int64_t kroner = 0;
  for (char c : text.kroner) {
    if (c == text.group_separator) continue;
    if (kroner > (Money::largest_kroner - (c - '0')) / 10) detail::throw_amount_too_large();
    kroner = kroner * 10 + (c - '0');
  }
  const std::int64_t ore = kroner * 100 + ore_of(text.ore);
  if (ore > largest_ore) detail::throw_amount_too_large();
  return text.negative ? -ore : ore;
}

// The form amounts are stored in, "-1.234,56": a minus for a negative amount, a first group of
// one to three digits, further groups of three after '.', and ',' before two decimals. At most
// "999.999.999.999,99", far below every limit, so it means what the general reading makes of it.
bool read_stored_form(std::string_view text, std::int64_t& ore) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.size() < 4 || text.size() > 18 || text[text.size() - 3] != ',') return false;
  std::int64_t value = 0;
  // The digits since the start, or since the last '.'.
  std::size_t run = 0;
  bool first_group = true;
  for (const char c : text.substr(0, text.size() - 3)) {
    if (is_digit(c)) {
      value = value * 10 + (c - '0');
      ++run;
    } else if (c == '.' && run >= 1 && run <= 3 && (first_group || run == 3)) {
      first_group = false;
      run = 0;
    } else {
      return false;
    }
  }
  const char tens = text[text.size() - 2];
  const char ones = text[text.size() - 1];
  if ((first_group ? run < 1 || run > 3 : run != 3) || !is_digit(tens) || !is_digit(ones)) return false;
  value = value * 100 + (tens - '0') * 10 + (ones - '0');
  ore = negative ? -value : value;
  return true;
}

std::int64_t checked_difference(std::int64_t left, std::int64_t right) {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(left, right, &difference)) detail::throw_amount_too_large();
  return difference;
}

// Halves away from zero, as llround does, but refusing NaN, infinities and anything that
// does not fit instead of leaving the result to the platform.
std::int64_t rounded_ore(double ore) {
  const double rounded = std::round(ore);
  // 2^63 is exactly representable, and every double below it fits in 64 bits.
  if (!(rounded >= -0x1p63 && rounded < 0x1p63)) detail::throw_amount_too_large();
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

Money::Money(double kroner) : valid_(true) {
  // Written so that NaN fails as well.
  if (!(kroner >= -largest_kroner_from_double && kroner <= largest_kroner_from_double))
    detail::throw_amount_too_large();
  amount_ = std::llround(kroner * 100);
  check_invariant();
}

Money::Money(std::string_view text) {
  if (text.empty()) return;
  if (read_stored_form(text, amount_)) {
    valid_ = true;
    return;
  }

  std::string_view body = text;
  while (!body.empty() && is_blank(body.front())) body.remove_prefix(1);
  while (!body.empty() && is_blank(body.back())) body.remove_suffix(1);

  Amount_text amount;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    amount.negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (!split_amount(body, amount))
    throw std::invalid_argument((Message_builder() << '"' << text << "\" er ikke et gyldigt beløb").str());
  amount_ = ore_from(amount);
  valid_ = true;
  check_invariant();
}

Money typed_amount(std::string_view text) {
  try {
    return Money(text);
  } catch (const std::range_error&) {
    throw std::invalid_argument((Message_builder() << '"' << text << "\" er ikke et gyldigt beløb - et beløb kan højst være "
                                                   << Money(Money::largest_kroner) << " kr. og mindst "
                                                   << -Money(Money::largest_kroner) << " kr.")
                                    .str());
  }
}

std::string Money::to_text(bool with_sign) const {
  if (!valid_) return {};

  // Through unsigned arithmetic, so that even the most negative count has an absolute value.
  const std::uint64_t magnitude =
      amount_ < 0 ? 0 - static_cast<std::uint64_t>(amount_) : static_cast<std::uint64_t>(amount_);
  // Padded to at least three digits, so that amounts below one krone read "0,05".
  char digits[24] = {'0', '0', '0'};
  char* const end = std::to_chars(digits + 3, std::end(digits), magnitude).ptr;
  std::string_view all(digits, static_cast<std::size_t>(end - digits));
  all.remove_prefix(std::min<std::size_t>(3, all.size() - 3));
  const std::string_view kroner = all.substr(0, all.size() - 2);

  std::string text;
  text.reserve(all.size() + kroner.size() / 3 + 2);
  if (with_sign && amount_ < 0) text += '-';
  for (std::size_t i = 0; i < kroner.size(); ++i) {
    if (i > 0 && (kroner.size() - i) % 3 == 0) text += '.';
    text += kroner[i];
  }
  text += ',';
  text += all.substr(all.size() - 2);
  return text;
}

Money Money::rounded_to_whole() const {
  // From quotient and remainder rather than by adding 50 first, which would overflow near
  // the largest counts. The result always fits: the extreme counts end in 07 and 08 øre.
  std::int64_t kroner = amount_ / 100;
  const std::int64_t ore = amount_ % 100;
  if (ore >= 50) ++kroner;
  if (ore <= -50) --kroner;
  Money result;
  result.amount_ = kroner * 100;
  result.valid_ = true;
  result.check_invariant();
  return result;
}

Money& Money::operator*=(double factor) {
  amount_ = rounded_ore(static_cast<double>(amount_) * factor);
  check_invariant();
  return *this;
}

Money Money::operator-() const {
  Money result;
  result.amount_ = checked_difference(0, amount_);
  result.valid_ = valid_;
  result.check_invariant();
  return result;
}

void Money::check_invariant() const {
  valnor::check_invariant(valid_ || amount_ == 0, "invariant", "valid || amount == 0");
}

int longest_amount_chars() { return static_cast<int>((-Money(Money::largest_kroner)).to_signed_text().size()); }

Money operator+(Money left, const Money& right) {
  return left += right;
}

Money operator-(Money left, const Money& right) {
  return left -= right;
}

Money operator*(Money amount, double factor) {
  return amount *= factor;
}

Money operator/(const Money& amount, double divisor) {
  // Divided, not multiplied by the reciprocal, so that halves land where they should.
  Money result = amount;
  result.amount_ = rounded_ore(static_cast<double>(amount.amount_) / divisor);
  result.check_invariant();
  return result;
}

std::ostream& operator<<(std::ostream& stream, const Money& money) {
  return stream << money.to_signed_text();
}

}  // namespace valnor
