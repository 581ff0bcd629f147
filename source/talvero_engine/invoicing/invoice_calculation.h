#pragma once
// The one place where the lines of an invoice or credit note become money and bookkeeping:
// VAT per code, the totals, and the balanced daybook lines that post it.

#include <map>
#include <string>
#include <vector>

#include "core/invoice_number.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "talvero_engine/invoicing/invoice_item.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/records/vat_code_spec.h"
#include "talvero_engine/records/vat_codes.h"

namespace valnor {

class Book;

// A value computed whole by its constructor; it changes nothing in the book. The default
// value, which a dialogue holds while it cannot calculate, is an invoice without lines.
class Invoice_calculation {
public:
  Invoice_calculation() = default;

  // Reads only the book's chart of accounts and VAT codes.
  Invoice_calculation(const Book& book, const Invoice_number& invoice_number, const Simple_date& invoice_date,
                      const std::vector<Invoice_item>& lines, bool is_credit_note);

  // The same from the chart and the VAT codes themselves. Lines without a product, an
  // account or a total are passed over. Without an invoice date nothing is computed. Throws
  // std::runtime_error for a VAT code the book does not define ("Momskode \"<code>\" er ikke
  // defineret"), for a VAT code whose VAT account is missing ("Konto \"<account>\" hørende
  // til momskode \"<code>\" findes ikke.") or whose deduction factor is not 1, and
  // std::invalid_argument "\"<amount>\" er ikke et gyldigt beløb" for a sum past what a book
  // can store.
  Invoice_calculation(const Chart_of_accounts& chart, const Vat_codes& vat_codes, const Invoice_number& invoice_number,
                      const Simple_date& invoice_date, const std::vector<Invoice_item>& lines, bool is_credit_note);

  bool is_credit_note = false;
  // Per applicable VAT code, the sum of the totals of its lines; lines without a code under
  // a neutral code "" at rate 0.
  std::map<Vat_code_spec, Money> subtotals_less_vat_per_vat_code;
  // Per code with a rate other than 0.
  std::map<Vat_code_spec, Money> vat_per_vat_code;
  // One line per revenue account by number, one per VAT code with a rate, and the customer's
  // receivable on the invoice number itself, last. A credit note posts the same positive
  // amounts on the opposite sides.
  std::vector<Daybook_entry> daybook_entries;
  Money subtotal_subject_to_vat{0};
  Money total_vat{0};
  // Codes at rate 0 and lines without a code.
  Money subtotal_vat_free{0};
  Money invoice_total{0};
};

// The rate as a stream writes a float in the classic locale: "25", "12.5".
std::string vat_rate_text(const Vat_code_spec& spec);

}  // namespace valnor
