#pragma once
// The field of an account: a number or a name or shortcut of the chart, shown in tables as
// "<number>, <name>", with F2 and its button opening the account selection window.

#include "core/account_or_invoice_number.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_gui/selection/account_selection_table_base.h"
#include "ui_toolkit/fields/selection_input_field.h"

#include <string>

namespace valnor {

class Account_number_input_field : public Selection_input_field {
public:
  // The chart is the book's, not owned; it must outlive the field.
  Account_number_input_field(int x, int y, int w, int h, const Chart_of_accounts* chart, Callback* callback);

  // A text is valid when it names an account: a shortcut or name first, then a number.
  bool check(const std::string& text) const override;
  // The account's number, or the text as it is when it names none.
  std::string to_plain(const std::string& text) const override;
  // "<number>, <name>", or the text as it is when it names no account.
  std::string to_display(const std::string& text) const override;
  // Opens the selection window at the field's account; a choice replaces the text and runs
  // the callback. The focus comes back to the field either way.
  void select() override;

  // The field's account as the account field of a daybook line; unset when it names none.
  Account_or_invoice_number account_or_invoice_number() const;

  // "Vælg konto" and postable accounts only, unless set otherwise.
  void set_selection_title(const std::string& title) { title_ = title; }
  void set_selection_style(Account_selection_style style) { style_ = style; }

private:
  const Chart_of_accounts* chart_;
  std::string title_ = "Vælg konto";
  Account_selection_style style_ = Account_selection_style::select_postable_account;
};

}  // namespace valnor
