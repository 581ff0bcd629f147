#pragma once
// One invoice or credit note that a book has issued or recorded.

#include <iosfwd>
#include <string>
#include <string_view>

#include "core/invoice_number.h"
#include "core/money.h"
#include "core/simple_date.h"

namespace valnor {

struct Invoice {
  // Identifies the customer in the customer register.
  std::string customer_uuid;
  Invoice_number number;
  Simple_date invoice_date;
  Simple_date due_date;
  // A negative total makes the invoice a credit note.
  Money total;

  // "Kreditnota" for a negative total, otherwise "Faktura" (a zero total included).
  std::string_view kind_text() const;

  friend bool operator==(const Invoice&, const Invoice&) = default;
};

// "Faktura F12, kunde <uuid>, 2024-01-05, forfald 2024-02-04, 1.250,00", for messages and logs.
std::ostream& operator<<(std::ostream& stream, const Invoice& invoice);

}  // namespace valnor
