/*
 * Builds the sample chart text by joining the shared header, fixed account rows, and the caller's
 * income and expense rows, each block placed right after the row it belongs behind.
 */
#include "self_check/sample_chart.h"

namespace valnor {

std::string sample_chart_text(std::string_view income_rows, std::string_view expense_rows) {
  std::string text = sample_chart_header +
                     "5\ttekst;,æø\tt\t\t\t\t\n"
                     "1000\tsalg1\ti\to\tS\t\t\n";
  // Inserted unchanged, so each given row must end in its own line feed.
  text += income_rows;
  text += "1996\tsum omsæt\tsi\t\t\t10\t\n"
          "7400\tsmå\tu\ts\tK\t\t\n"
          "7995\tsum kontor\tsu\t\t\t5700\t\n";
  text += expense_rows;
  text += "56000\tdebitorer\ta\t\t\t\tx\n"
          "58000\tbank\ta\tb\t\t\tx\n"
          "58995\tsum3\tsa\t\t\t54999\t\n"
          "86000\tsalgsmoms\tp\t\t\t\t\n"
          "86200\tkøbsmoms\tp\t\t\t\t\n"
          "86900\tmomsafregning\tp\t\t\t\t\n"
          "99999\tbalancekontrol\tsk\t\t\t1\tx\n";
  return text;
}

}  // namespace valnor
