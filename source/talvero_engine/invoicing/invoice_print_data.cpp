/*
 * Builds the key-value map that fills an invoice's template texts. It starts from the company's
 * entries and then writes the invoice's own keys over them, so an invoice key replaces a company
 * key of the same name. The constructor checks the draft's number and dates before writing
 * anything. greeting_text reads the company greeting from the finished map, and bank_date_text
 * writes dates as day, month and year digits.
 */
#include "talvero_engine/invoicing/invoice_print_data.h"

#include <cstdio>
#include <string>

#include "core/check_digit.h"
#include "core/checks.h"
#include "core/logging.h"

namespace valnor {

Invoice_print_data::Invoice_print_data(const Company_information& company, const Invoice_draft& draft,
                                       bool is_preview)
    : values(company.entries()), is_preview(is_preview) {
  logging::log_debug() << "enter Invoice_print_data ctor";
  // For a credit note the due date may be unset. "faktura" is then empty and "kreditnota" set, so
  // a conditional block on either key picks the right wording.
  const bool credit = draft.invoice_calculation.is_credit_note;
  check_precondition(draft.invoice_number.is_valid(), "Invoice_print_data", "invoice_number.is_valid()");
  check_precondition(draft.invoice_date.is_valid(), "Invoice_print_data", "invoice_date.is_valid()");
  check_precondition(draft.due_date.is_valid() || credit, "Invoice_print_data",
                     "due_date.is_valid() || invoice_calculation.is_credit_note");
  // Read from the company entries before the invoice keys are written; any non-empty value turns
  // FI payment on.
  uses_fik = !values["brug-fik"].empty();

  const Customer& customer = draft.customer;
  values["fakturanummer"] = std::to_string(draft.invoice_number.value());
  values["fakturadato-iso"] = draft.invoice_date.to_iso_text();
  values["fakturadato-bankformat"] = bank_date_text(draft.invoice_date);
  values["fakturadato-tekst"] = draft.invoice_date.to_long_text();
  values["forfaldsdato-iso"] = draft.due_date.to_iso_text();
  // For a credit note without a due date, bank_date_text gives an empty text here.
  values["forfaldsdato-bankformat"] = bank_date_text(draft.due_date);
  values["forfaldsdato-tekst"] = draft.due_date.to_long_text();
  values["faktura"] = credit ? "" : "Faktura";
  values["kreditnota"] = credit ? "Kreditnota" : "";
  values["art"] = credit ? "Kreditnota" : "Faktura";
  values["kundenavn"] = customer.navn;
  values["kundeatt"] = draft.attention;
  values["kunderef"] = draft.reference;
  values["kundeemail"] = customer.email;
  values["kundetlf"] = customer.telefon;
  values["kundeadr1"] = customer.adresse1;
  values["kundeadr2"] = customer.adresse2;
  values["kundeadr3"] = customer.adresse3;
  values["kundeadr4"] = customer.adresse4;
  values["kundecvr"] = customer.cvr;
  values["kladde"] = is_preview ? "KLADDE" : "";
  values["fakturatotal"] = draft.invoice_calculation.invoice_total.to_signed_text();
  values["fik-betalingsid"] = make_payment_reference(draft.invoice_number.value());
  logging::log_debug() << "exit Invoice_print_data ctor";
}

std::string greeting_text(const Invoice_print_data& data) {
  const auto found = data.values.find("hilsen");
  return found == data.values.end() ? "" : found->second;
}

std::string bank_date_text(const Simple_date& date) {
  if (!date.is_valid()) return "";
  char text[16];
  // Each field is zero-padded, so 7 June 2019 gives eight digits, which with the terminator fit
  // well within the 16-character buffer.
  std::snprintf(text, sizeof text, "%02d%02d%04d", date.day(), date.month(), date.year());
  return text;
}

}  // namespace valnor
