#pragma once
// The values that fill the invoice template texts for one invoice or credit note.

#include <string>

#include "core/key_value_file.h"
#include "core/simple_date.h"
#include "talvero_engine/invoicing/invoice_draft.h"
#include "talvero_engine/records/company_information.h"

namespace valnor {

// Every key of the company information, then those of the invoice, which win over a company
// key of the same name: "fakturanummer", "fakturadato-iso", "fakturadato-bankformat",
// "fakturadato-tekst", the same three of "forfaldsdato-", "faktura", "kreditnota", "art",
// "kundenavn", "kundeatt", "kunderef", "kundeemail", "kundetlf", "kundeadr1" to "kundeadr4",
// "kundecvr", "kladde", "fakturatotal" and "fik-betalingsid". The document adds "antalsider"
// and "side" as it writes the pages.
struct Invoice_print_data {
  // The draft must have a number and an invoice date, and an invoice a due date: the header
  // check makes sure of that before a document is written.
  Invoice_print_data(const Company_information& company, const Invoice_draft& draft, bool is_preview);

  Key_values values;
  // The company pays with FI payment slips: "brug-fik" has a value.
  bool uses_fik = false;
  // For the preview, marked "KLADDE" ("kladde" has that value).
  bool is_preview = false;
};

// The company's greeting, "hilsen"; empty when there is none.
std::string greeting_text(const Invoice_print_data& data);

// DDMMYYYY, as banks write dates: "07062019"; empty for the zero date.
std::string bank_date_text(const Simple_date& date);

}  // namespace valnor
