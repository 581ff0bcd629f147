#pragma once
// The Luhn (modulus 10) check digit and the payment reference that invoices print for the payer.

#include <cstdint>
#include <string>

namespace valnor {

// The check digit that makes the payload followed by it pass the Luhn test. The payload must
// not be negative.
int Luhn(std::int64_t payload);

// The payload's digits followed by its check digit, padded with '0' on the left to 15
// characters; a longer reference is written whole.
std::string make_payment_reference(std::int64_t payload);

}  // namespace valnor
