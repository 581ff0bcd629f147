#include "talvero_engine/invoicing/invoice_calculation.h"

#include <locale>
#include <sstream>
#include <stdexcept>

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book.h"

namespace valnor {

namespace {

// The text of an amount that a daybook line will carry, refused with the amount error when
// the posting check could not read it back.
std::string entry_amount_text(const Money& amount) {
  std::string text = amount.to_signed_text();
  typed_amount(text);
  return text;
}

// The amount on the side the caller names; the other side stays empty.
void put_amount(Daybook_entry& entry, const Money& amount, bool debit) {
  (debit ? entry.til_debet : entry.fra_kredit) = entry_amount_text(amount);
}

// Lines without a VAT code count as VAT-free and test no VAT account.
Vat_code_spec applicable_spec(const Vat_codes& vat_codes, const Invoice_item& line, const Simple_date& date) {
  if (line.product.momskode.empty()) return Vat_code_spec{};
  return vat_codes.spec_for(line.product.momskode, date);
}

}  // namespace

std::string vat_rate_text(const Vat_code_spec& spec) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << spec.rate;
  return text.str();
}

Invoice_calculation::Invoice_calculation(const Book& book, const Invoice_number& invoice_number,
                                         const Simple_date& invoice_date, const std::vector<Invoice_item>& lines,
                                         bool is_credit_note)
    : Invoice_calculation(book.chart_of_accounts(), book.vat_codes(), invoice_number, invoice_date, lines,
                          is_credit_note) {}

// An invoice credits its revenue and VAT and debits the customer through the invoice number;
// a credit note posts the same positive amounts the other way round. The entries must
// balance, which holds by construction: the receivable is the sum of everything else.
Invoice_calculation::Invoice_calculation(const Chart_of_accounts& chart, const Vat_codes& vat_codes,
                                         const Invoice_number& invoice_number, const Simple_date& invoice_date,
                                         const std::vector<Invoice_item>& lines, bool is_credit_note)
    : is_credit_note(is_credit_note) {
  if (!invoice_date.is_valid()) return;
  const std::string number = invoice_number.to_text();
  const std::string kind = (is_credit_note ? "KREDITNOTA " : "Faktura ") + number;
  const auto new_entry = [&](std::string text, std::string account) -> Daybook_entry& {
    Daybook_entry& entry = daybook_entries.emplace_back();
    entry.bilag = number;
    entry.dato = invoice_date.to_iso_text();
    entry.tekst = std::move(text);
    entry.konto = std::move(account);
    entry.moms = "-";
    return entry;
  };

  try {
    std::map<Account_number, Money> per_account;
    for (const Invoice_item& line : lines) {
      if (!line.is_product_line()) continue;
      subtotals_less_vat_per_vat_code[applicable_spec(vat_codes, line, invoice_date)] += line.line_total;
      per_account[line.product.konto] += line.line_total;
    }

    for (const auto& [account, sum] : per_account) put_amount(new_entry(kind, account.to_text()), sum, is_credit_note);

    for (const auto& [spec, subtotal] : subtotals_less_vat_per_vat_code) {
      logging::log_debug() << "subtotals_less_vat_per_vat_code entry " << spec.vat_account << ", "
                           << subtotal.to_signed_text();
      if (spec.rate == 0.0f) {
        subtotal_vat_free += subtotal;
        continue;
      }
      const Account_description vat_account = chart.find_account_by_text(spec.vat_account);
      if (!vat_account.is_valid())
        throw std::runtime_error(Message_builder() << "Konto \"" << spec.vat_account << "\" hørende til momskode \""
                                                   << spec.code << "\" findes ikke.");
      if (spec.fradragsfaktor != 1.0f)
        throw std::runtime_error(Message_builder()
                                 << "Ved fakturering kan momskode '" << spec.code
                                 << "' ikke benyttes,\nda denne har en fradragsfaktor, der ikke er 1.\n"
                                    "Momskoden kan derfor kun benyttes ved indkøb.");
      subtotal_subject_to_vat += subtotal;
      const Money vat = subtotal * (static_cast<double>(spec.rate) / 100.0);
      vat_per_vat_code[spec] = vat;
      total_vat += vat;
      put_amount(new_entry(kind + ": moms, kode " + spec.code + ", " + vat_rate_text(spec) + "% af " +
                               subtotal.to_signed_text(),
                           vat_account.number().to_text()),
                 vat, is_credit_note);
    }

    invoice_total = (subtotal_subject_to_vat + total_vat) + subtotal_vat_free;
    put_amount(new_entry(kind + " total, heraf momsfri " + subtotal_vat_free.to_signed_text(), number), invoice_total,
               !is_credit_note);
  } catch (const std::range_error&) {
    // Only sums of thousands of lines at the largest amounts get here.
    throw std::invalid_argument("Fakturaens beløb er for store til at kunne lægges sammen");
  }

  Money balance(0.);
  for (const Daybook_entry& entry : daybook_entries) {
    logging::log_debug() << "invoice daybook entry: " << entry;
    balance += Money(entry.til_debet);
    balance -= Money(entry.fra_kredit);
  }
  check_invariant(balance == Money(0.), "Invoice_calculation", "balance == Money{0.}");
}

}  // namespace valnor
