#pragma once
// Fields whose text is a value of a type: a date, an amount, a voucher, invoice or
// transaction number, a quantity. A text is valid when it reads as a valid value; its plain
// form is the value's own text.

#include "core/bounded_int.h"
#include "core/invoice_number.h"
#include "core/money.h"
#include "core/non_negative_double.h"
#include "core/simple_date.h"
#include "core/transaction_or_invoice_number.h"
#include "ui_toolkit/fields/any_input_field.h"

namespace valnor {

// T is one of Simple_date, Money, Transaction_or_invoice_number, Invoice_number,
// Transaction_number (bounded_int<1,99999999,0>) and non_negative_double. A text that does
// not read is invalid and keeps its form; reading never throws out of the field.
template <class T>
class Interpreted_input_field : public Any_input_field {
public:
  using Any_input_field::Any_input_field;

  bool check(const std::string& text) const override;
  // The value's text when the text is valid, the text unchanged otherwise.
  std::string to_plain(const std::string& text) const override;
};

extern template class Interpreted_input_field<Simple_date>;
extern template class Interpreted_input_field<Money>;
extern template class Interpreted_input_field<Transaction_or_invoice_number>;
extern template class Interpreted_input_field<Invoice_number>;
extern template class Interpreted_input_field<Transaction_number>;
extern template class Interpreted_input_field<non_negative_double>;

// The field's date; the zero date when its text is not one.
Simple_date date_from_field(const Generic_input_field* field);

}  // namespace valnor
