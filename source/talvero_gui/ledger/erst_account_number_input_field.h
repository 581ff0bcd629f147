#pragma once
// The field of an account's number in the authority's standard chart (ERST), shown as
// "<number>, <text>", with F2 and its button opening the selection window over that chart.

#include "talvero_engine/records/erst_chart.h"
#include "ui_toolkit/fields/selection_input_field.h"

#include <string>

namespace valnor {

class Erst_account_number_input_field : public Selection_input_field {
public:
  // The chart is the program's one standard chart; it must outlive the field. The title is
  // the selection window's.
  Erst_account_number_input_field(int x, int y, int w, int h, const Erst_chart& chart, std::string title,
                                  Callback* callback);

  // Valid when the text's leading number is a row of the chart without a mark.
  bool check(const std::string& text) const override;
  // The number alone when the text is valid, else the text as it is.
  std::string to_plain(const std::string& text) const override;
  // "<number>, <text>" (with the mark between for a marked row) when the chart has the row,
  // else the text as it is.
  std::string to_display(const std::string& text) const override;
  // Opens the selection window at the field's number; a choice replaces the text and runs the
  // callback. The focus comes back to the field either way.
  void select() override;

private:
  const Erst_chart& chart_;
  std::string title_;
};

}  // namespace valnor
