#pragma once
// The voucher field of a daybook line: a transaction number or an invoice number.

#include "core/bounded_int.h"
#include "core/invoice_number.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace valnor {

class Transaction_or_invoice_number {
public:
  // A new field holds an unset transaction number.
  Transaction_or_invoice_number() = default;
  Transaction_or_invoice_number(Transaction_number number) noexcept : transaction_number_(number) {}
  Transaction_or_invoice_number(Invoice_number number) noexcept : kind_(invoice_kind), invoice_number_(number) {}
  // "F" or "f" and a digit make an invoice number, anything else a transaction number. The text
  // is not trimmed; a text that gives no number in range leaves the chosen number unset.
  explicit Transaction_or_invoice_number(std::string_view text) noexcept;

  bool is_invoice() const noexcept { return kind_ == invoice_kind; }
  bool is_transaction() const noexcept { return kind_ == transaction_kind; }
  bool is_valid() const noexcept { return is_invoice() ? invoice_number_.is_valid() : transaction_number_.is_valid(); }
  // The value of the number the kind selects, 0 when it is unset.
  std::int64_t number() const noexcept { return is_invoice() ? invoice_number_.value() : transaction_number_.value(); }

  Transaction_number transaction_number() const noexcept { return is_invoice() ? Transaction_number() : transaction_number_; }
  Invoice_number invoice_number() const noexcept { return is_invoice() ? invoice_number_ : Invoice_number(); }

  // "17", "F17", or the empty text when the number is unset.
  std::string to_text() const { return is_invoice() ? invoice_number_.to_text() : transaction_number_.to_text(); }

  // Validity is not compared, as for the numbers themselves.
  friend bool operator==(const Transaction_or_invoice_number& a, const Transaction_or_invoice_number& b) noexcept {
    return a.kind_ == b.kind_ && a.transaction_number_ == b.transaction_number_ && a.invoice_number_ == b.invoice_number_;
  }
  // Every transaction number sorts before every invoice number.
  friend bool operator<(const Transaction_or_invoice_number& a, const Transaction_or_invoice_number& b) noexcept {
    if (a.kind_ != b.kind_)
      return a.is_transaction();
    return a.number() < b.number();
  }
  // Neither equal nor less, by the two operators above.
  friend bool operator>(const Transaction_or_invoice_number& a, const Transaction_or_invoice_number& b) noexcept {
    return !(a == b) && !(a < b);
  }

private:
  static constexpr std::uint8_t invoice_kind = 0;
  static constexpr std::uint8_t transaction_kind = 1;

  std::uint8_t kind_ = transaction_kind;
  Transaction_number transaction_number_;
  Invoice_number invoice_number_;
};

std::ostream& operator<<(std::ostream& stream, const Transaction_or_invoice_number& number);
std::string to_string(const Transaction_or_invoice_number& number);

}  // namespace valnor
