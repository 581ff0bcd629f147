/*
 * Tracks the lowest and highest valid amounts added, so callers can size columns by the widest
 * debit, credit or signed text.
 */
#include "core/amount_extremes.h"

namespace valnor {

void Amount_extremes::add(const Money& amount) {
  // Invalid amounts are ignored, and the first valid amount sets both extremes.
  if (!amount.is_valid()) return;
  if (!lowest_.is_valid() || amount.amount() < lowest_.amount()) lowest_ = amount;
  if (!highest_.is_valid() || amount.amount() > highest_.amount()) highest_ = amount;
}

std::string Amount_extremes::widest_debit_text() const {
  return highest_.is_valid() && highest_.is_not_negative() ? highest_.to_text(false) : std::string();
}

std::string Amount_extremes::widest_credit_text() const {
  return lowest_.is_valid() && lowest_.is_negative() ? lowest_.to_text(false) : std::string();
}

std::string Amount_extremes::widest_signed_text() const {
  std::string lowest = lowest_.to_signed_text();
  std::string highest = highest_.to_signed_text();
  // When the two texts are of equal length, the highest amount's text is returned.
  return lowest.size() > highest.size() ? lowest : highest;
}

}  // namespace valnor
