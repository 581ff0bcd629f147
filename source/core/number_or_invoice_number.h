#pragma once
// A field of a daybook line that holds either a number of its own kind or an invoice number:
// the voucher field (a transaction number) and the account field (an account number).

#include "core/bounded_int.h"
#include "core/invoice_number.h"

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace valnor {

template <class Number>
class Number_or_invoice_number {
public:
  // A new field holds an unset number of its own kind.
  Number_or_invoice_number() = default;
  Number_or_invoice_number(Number number) noexcept : number_(number) {}
  Number_or_invoice_number(Invoice_number number) noexcept : kind_(invoice_kind), invoice_number_(number) {}
  // "F" or "f" and a digit make an invoice number, anything else a number of the field's own
  // kind (no lookup of account names or shortcuts). The text is not trimmed; a text that gives
  // no number in range leaves the chosen number unset.
  explicit Number_or_invoice_number(std::string_view text) noexcept {
    if (looks_like_invoice_number(text.data(), text.size())) {
      kind_ = invoice_kind;
      invoice_number_ = Invoice_number(text);
    } else {
      number_ = Number(text);
    }
  }

  bool is_invoice() const noexcept { return kind_ == invoice_kind; }
  bool is_valid() const noexcept { return is_invoice() ? invoice_number_.is_valid() : number_.is_valid(); }
  // The value of the number the kind selects, 0 when it is unset.
  std::int64_t number() const noexcept { return is_invoice() ? invoice_number_.value() : number_.value(); }
  Invoice_number invoice_number() const noexcept { return is_invoice() ? invoice_number_ : Invoice_number(); }

  // The account field's names for its own kind.
  bool is_account() const noexcept
    requires std::same_as<Number, Account_number>
  {
    return !is_invoice();
  }
  Account_number account_number() const noexcept
    requires std::same_as<Number, Account_number>
  {
    return own_number();
  }
  // The voucher field's names for its own kind.
  bool is_transaction() const noexcept
    requires std::same_as<Number, Transaction_number>
  {
    return !is_invoice();
  }
  Transaction_number transaction_number() const noexcept
    requires std::same_as<Number, Transaction_number>
  {
    return own_number();
  }

  // "17", "F17", or the empty text when the number is unset.
  std::string to_text() const { return is_invoice() ? invoice_number_.to_text() : number_.to_text(); }

  // Validity is not compared, as for the numbers themselves.
  friend bool operator==(const Number_or_invoice_number& a, const Number_or_invoice_number& b) noexcept {
    return a.kind_ == b.kind_ && a.number_ == b.number_ && a.invoice_number_ == b.invoice_number_;
  }
  // Every number of the field's own kind sorts before every invoice number.
  friend bool operator<(const Number_or_invoice_number& a, const Number_or_invoice_number& b) noexcept {
    if (a.kind_ != b.kind_) return !a.is_invoice();
    return a.number() < b.number();
  }
  // Neither equal nor less, by the two operators above.
  friend bool operator>(const Number_or_invoice_number& a, const Number_or_invoice_number& b) noexcept {
    return !(a == b) && !(a < b);
  }
  // The posting check asks whether an account field names the invoice under test.
  friend bool operator==(const Number_or_invoice_number& a, const Invoice_number& b) noexcept {
    return a.is_invoice() && a.invoice_number_ == b;
  }

private:
  static constexpr std::uint8_t invoice_kind = 0;
  static constexpr std::uint8_t own_kind = 1;

  Number own_number() const noexcept { return is_invoice() ? Number() : number_; }

  std::uint8_t kind_ = own_kind;
  Number number_;
  Invoice_number invoice_number_;
};

template <class Number>
std::ostream& operator<<(std::ostream& stream, const Number_or_invoice_number<Number>& number) {
  return stream << number.to_text();
}

template <class Number>
std::string to_string(const Number_or_invoice_number<Number>& number) {
  return number.to_text();
}

}  // namespace valnor
