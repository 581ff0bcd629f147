/*
 * Orders voucher records by number, then by Danish collation of the file name, and prints them for
 * logs.
 */
#include "talvero_engine/vouchers/voucher_record.h"

#include "core/danish_text.h"

namespace valnor {

bool operator<(const Voucher_record& a, const Voucher_record& b) {
  if (a.transaction_number < b.transaction_number) return true;
  if (b.transaction_number < a.transaction_number) return false;
  if (danish_less(a.filename, b.filename)) return true;
  if (danish_less(b.filename, a.filename)) return false;
  // Byte order breaks ties between names that danish_less finds equal, so distinct names never
  // count as one in a sorted set.
  return a.filename < b.filename;
}

std::ostream& operator<<(std::ostream& stream, const Voucher_record& record) {
  return stream << "(vr " << record.transaction_number << ", \"" << record.filename << "\", \"" << record.check
                << "\")";
}

}  // namespace valnor
