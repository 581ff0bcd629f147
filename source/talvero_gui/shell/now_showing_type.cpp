/*
 * Looks up a view kind's log text by its numeric value in a table ordered like the enum; any value
 * outside 0 to 14 gives "undefined".
 */
#include "talvero_gui/shell/now_showing_type.h"

#include <array>

namespace valnor {

std::string_view now_showing_text(Now_showing_type kind) {
  static constexpr std::array<std::string_view, 15> texts{
      "undefined", "select",     "metadata",            "daybook",  "layout",
      "journal",   "account",    "vat codes",           "balance",  "transaction numbers",
      "vouchers",  "customers",  "customer account sheet", "products", "invoices"};
  const auto index = static_cast<std::size_t>(kind);
  return index < texts.size() ? texts[index] : texts[0];
}

}  // namespace valnor
