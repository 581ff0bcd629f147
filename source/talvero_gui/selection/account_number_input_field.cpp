/*
 * Checks, normalises and displays account text by looking it up in a chart, and opens the account
 * selection window on demand. check, to_plain and to_display each look the text up with
 * find_account_by_text; to_plain gives the number, to_display the number and name, and both return
 * unknown text unchanged.
 */
#include "talvero_gui/selection/account_number_input_field.h"

#include "core/checks.h"
#include "talvero_engine/book/book_lookups.h"
#include "talvero_gui/selection/select_account.h"

namespace valnor {

Account_number_input_field::Account_number_input_field(int x, int y, int w, int h, const Chart_of_accounts* chart,
                                                       Callback* callback)
    : Selection_input_field(x, y, w, h, callback), chart_(chart) {
  // Every method dereferences chart_ without checking, so the null test is made once here.
  check_precondition(chart != nullptr, "Account_number_input_field", "chart != nullptr");
}

bool Account_number_input_field::check(const std::string& text) const {
  return chart_->find_account_by_text(text).is_valid();
}

std::string Account_number_input_field::to_plain(const std::string& text) const {
  const Account_description account = chart_->find_account_by_text(text);
  return account.is_valid() ? account.number().to_text() : text;
}

std::string Account_number_input_field::to_display(const std::string& text) const {
  const Account_description account = chart_->find_account_by_text(text);
  return account.is_valid() ? account_number_and_name(account) : text;
}

void Account_number_input_field::select() {
  Account_selection_options options;
  options.chart = chart_;
  options.style = style_;
  // The highlight comes from the current text; a text naming no account gives the number of the
  // not-valid description the lookup returns.
  options.highlight = chart_->find_account_by_text(get_text()).number();
  const Account_number chosen = select_account(title_, options);
  // An invalid number means nothing was chosen; the text and the callback are then left alone.
  if (chosen.is_valid()) {
    // The plain number is written, not the display form.
    set_text(chosen.to_text());
    do_callback();
  }
  take_focus();
}

Account_or_invoice_number Account_number_input_field::account_or_invoice_number() const {
  return Account_or_invoice_number(chart_->find_account_by_text(get_text()).number());
}

}  // namespace valnor
