/*
 * Checks two things about a std::set of Voucher_record. The set is ordered by transaction or
 * invoice number first and by file name under Danish collation second. Two names that differ in
 * bytes stay separate entries even when they collate alike.
 */
#include "talvero_engine/vouchers/voucher_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace valnor {
namespace {

Transaction_or_invoice_number number(const char* text) {
  return Transaction_or_invoice_number(std::string_view(text));
}

TEST(voucher_record_test, orders_by_number_then_danish_file_name) {
  const std::set<Voucher_record> list{
      {number("F1"), "bilag 00F1-1 a.pdf", ""},
      {number("12"), "bilag 0012-1 Åge.pdf", ""},
      {number("12"), "bilag 0012-1 Zebra.pdf", ""},
      {number("12"), "bilag 0012-1 Ørsted.pdf", ""},
      {number("3"), "bilag 0003-1 z.pdf", ""},
  };
  std::vector<std::string> order;
  for (const Voucher_record& record : list) order.push_back(record.filename);
  // Number order puts 3 before 12 before F1. Within 12, the Danish alphabet puts Z before Ø before
  // Å, so Åge sorts last.
  EXPECT_EQ(order, (std::vector<std::string>{"bilag 0003-1 z.pdf", "bilag 0012-1 Zebra.pdf", "bilag 0012-1 Ørsted.pdf",
                                             "bilag 0012-1 Åge.pdf", "bilag 00F1-1 a.pdf"}));
}

TEST(voucher_record_test, distinct_names_are_never_one_entry) {
  // The same letter composed and decomposed collates alike but names two files.
  const std::set<Voucher_record> list{
      {number("12"), "bilag 0012-1 \xC3\xA9.pdf", "x"},
      {number("12"), "bilag 0012-1 e\xCC\x81.pdf", "y"},
      {number("12"), "bilag 0012-1 \xC3\xA9.pdf", "z"},  // the fingerprint takes no part
  };
  // The two é spellings make two entries. The third record matches the first in number and name,
  // so it merges with it.
  EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace valnor
