#pragma once
// What the customer dialogue decides: whether the texts typed for a new or changed customer
// may be saved, and otherwise the first reason why not and the field it concerns.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "core/money.h"
#include "talvero_engine/records/customer.h"
#include "talvero_engine/records/customer_register.h"

namespace valnor {

// The eleven fields of the dialogue, in its order.
enum class Customer_field { genvej, navn, email, telefon, adresse1, adresse2, adresse3, adresse4, cvr, note1, note2 };
inline constexpr std::size_t customer_field_count = 11;

// The label in front of each field, in field order.
inline constexpr std::array<std::string_view, customer_field_count> customer_field_labels = {
    "Genvej", "Navn", "Email", "Telefon", "Adresse 1", "Adresse 2", "Adresse 3", "Adresse 4", "cvr", "note1", "note2"};

// The stored text that a field shows.
const std::string& customer_text(const Customer& customer, Customer_field field);

// The texts of the fields, in field order.
using Customer_form = std::array<std::string, customer_field_count>;

// The texts the fields start with: the customer's own.
Customer_form customer_form(const Customer& customer);

struct Customer_form_problem {
  // The field to put right.
  Customer_field field;
  // Shown in the information box titled "Talvero"; the dialogue stays open.
  std::string message;

  friend bool operator==(const Customer_form_problem&, const Customer_form_problem&) = default;
};

// "Gem" gives either the customer to store or a problem, never both: a refused save leaves
// nothing that a caller could store, whichever way the dialogue is then closed.
using Customer_form_outcome = std::variant<Customer_form_problem, Customer>;

// The checks of "Gem", the first that fails deciding:
//   1. an empty shortcut ("Feltet 'Genvej' må ikke være tomt"), then an empty name;
//   2. a name that differs from the original's, byte for byte, and that the register knows
//      as a name or shortcut: "Kunde med navn eller genvej '<name>' findes allerede";
//   3. the same for the shortcut.
// The emptiness tests look at the length only: blanks pass, and the book refuses them when
// the customer is stored. Because the comparison with the original is exact while the
// register ignores letter case and blanks, changing only the letter case of the customer's
// own name or shortcut is refused too.
// The accepted customer is the original (an empty customer for a new one) with the eleven
// texts exactly as typed; a new customer gets a new random uuid, and mere3 and mere4 are kept.
Customer_form_outcome check_customer_form(const Customer_register& customers, const Customer& original,
                                          const Customer_form& typed);

// "Samlet fakturasaldo: -1.234,56 kr", under the fields of a customer that is only shown.
std::string customer_balance_label(const Money& balance);

}  // namespace valnor
