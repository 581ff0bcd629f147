/*
 * Maps the customer dialogue's eleven fields onto a customer's stored texts through one table of
 * member pointers, which customer_text, customer_form and check_customer_form all index by the
 * field's enum value. check_customer_form runs the emptiness and uniqueness checks in a fixed
 * order and, only when all of them pass, copies the typed texts onto the original.
 */
#include "talvero_engine/debtors/customer_form.h"

#include "core/message_builder.h"

namespace valnor {

namespace {

// The stored text behind each field, in field order.
constexpr std::string Customer::*fields[customer_field_count] = {
    &Customer::genvej,   &Customer::navn,     &Customer::email,    &Customer::telefon,
    &Customer::adresse1, &Customer::adresse2, &Customer::adresse3, &Customer::adresse4,
    &Customer::cvr,      &Customer::note1,    &Customer::note2};

// Indexes by the enum's underlying value, which is the field's position both in the dialogue and
// in Customer_form.
const std::string& text_of(const Customer_form& form, Customer_field field) {
  return form[static_cast<std::size_t>(field)];
}

Customer_form_problem taken(Customer_field field, const std::string& text) {
  return {field, Message_builder() << "Kunde med navn eller genvej '" << text << "' findes allerede"};
}

}  // namespace

const std::string& customer_text(const Customer& customer, Customer_field field) {
  return customer.*fields[static_cast<std::size_t>(field)];
}

Customer_form customer_form(const Customer& customer) {
  Customer_form form;
  for (std::size_t i = 0; i < customer_field_count; ++i) form[i] = customer.*fields[i];
  return form;
}

Customer_form_outcome check_customer_form(const Customer_register& customers, const Customer& original,
                                          const Customer_form& typed) {
  const std::string& genvej = text_of(typed, Customer_field::genvej);
  const std::string& navn = text_of(typed, Customer_field::navn);
  if (genvej.empty()) return Customer_form_problem{Customer_field::genvej, "Feltet 'Genvej' må ikke være tomt"};
  if (navn.empty()) return Customer_form_problem{Customer_field::navn, "Feltet 'Navn' må ikke være tomt"};
  // An unchanged text needs no lookup: it is the customer's own.
  if (navn != original.navn && customers.name_or_shortcut_exists(navn)) return taken(Customer_field::navn, navn);
  if (genvej != original.genvej && customers.name_or_shortcut_exists(genvej))
    return taken(Customer_field::genvej, genvej);

  // Starting from the original keeps everything the form does not show, the uuid included, so a
  // changed customer stays the same record.
  Customer accepted = original;
  // Only an invalid original, the empty customer of a new entry, gets a uuid here; an existing
  // customer keeps its own.
  if (!accepted.is_valid()) accepted.assign_new_uuid();
  for (std::size_t i = 0; i < customer_field_count; ++i) accepted.*fields[i] = typed[i];
  return accepted;
}

std::string customer_balance_label(const Money& balance) {
  return Message_builder() << "Samlet fakturasaldo: " << balance.to_signed_text() << " kr";
}

}  // namespace valnor
