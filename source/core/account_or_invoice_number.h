#pragma once
// The account field of a daybook line: an account number or an invoice number.

#include "core/bounded_int.h"
#include "core/invoice_number.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace valnor {

class Account_or_invoice_number {
public:
  // A new field holds an unset account number.
  Account_or_invoice_number() = default;
  Account_or_invoice_number(Account_number number) noexcept : account_number_(number) {}
  Account_or_invoice_number(Invoice_number number) noexcept : kind_(invoice_kind), invoice_number_(number) {}
  // "F" or "f" and a digit make an invoice number, anything else an account number (no lookup
  // of names or shortcuts). The text is not trimmed; a text that gives no number in range
  // leaves the chosen number unset.
  explicit Account_or_invoice_number(std::string_view text) noexcept;

  bool is_invoice() const noexcept { return kind_ == invoice_kind; }
  bool is_account() const noexcept { return kind_ == account_kind; }
  bool is_valid() const noexcept { return is_invoice() ? invoice_number_.is_valid() : account_number_.is_valid(); }
  // The value of the number the kind selects, 0 when it is unset.
  std::int64_t number() const noexcept { return is_invoice() ? invoice_number_.value() : account_number_.value(); }

  Account_number account_number() const noexcept { return is_invoice() ? Account_number() : account_number_; }
  Invoice_number invoice_number() const noexcept { return is_invoice() ? invoice_number_ : Invoice_number(); }

  // "17", "F17", or the empty text when the number is unset.
  std::string to_text() const { return is_invoice() ? invoice_number_.to_text() : account_number_.to_text(); }

  // Validity is not compared, as for the numbers themselves.
  friend bool operator==(const Account_or_invoice_number& a, const Account_or_invoice_number& b) noexcept {
    return a.kind_ == b.kind_ && a.account_number_ == b.account_number_ && a.invoice_number_ == b.invoice_number_;
  }
  // Every account number sorts before every invoice number.
  friend bool operator<(const Account_or_invoice_number& a, const Account_or_invoice_number& b) noexcept {
    if (a.kind_ != b.kind_)
      return a.is_account();
    return a.number() < b.number();
  }
  // The posting check asks whether an account field names the invoice under test.
  friend bool operator==(const Account_or_invoice_number& a, const Invoice_number& b) noexcept {
    return a.is_invoice() && a.invoice_number_ == b;
  }

private:
  static constexpr std::uint8_t invoice_kind = 0;
  static constexpr std::uint8_t account_kind = 1;

  std::uint8_t kind_ = account_kind;
  Account_number account_number_;
  Invoice_number invoice_number_;
};

std::ostream& operator<<(std::ostream& stream, const Account_or_invoice_number& number);
std::string to_string(const Account_or_invoice_number& number);

// For the account column of the posted journal, where a text that gives no number is a damaged
// file: throws std::runtime_error "\"<text>\" er ikke et gyldigt konto- eller fakturanummer".
Account_or_invoice_number parse_account_or_invoice_number(std::string_view text);

}  // namespace valnor
