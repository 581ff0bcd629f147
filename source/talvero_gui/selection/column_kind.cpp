/*
 * Maps each column kind to a width in characters, and turns that into pixels with the style's
 * digit width.
 */
#include "talvero_gui/selection/column_kind.h"

#include "core/checks.h"
#include "core/money.h"
#include "ui_toolkit/style/ui_style.h"

#include <cstdlib>
#include <string_view>

namespace valnor {

int column_chars(Column_kind kind) {
  switch (kind) {
    case Column_kind::date: return 10;
    case Column_kind::account_entry: return -16;
    case Column_kind::account_entry_display: return 9;
    case Column_kind::account_number: return 9;
    // Amounts take the length of the longest amount text, so the column follows the money format.
    case Column_kind::amount: return longest_amount_chars();
    case Column_kind::vat_code: return 5;
    case Column_kind::transaction_number: return 8;
    case Column_kind::text: return -25;
    case Column_kind::account_type: return -16;
  }
  report_internal_error("column_chars", std::string_view("ukendt kolonnetype"));
}

// The sign only marks auto-fit; the pixel width uses the magnitude, so text at -25 gives 25 digit
// widths.
int column_width(Column_kind kind) { return digit_width(ui_style(), std::abs(column_chars(kind))); }

}  // namespace valnor
