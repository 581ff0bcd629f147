/*
 * Runs a selection input field for numbers of the authority's standard chart. check accepts only
 * numbers found in the chart without a mark. to_display shows any number in the chart as its chart
 * text. select opens the chooser and fires the field's callback only when an account is picked.
 */
#include "talvero_gui/ledger/erst_account_number_input_field.h"

#include "talvero_engine/ledger/account_entry.h"
#include "talvero_gui/ledger/erst_account_selection_table.h"

#include <utility>

namespace valnor {

Erst_account_number_input_field::Erst_account_number_input_field(int x, int y, int w, int h, const Erst_chart& chart,
                                                                 std::string title, Callback* callback)
    : Selection_input_field(x, y, w, h, callback), chart_(chart), title_(std::move(title)) {}

bool Erst_account_number_input_field::check(const std::string& text) const {
  const Erst_account_number number = erst_field_number(text);
  // An account with a mark is in the chart but still refused.
  return number.is_valid() && chart_.contains(number) && chart_.at(number).mark.empty();
}

std::string Erst_account_number_input_field::to_plain(const std::string& text) const {
  // Only accepted text is normalised; anything else stays as typed, so the user sees what failed.
  return check(text) ? erst_field_number(text).to_text() : text;
}

std::string Erst_account_number_input_field::to_display(const std::string& text) const {
  const Erst_account_number number = erst_field_number(text);
  // Display does not check the mark, so a marked account still shows its text.
  return number.is_valid() && chart_.contains(number) ? erst_account_text(chart_.at(number)) : text;
}

void Erst_account_number_input_field::select() {
  const Erst_account_number chosen = select_erst_account(chart_, erst_field_number(get_text()), title_);
  // A cancelled choice returns an invalid number and leaves the text and callback alone; the focus
  // comes back in both cases.
  if (chosen.is_valid()) {
    set_text(chosen.to_text());
    do_callback();
  }
  take_focus();
}

}  // namespace valnor
