#pragma once
// The authority's standard chart as a list to pick from. Rows with a mark (headings and sums)
// stand apart; the views' table decides which rows may be chosen.

#include "core/bounded_int.h"
#include "talvero_engine/records/erst_chart.h"
#include "ui_toolkit/selection/selection_table_base.h"

namespace valnor {

class ERST_account_selection_table_base : public Selection_table_base {
public:
  // The chart is the program's one standard chart; it must outlive the table. The cursor
  // starts on the first row from the highlight on.
  ERST_account_selection_table_base(int x, int y, int w, int h, const Erst_chart& chart, Erst_account_number highlight);

  void populate(Erst_account_number highlight);
  void draw_non_edit_cell(int row, int column, int x, int y, int w, int h) override;

protected:
  const Erst_chart& chart() const { return *chart_; }

private:
  const Erst_chart* chart_;
};

}  // namespace valnor
