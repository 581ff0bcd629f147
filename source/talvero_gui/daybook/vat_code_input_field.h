#pragma once
// The daybook's VAT code field: a code of the book, or "-" for no VAT, stored trimmed and in
// upper case.

#include "ui_toolkit/fields/any_input_field.h"

#include <string>

namespace valnor {

class Vat_codes;

class Vat_code_input_field : public Any_input_field {
public:
  // The codes must outlive the field.
  Vat_code_input_field(int x, int y, int w, int h, const Vat_codes* codes, Callback* callback);

  bool check(const std::string& text) const override;
  std::string to_plain(const std::string& text) const override;

private:
  const Vat_codes* codes_;
};

}  // namespace valnor
