#pragma once
// One voucher file attached to a daybook number, as the daybook's voucher list keeps it.

#include "core/transaction_or_invoice_number.h"

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

namespace valnor {

struct Daybook_voucher_record {
  // May be unset: a file can be attached before the user gives it a number.
  Transaction_or_invoice_number transaction_number;
  // Running number among the files of one number, from 1.
  int sequence = 0;
  // The cleaned original name with the extension of the file's detected type; one file-name
  // component, never a path.
  std::filesystem::path original_filename;
  // The name in the voucher folder: a random UUID text, "." and the type's extension.
  std::string stored_filename;
};

// By number, then original name (bytes, case-sensitive), then sequence. The stored name takes
// no part: two records equal in these three are the same entry.
bool operator<(const Daybook_voucher_record& a, const Daybook_voucher_record& b);

// The list order, which also compares records with a bare number, so that the entries of one
// number are found as a range instead of by a scan.
struct Daybook_voucher_order {
  using is_transparent = void;
  bool operator()(const Daybook_voucher_record& a, const Daybook_voucher_record& b) const { return a < b; }
  bool operator()(const Daybook_voucher_record& a, const Transaction_or_invoice_number& b) const {
    return a.transaction_number < b;
  }
  bool operator()(const Transaction_or_invoice_number& a, const Daybook_voucher_record& b) const {
    return a < b.transaction_number;
  }
};

using Daybook_voucher_set = std::set<Daybook_voucher_record, Daybook_voucher_order>;

// "(dvr 12, 1, \"faktura.pdf\", \"<uuid>.pdf\")", for the log.
std::ostream& operator<<(std::ostream& stream, const Daybook_voucher_record& record);

}  // namespace valnor
