/*
 * Keeps customers in two maps that add_or_update and erase_by_uuid change together: identity to
 * customer, and the Danish lower case of each name and shortcut to the identity that holds it.
 * Every change trims and validates first and touches the maps only after all refusals have passed,
 * so a thrown error leaves both maps as they were. read_customers feeds each file row through
 * add_or_update and turns its refusals into messages that name the line. The file functions wrap
 * the stream functions in the book file's checksum handling.
 */
#include "talvero_engine/records/customer_register.h"

#include <stdexcept>

#include "core/checks.h"
#include "core/danish_text.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"
#include "talvero_engine/records/book_file.h"
#include "talvero_engine/records/locase_key.h"

namespace valnor {

namespace {

// These must match the options write_customers writes with, since refuse_unstorable tests each
// text against them.
const csv::options file_format{';', true};

// The identity is not trimmed: it is the map key, and the precondition in add_or_update has
// already been checked against it as given.
Customer trimmed(const Customer& customer) {
  Customer result = customer;
  for (std::string* text : {&result.genvej, &result.navn, &result.email, &result.telefon, &result.adresse1,
                            &result.adresse2, &result.adresse3, &result.adresse4, &result.cvr, &result.note1,
                            &result.note2, &result.mere3, &result.mere4})
    *text = trim_blanks(*text);
  return result;
}

// The writer would drop a line break in a note and the reader would cut an over-long text,
// so the next load would show another customer than the one saved. Refusing it here, where
// the user still sees what was typed, keeps the file and the register alike.
void refuse_unstorable(const Customer& customer) {
  // problem.field is a column index into the row, and so also into customer_header; a reason
  // without a field concerns the row as a whole.
  const Row_storage_problem problem = row_storage_problem(customer_to_row(customer), file_format);
  if (problem.field)
    throw std::runtime_error(Message_builder() << "Feltet \"" << customer_header()[*problem.field]
                                               << "\" kan ikke gemmes: " << problem.reason);
  if (!problem.reason.empty())
    throw std::runtime_error(Message_builder() << "Kunden kan ikke gemmes: " << problem.reason);
}

[[noreturn]] void throw_taken(const std::string& text) {
  throw std::runtime_error(Message_builder() << "Kunde med navn eller genvej '" << text << "' findes allerede");
}

}  // namespace

bool Customer_register::uuid_exists(const std::string& uuid) const { return uuid_to_customer.contains(uuid); }

Customer Customer_register::get_by_uuid(const std::string& uuid) const {
  const auto found = uuid_to_customer.find(uuid);
  return found == uuid_to_customer.end() ? Customer() : found->second;
}

Customer Customer_register::get_by_name_or_shortcut(std::string_view text) const {
  const auto found = name_to_uuid.find(locase_key(text));
  return found == name_to_uuid.end() ? Customer() : get_by_uuid(found->second);
}

bool Customer_register::name_or_shortcut_exists(std::string_view text) const {
  return name_to_uuid.contains(locase_key(text));
}

std::string Customer_register::customer_name(const std::string& uuid) const {
  const auto found = uuid_to_customer.find(uuid);
  return found == uuid_to_customer.end() ? std::string() : found->second.navn;
}

void Customer_register::refuse_key_of_other(const std::string& key, const std::string& text,
                                            const std::string& uuid) const {
  const auto found = name_to_uuid.find(key);
  // An absent key, or one held by this identity, passes; otherwise the message shows the trimmed
  // text as typed, not the lower-cased key.
  if (found != name_to_uuid.end() && found->second != uuid) throw_taken(text);
}

void Customer_register::add_or_update(const Customer& customer, bool update_existing) {
  check_precondition(customer.is_valid(), "Customer_register::add_or_update", "customer.is_valid()");
  check_precondition(
      update_existing ? uuid_exists(customer.internal_uuid) : !uuid_exists(customer.internal_uuid),
      "Customer_register::add_or_update",
      "update_existing ? uuid_exists(customer.internal_uuid) : !uuid_exists(customer.internal_uuid)");

  // Every refusal comes before the first change. The clash tests look at the register as it
  // was: a customer's own keys are no clash, so an update may keep or swap its name and
  // shortcut, and a new customer may use its name as its shortcut.
  Customer normalized = trimmed(customer);
  if (normalized.navn.empty()) throw std::runtime_error("Kundenavn må ikke være tomt");
  if (normalized.genvej.empty()) throw std::runtime_error("Genvej må ikke være tom");
  refuse_unstorable(normalized);
  // Example: "Bager" and "BAGER" give the same key, so a second customer with either name or
  // shortcut is refused.
  const std::string name_key = danish_lower_case(normalized.navn);
  const std::string shortcut_key = danish_lower_case(normalized.genvej);
  refuse_key_of_other(name_key, normalized.navn, normalized.internal_uuid);
  refuse_key_of_other(shortcut_key, normalized.genvej, normalized.internal_uuid);

  const std::string& uuid = normalized.internal_uuid;
  if (update_existing) {
    const Customer& stored = uuid_to_customer.at(uuid);
    // Old keys are erased before the new ones are set; erasing afterwards would remove a key that
    // the update keeps, such as an unchanged name.
    erase_key_of(stored.navn, uuid);
    erase_key_of(stored.genvej, uuid);
  }
  name_to_uuid[name_key] = uuid;
  name_to_uuid[shortcut_key] = uuid;
  uuid_to_customer[uuid] = std::move(normalized);
}

void Customer_register::erase_key_of(const std::string& text, const std::string& uuid) {
  const auto found = name_to_uuid.find(danish_lower_case(text));
  // Only a key that still points at this identity is erased, so a key held by another customer is
  // left alone.
  if (found != name_to_uuid.end() && found->second == uuid) name_to_uuid.erase(found);
}

void Customer_register::erase_by_uuid(const std::string& uuid) {
  check_precondition(uuid_exists(uuid), "Customer_register::erase_by_uuid", "uuid_exists ( uuid )");
  const auto found = uuid_to_customer.find(uuid);
  erase_key_of(found->second.navn, uuid);
  erase_key_of(found->second.genvej, uuid);
  uuid_to_customer.erase(found);
}

std::vector<Customer> Customer_register::all_customers() const {
  std::vector<Customer> result;
  result.reserve(uuid_to_customer.size());
  // uuid_to_customer is a std::map, so the copies come out in ascending identity order.
  for (const auto& [uuid, customer] : uuid_to_customer) result.push_back(customer);
  return result;
}

void write_customers(std::ostream& output, const Customer_register& customers) {
  csv::writer writer(output, customer_header(), file_format);
  // Tested right after the writer is made, so a failure at the header is reported before any row
  // is attempted.
  if (!output) throw std::runtime_error("Skrivefejl");
  for (const Customer& customer : customers.all_customers()) {
    writer.write_row(customer_to_row(customer));
    if (!output) throw std::runtime_error("Skrivefejl");
  }
}

Customer_register read_customers(std::istream& input) {
  Customer_register customers;
  // Separator 0 gives the "any of the reader's separators" that the header promises; messages take
  // their line number from reader.line_number().
  csv::reader reader(input, true, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row)) {
    if (row.empty()) continue;
    try {
      const Customer customer = customer_from_row(row);
      // The file is checksum-protected, but a damaged or hand-made one must still end in a
      // message naming its line, not in a broken contract of the register.
      if (!customer.is_valid()) throw std::runtime_error("Kunden mangler en uuid");
      // add_or_update with update_existing false requires a new identity as a precondition;
      // testing here first turns a repeated identity into a message naming its line.
      if (customers.uuid_exists(customer.internal_uuid))
        throw std::runtime_error(Message_builder() << "Kunde med uuid '" << customer.internal_uuid
                                                   << "' findes allerede");
      customers.add_or_update(customer, false);
    } catch (const std::exception& error) {
      // Every error from this row, including add_or_update's refusals of an empty or already-used
      // name or shortcut, is rethrown with the line number in front.
      throw std::runtime_error(Message_builder() << "Fejl ved behandling af linie " << reader.line_number()
                                                 << " af kundeliste: " << error.what());
    }
  }
  // get_line stops both at the end of input and on a failure; bad() tells a read error apart from
  // the end.
  if (input.bad()) throw std::runtime_error("Læsefejl");
  return customers;
}

void write_customers_file(const std::filesystem::path& path, const Customer_register& customers) {
  logging::log_debug() << "saving customers to " << path.string();
  write_book_file(path, "kunderegister", [&](std::ostream& output) { write_customers(output, customers); });
  logging::log_debug() << "customers saved";
}

Customer_register read_customers_file(const std::filesystem::path& path) {
  Customer_register customers;
  read_book_file(path, "kunderegister", [&](std::istream& input) { customers = read_customers(input); });
  return customers;
}

}  // namespace valnor
