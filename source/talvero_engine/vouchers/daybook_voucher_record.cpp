/*
 * Gives voucher records a strict order, by number, then original name, then sequence, plus a log
 * form.
 */
#include "talvero_engine/vouchers/daybook_voucher_record.h"

namespace valnor {

bool operator<(const Daybook_voucher_record& a, const Daybook_voucher_record& b) {
  if (a.transaction_number < b.transaction_number) return true;
  if (b.transaction_number < a.transaction_number) return false;
  // Comparing native() strings orders names by their raw bytes rather than by path components.
  if (a.original_filename.native() != b.original_filename.native())
    return a.original_filename.native() < b.original_filename.native();
  return a.sequence < b.sequence;
}

std::ostream& operator<<(std::ostream& stream, const Daybook_voucher_record& record) {
  return stream << "(dvr " << record.transaction_number << ", " << record.sequence << ", \""
                << record.original_filename.string() << "\", \"" << record.stored_filename << "\")";
}

}  // namespace valnor
