#pragma once
// The authority's standard chart as the account dialogue offers it: only a row without a mark
// (no heading, no sum) can be chosen.

#include "core/bounded_int.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_gui/selection/erst_account_selection_table_base.h"

#include <string>

namespace valnor {

struct Erst_account_selection_options {
  // The program's standard chart; must outlive the table.
  const Erst_chart* chart = nullptr;
  // The cursor starts on the first row from it on.
  Erst_account_number start;
};

class ERST_account_selection_table : public ERST_account_selection_table_base {
public:
  using Options = Erst_account_selection_options;

  ERST_account_selection_table(int x, int y, int w, int h, const Options& options);

  // The cursor row's number; unset on a marked row.
  Erst_account_number get_result() const { return result_; }
  bool result_valid() override;
  void cursor_moved(int row, int column) override;

private:
  Erst_account_number result_;
};

// Runs the selection window over the standard chart (which must outlive it) with the cursor on
// the current number, or the first row after it. Returns the chosen number; unset when
// cancelled.
Erst_account_number select_erst_account(const Erst_chart& chart, Erst_account_number current,
                                        const std::string& title);

}  // namespace valnor
