#pragma once
// Integers that are either unset or lie in a fixed range, and the identifiers built on them.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace valnor {

namespace detail {

// The form numbers are stored in: one to eighteen digits and nothing else, too few to
// overflow. Read here, where it can be inlined, since a book file holds many.
inline std::optional<std::int64_t> read_plain_integer(std::string_view text) noexcept {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

// Reads a signed decimal at the start of the text the way the C library reads a long long:
// leading white space, one optional sign, then digits up to the first non-digit. Nothing is
// returned when no digit follows or the number does not fit 64 bits. Independent of the
// global locale, and never throws.
std::optional<std::int64_t> read_leading_integer(std::string_view text) noexcept;

std::string decimal_text(std::int64_t value);

}  // namespace detail

// Identifiers typed by users or read from book files are refused quietly: a value out of range
// or a text without a number gives an unset value, and the caller words the complaint.
// The third argument only tells instances apart by name.
template <std::int64_t lo, std::int64_t hi, int tag>
class bounded_int {
  static_assert(lo <= hi);
  static_assert(tag == 0);

public:
  bounded_int() = default;
  explicit bounded_int(std::int64_t value) noexcept { assign(value); }
  explicit bounded_int(std::string_view text) noexcept {
    std::optional<std::int64_t> number = detail::read_plain_integer(text);
    if (!number) number = detail::read_leading_integer(text);
    if (number) assign(*number);
  }

  bounded_int(const bounded_int&) = default;
  bounded_int& operator=(const bounded_int&) = default;
  virtual ~bounded_int() = default;

  bool is_valid() const noexcept { return valid_; }
  std::int64_t value() const noexcept { return value_; }

  virtual std::string to_text() const { return valid_ ? detail::decimal_text(value_) : std::string(); }
  // Goes through the virtual table, so a subclass with its own text form changes this too.
  virtual std::string as_text() const { return to_text(); }

  // The flags are not compared: two unset values are equal, and an unset value sorts first
  // in ranges that start at 1. Ordered maps of accounts and vouchers rely on this order.
  friend bool operator==(const bounded_int& a, const bounded_int& b) noexcept { return a.value_ == b.value_; }
  friend bool operator<(const bounded_int& a, const bounded_int& b) noexcept { return a.value_ < b.value_; }
  friend bool operator<=(const bounded_int& a, const bounded_int& b) noexcept { return a.value_ <= b.value_; }

  // Stepping is for voucher numbers (the daybook proposes the next one) and journal
  // sequence numbers; stepping past either end gives an unset number.
  static bounded_int lowest() noexcept
    requires(lo == 1 && hi == 99999999)
  {
    return bounded_int(1);
  }

  bounded_int& operator++() noexcept
    requires(lo == 1 && hi == 99999999)
  {
    if (valid_)
      assign(value_ + 1);
    return *this;
  }

  bounded_int& operator--() noexcept
    requires(lo == 1 && hi == 99999999)
  {
    if (valid_)
      assign(value_ - 1);
    return *this;
  }

  bounded_int next() const noexcept
    requires(lo == 1 && (hi == 99999999 || hi == 999999))
  {
    return valid_ ? bounded_int(value_ + 1) : bounded_int();
  }

private:
  void assign(std::int64_t value) noexcept {
    valid_ = lo <= value && value <= hi;
    value_ = valid_ ? value : 0;
  }

  std::int64_t value_ = 0;
  bool valid_ = false;
};

// Account of the chart of accounts ("kontonummer").
using Account_number = bounded_int<1, 99999, 0>;
// Voucher number of a transaction ("bilagsnummer").
using Transaction_number = bounded_int<1, 99999999, 0>;
// Running number of a journal entry ("sekvensnummer").
using Sequence_number = bounded_int<1, 999999, 0>;
// Account of the authority's standard chart.
using Erst_account_number = bounded_int<1, 9999, 0>;
// Payment term in days; the one range where a valid value can equal the unset value 0.
using Payment_term = bounded_int<0, 365, 0>;

// Writes the text form through the virtual table, so an invoice number writes "F17".
template <std::int64_t lo, std::int64_t hi, int tag>
std::ostream& operator<<(std::ostream& stream, const bounded_int<lo, hi, tag>& number) {
  return stream << number.to_text();
}

template <std::int64_t lo, std::int64_t hi, int tag>
std::string to_string(const bounded_int<lo, hi, tag>& number) {
  return number.to_text();
}

// "" when unset, else the decimal number.
inline std::string account_number_text(Account_number number) { return number.to_text(); }

}  // namespace valnor
