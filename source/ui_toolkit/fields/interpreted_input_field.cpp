#include "ui_toolkit/fields/interpreted_input_field.h"

#include "core/checks.h"
#include "core/text_cleaning.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

namespace valnor {

namespace {

// The value the text reads as, when it is a valid one.
template <class T>
std::optional<T> valid_value(const std::string& text) {
  try {
    T value(text);
    if (value.is_valid()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// A transaction number is the whole text, not a number that merely begins it: "12abc" is
// no voucher number.
template <>
std::optional<Transaction_number> valid_value<Transaction_number>(const std::string& text) {
  const std::string number = trim_blanks(text);
  if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const Transaction_number value(number);
  if (value.is_valid()) return value;
  return std::nullopt;
}

// An amount is what the posting takes for one: beyond the largest amount it is no amount,
// so the cell is marked at once instead of being refused later.
template <>
std::optional<Money> valid_value<Money>(const std::string& text) {
  try {
    const Money amount = typed_amount(text);
    if (amount.is_valid()) return amount;
  } catch (const std::invalid_argument&) {
  }
  return std::nullopt;
}

template <class T>
std::string plain_text_of(const T& value) {
  return value.to_text();
}

template <>
std::string plain_text_of<Money>(const Money& value) {
  return value.to_signed_text();
}

}  // namespace

template <class T>
bool Interpreted_input_field<T>::check(const std::string& text) const {
  return valid_value<T>(text).has_value();
}

template <class T>
std::string Interpreted_input_field<T>::to_plain(const std::string& text) const {
  const std::optional<T> value = valid_value<T>(text);
  return value ? plain_text_of(*value) : text;
}

template class Interpreted_input_field<Simple_date>;
template class Interpreted_input_field<Money>;
template class Interpreted_input_field<Transaction_or_invoice_number>;
template class Interpreted_input_field<Invoice_number>;
template class Interpreted_input_field<Transaction_number>;
template class Interpreted_input_field<non_negative_double>;

Simple_date date_from_field(const Generic_input_field* field) {
  check_precondition(field != nullptr, "date_from_field", "field != nullptr");
  return Simple_date::try_parse(field->get_text());
}

}  // namespace valnor
