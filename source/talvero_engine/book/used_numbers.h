#pragma once
// The voucher numbers that a journal's entries carry.

#include "core/transaction_or_invoice_number.h"

#include <cstdint>
#include <set>
#include <vector>

namespace valnor {

// Kept as integers in one ascending array, transaction numbers before invoice numbers: a large
// journal has tens of thousands, which as a set of nodes would cost more to build than all its
// entries cost to read.
class Used_numbers {
public:
  // An unset number is never found.
  bool contains(const Transaction_or_invoice_number& number) const;
  std::set<Transaction_or_invoice_number> as_set() const;

  // Adds a valid number in its place.
  void insert(const Transaction_or_invoice_number& number);

  // Adds a valid number while a file is read. Transaction numbers and invoice numbers each
  // mostly come in rising order there, so they are appended, and the few that do not are
  // merged in by finish_appending, which must come before any other use.
  void append(const Transaction_or_invoice_number& number);
  void finish_appending();

private:
  std::vector<std::int64_t> codes_;
  // While a file is read: the invoice numbers, and the numbers that came out of order.
  std::vector<std::int64_t> invoice_codes_;
  std::vector<std::int64_t> codes_out_of_order_;
};

}  // namespace valnor
