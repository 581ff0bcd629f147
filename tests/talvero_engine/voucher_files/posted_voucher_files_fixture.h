#pragma once
// A book whose daybook was posted with voucher files: one for voucher 1 and two for voucher
// 2, each a PDF header and then a word of its own, listed in this order.

#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/voucher_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace valnor::testing {

inline const std::vector<std::string> posted_voucher_file_names = {
    "bilag 0001-1 kvittering.pdf", "bilag 0002-1 bilag.pdf", "bilag 0002-2 husleje.pdf"};

// The files are made in the folder; the book must allow postings of 2024.
inline void post_daybook_with_voucher_files(Book& book, const std::filesystem::path& sources) {
  const auto source = [&](const std::string& name, const std::string& word) {
    write_file(sources / name, pdf_bytes + word);
    return sources / name;
  };
  book.add_daybook_voucher(number("1"), source("kvittering.pdf", "kvittering"));
  book.add_daybook_voucher(number("2"), source("husleje.pdf", "husleje"));
  book.add_daybook_voucher(number("2"), source("bilag.pdf", "bilag"));
  bool committed = false;
  Daybook_voucher_set moved;
  book.commit_daybook_and_vouchers({{"1", "5/3 2024", "Salg", "5310", "", "1.000,00", "", "1100"},
                                    {"2", "6/3 2024", "Tab", "2340", "", "500,00", "", "5310"}},
                                   book.daybook_vouchers(), committed, moved);
  EXPECT_TRUE(committed);
}

}  // namespace valnor::testing
