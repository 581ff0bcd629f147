/*
 * Stores every used transaction and invoice number as one ascending vector of 64-bit codes, where
 * an invoice number is raised by 2^40 so that all invoices sort after all transactions. contains
 * and insert search that vector by binary search. While a file is read, append fills two rising
 * runs plus a list of codes that came out of order, and finish_appending folds them back into the
 * one sorted vector.
 */
#include "talvero_engine/book/used_numbers.h"

#include <algorithm>
#include <iterator>

namespace valnor {

namespace {

// Invoice numbers above every transaction number.
constexpr std::int64_t invoice_code_base = std::int64_t{1} << 40;

std::int64_t code_of(const Transaction_or_invoice_number& number) {
  return number.is_invoice() ? invoice_code_base + number.number() : number.number();
}

Transaction_or_invoice_number number_of(std::int64_t code) {
  // A code above the base decodes as an invoice: 2^40 + 7 gives invoice number 7.
  if (code > invoice_code_base) return Invoice_number(code - invoice_code_base);
  return Transaction_number(code);
}

}  // namespace

bool Used_numbers::contains(const Transaction_or_invoice_number& number) const {
  return number.is_valid() && std::binary_search(codes_.begin(), codes_.end(), code_of(number));
}

std::set<Transaction_or_invoice_number> Used_numbers::as_set() const {
  std::set<Transaction_or_invoice_number> numbers;
  for (const std::int64_t code : codes_) numbers.insert(numbers.end(), number_of(code));
  return numbers;
}

void Used_numbers::insert(const Transaction_or_invoice_number& number) {
  const std::int64_t code = code_of(number);
  // Inserting at the lower bound keeps the vector sorted, and an equal code found there makes a
  // repeated number a no-op.
  if (const auto place = std::lower_bound(codes_.begin(), codes_.end(), code); place == codes_.end() || *place != code)
    codes_.insert(place, code);
}

void Used_numbers::append(const Transaction_or_invoice_number& number) {
  const std::int64_t code = code_of(number);
  // Invoices get their own run so that both kinds can each stay rising while they interleave in
  // the file.
  std::vector<std::int64_t>& run = number.is_invoice() ? invoice_codes_ : codes_;
  if (run.empty() || run.back() < code) run.push_back(code);
  else if (run.back() != code) codes_out_of_order_.push_back(code);
}

void Used_numbers::finish_appending() {
  // Since every invoice code exceeds every transaction code, putting the invoice run last keeps
  // codes_ sorted.
  codes_.insert(codes_.end(), invoice_codes_.begin(), invoice_codes_.end());
  invoice_codes_ = {};
  if (codes_out_of_order_.empty()) return;
  std::sort(codes_out_of_order_.begin(), codes_out_of_order_.end());
  codes_out_of_order_.erase(std::unique(codes_out_of_order_.begin(), codes_out_of_order_.end()),
                            codes_out_of_order_.end());
  std::vector<std::int64_t> merged;
  merged.reserve(codes_.size() + codes_out_of_order_.size());
  std::set_union(codes_.begin(), codes_.end(), codes_out_of_order_.begin(), codes_out_of_order_.end(),
                 std::back_inserter(merged));
  codes_ = std::move(merged);
  codes_out_of_order_ = {};
}

}  // namespace valnor
