#pragma once
// The daybook's account field: an account of the chart by number or shortcut, or, with
// debtor accounting, an invoice of the book ("F" and its number).

#include "core/account_or_invoice_number.h"
#include "talvero_gui/selection/account_number_input_field.h"

#include <string>

namespace valnor {

class Book;

class Account_or_invoice_number_input_field : public Account_number_input_field {
public:
  // The book must outlive the field.
  Account_or_invoice_number_input_field(int x, int y, int w, int h, const Book* book, Callback* callback);

  // An account of the chart, or an invoice the book holds.
  bool check(const std::string& text) const override;
  // The account's number, or "F" and the existing invoice's number; any other text as it is.
  std::string to_plain(const std::string& text) const override;
  // "<number>, <name>" for an account, "F<number>" for any invoice number.
  std::string to_display(const std::string& text) const override;
  // With debtor accounting the choice offers invoices too; a choice replaces the text and runs
  // the callback, and the focus comes back either way.
  void select() override;

  // The field's text as a number, without shortcuts: an account of the chart or an invoice
  // of the book, else an unset account number.
  Account_or_invoice_number value() const;

private:
  Account_or_invoice_number interpret(const std::string& text) const;

  const Book* book_;
};

}  // namespace valnor
