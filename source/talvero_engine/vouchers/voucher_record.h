#pragma once
// One posted voucher file as the journal's voucher list keeps it.

#include "core/transaction_or_invoice_number.h"

#include <ostream>
#include <string>

namespace valnor {

struct Voucher_record {
  // Always set for a listed file.
  Transaction_or_invoice_number transaction_number;
  // The decorated name in the voucher folder, "bilag 0012-1 faktura.pdf" (UTF-8).
  std::string filename;
  // The file's fingerprint, or empty until it is next computed.
  std::string check;
};

// By number, then by file name in Danish order; two names that the collation holds equal are
// ordered by their bytes, so that distinct files are never taken for one entry. The
// fingerprint takes no part.
bool operator<(const Voucher_record& a, const Voucher_record& b);

std::ostream& operator<<(std::ostream& stream, const Voucher_record& record);

}  // namespace valnor
