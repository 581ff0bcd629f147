#pragma once
// The chart of accounts that the chart, daybook and book checks work on, as a chart file's text.

#include <string>
#include <string_view>

namespace valnor {

// Every chart text of the checks starts with this header, which is line 1 of the error
// messages. Fields are separated by TAB, which the reader finds from the header.
inline const std::string sample_chart_header = "konto\tnavn\ttype\tgenvej\tmoms\tsumfra\tvis\n";

// Every kind of account, a name that holds both file separators and Danish letters,
// show-balance marks on kinds that may and may not keep them, and the three VAT accounts.
// The book checks add accounts of their own: the income rows follow account 1000 and the
// expense rows the office sum 7995, each row ending in a line feed.
std::string sample_chart_text(std::string_view income_rows = {}, std::string_view expense_rows = {});

}  // namespace valnor
