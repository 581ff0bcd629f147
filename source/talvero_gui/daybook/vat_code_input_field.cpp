#include "talvero_gui/daybook/vat_code_input_field.h"

#include "core/checks.h"
#include "talvero_engine/records/vat_codes.h"

namespace valnor {

Vat_code_input_field::Vat_code_input_field(int x, int y, int w, int h, const Vat_codes* codes, Callback* callback)
    : Any_input_field(x, y, w, h, callback), codes_(codes) {
  check_precondition(codes != nullptr, "Vat_code_input_field", "codes != nullptr");
}

// Blanks around a code and its letter case do not matter; an empty field is no code.
bool Vat_code_input_field::check(const std::string& text) const {
  const std::string code = normalize_vat_code(text);
  return !code.empty() && codes_->is_defined(code);
}

std::string Vat_code_input_field::to_plain(const std::string& text) const { return normalize_vat_code(text); }

}  // namespace valnor
