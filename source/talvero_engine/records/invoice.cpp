/*
 * Names an invoice's kind from the sign of its total alone and writes the invoice as one line of
 * text for messages and logs.
 */
#include "talvero_engine/records/invoice.h"

#include <ostream>

namespace valnor {

std::string_view Invoice::kind_text() const { return total.is_negative() ? "Kreditnota" : "Faktura"; }

std::ostream& operator<<(std::ostream& stream, const Invoice& invoice) {
  return stream << invoice.kind_text() << ' ' << invoice.number.to_text() << ", kunde " << invoice.customer_uuid << ", "
                << invoice.invoice_date << ", forfald " << invoice.due_date << ", " << invoice.total;
}

}  // namespace valnor
