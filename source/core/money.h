#pragma once
// Amounts of Danish kroner: a count of øre that also tells a typed amount from an empty field.

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace valnor {

namespace detail {
// Thrown as std::range_error "Money: value too large" whenever an amount would not fit.
[[noreturn]] void throw_amount_too_large();
}  // namespace detail

// An amount in øre with a valid flag. An empty field gives an amount that is not valid,
// which is not the same as a valid zero; an amount that is not valid is always 0 øre.
// Results that do not fit 64 bits throw std::range_error instead of wrapping, so a balance
// can never silently turn into a different number.
class Money {
public:
  // The largest amount, either way, that is read from a text or a double: 10^13 kroner. Every
  // amount read prints as a text that reads back as the same amount.
  static constexpr std::int64_t largest_kroner = 10'000'000'000'000;

  // No amount at all.
  Money() = default;

  // Whole kroner.
  template <std::signed_integral Whole>
    requires(sizeof(Whole) >= sizeof(int))
  explicit Money(Whole kroner) : valid_(true) {
    if (__builtin_mul_overflow(kroner, 100, &amount_)) detail::throw_amount_too_large();
    check_invariant();
  }

  // Kroner rounded to whole øre, halves away from zero. Beyond ±1e13 kroner, and for NaN
  // and infinities, throws std::range_error.
  explicit Money(double kroner);

  // An amount as users type it: whole kroner, one or two decimals after ',' or '.', Danish
  // ("2.000.000,13") or English ("2,000,000.13") grouping, blanks around it. An empty text
  // gives no amount. Anything else throws std::invalid_argument with a Danish message; an
  // amount beyond largest_kroner, with or without decimals, throws std::range_error.
  // Independent of any locale.
  explicit Money(std::string_view text);

  bool is_valid() const { return valid_; }
  std::int64_t amount() const { return amount_; }

  // The kroner and the øre, each with the sign of the amount: -117 øre is -1 and -17.
  std::int64_t whole() const { return amount_ / 100; }
  int fraction() const { return static_cast<int>(amount_ % 100); }

  // These ignore validity: an empty amount is null and not negative.
  bool is_negative() const { return amount_ < 0; }
  bool is_not_negative() const { return amount_ >= 0; }
  bool is_null() const { return amount_ == 0; }

  // Danish form, "-12.345.678,90"; without the sign the absolute value is written. An
  // amount that is not valid gives the empty text.
  std::string to_text(bool with_sign) const;
  std::string to_signed_text() const { return to_text(true); }

  // Whole kroner, halves away from zero; always valid.
  Money rounded_to_whole() const;
  // The amount without its sign; validity is kept.
  Money absolute_value() const { return is_negative() ? -*this : *this; }

  // The result is valid when either operand is; an amount that is not valid is 0, so their sum
  // is too. Inline: the views add up tens of thousands of amounts at a time.
  Money& operator+=(const Money& other) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(amount_, other.amount_, &sum)) detail::throw_amount_too_large();
    amount_ = sum;
    valid_ = valid_ || other.valid_;
    return *this;
  }
  Money& operator-=(const Money& other) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(amount_, other.amount_, &difference)) detail::throw_amount_too_large();
    amount_ = difference;
    valid_ = valid_ || other.valid_;
    return *this;
  }
  // Rounded to whole øre, halves away from zero; validity is kept.
  Money& operator*=(double factor);
  Money operator-() const;

  // Ends the program when an amount that is not valid holds anything but 0.
  void check_invariant() const;

  // Equal validity and equal amount.
  friend bool operator==(const Money&, const Money&) = default;

  // Rounded to whole øre, halves away from zero; validity is kept.
  friend Money operator/(const Money& amount, double divisor);

private:
  std::int64_t amount_ = 0;
  bool valid_ = false;
};

// An amount as the user types it into a field (Money(text)). A text that is no amount throws
// std::invalid_argument "\"<text>\" er ikke et gyldigt beløb", and one beyond the largest
// amount "\"<text>\" er ikke et gyldigt beløb - et beløb kan højst være 10.000.000.000.000,00
// kr. og mindst -10.000.000.000.000,00 kr."; an empty text gives no amount.
Money typed_amount(std::string_view text);

// The characters of the longest amount a user can type, "-10.000.000.000.000,00": what an
// amount column holds, on screen and on paper.
int longest_amount_chars();

Money operator+(Money left, const Money& right);
Money operator-(Money left, const Money& right);
Money operator*(Money amount, double factor);

// Writes the Danish text with its sign; nothing for an amount that is not valid.
std::ostream& operator<<(std::ostream& stream, const Money& money);

}  // namespace valnor
