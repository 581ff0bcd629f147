// The posting check: daybook or invoice lines turned into postings, one line and one
// transaction at a time, refusing the first thing that may not be posted.

#include "talvero_engine/book/journal.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/records/account_type.h"
#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/vouchers/daybook_vouchers.h"
#include "talvero_engine/records/invoice_list.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/records/vat_codes.h"

#include <exception>
#include <set>

namespace valnor {

namespace {

struct Line_vat {
  Money amount;  // unset when the line carries no VAT
  Account_number account;
};

bool is_income(const Account_description& d) { return d.type() == Account_type::income; }
bool is_expense(const Account_description& d) { return d.type() == Account_type::expense; }

Line_vat line_vat(const Book& book, const Daybook_entry& line, const Account_or_invoice_number& account,
                  const Account_description& description, const Money& amount, const Simple_date& date,
                  const Vat_codes& vat_codes, int n) {
  if (line.moms.empty() || line.moms == "-") return {};
  if (account.is_invoice()) throw Journal::daybook_error("Momskode kan ikke anvendes for fakturakonti", 0);
  if (!is_income(description) && !is_expense(description))
    throw Journal::daybook_error("Momskode kan kun angives for driftkonti", n);
  if (description.vat_code() == "-")
    throw Journal::daybook_error(Message_builder() << "Der kan ikke anvendes momskode for konto "
                                                   << description.number(),
                                 n);
  if (description.vat_code() != line.moms)
    throw Journal::daybook_error(Message_builder() << "Momskode " << line.moms << " kan ikke anvendes for konto "
                                                   << description.number(),
                                 n);
  const Vat_code_spec spec = vat_codes.spec_for(line.moms, date);
  if (spec.rate == 0.0f) return {};
  const double rate = spec.rate;
  Money vat = amount * (rate / (rate + 100.0));
  vat *= spec.fradragsfaktor;
  const Account_description vat_account = book.chart_of_accounts().find_account_by_text(spec.vat_account);
  if (!vat_account.is_valid())
    throw Journal::daybook_error(Message_builder() << "Momskonto \"" << spec.vat_account << "\" for momskode \""
                                                   << line.moms << "\" findes ikke",
                                 n);
  // A VAT posting must land where postings may go: on a sum, text or control account it
  // would make a journal that the book can never read back.
  if (!vat_account.is_posting_account() || book.is_debtor_account(Account_or_invoice_number(vat_account.number())))
    throw Journal::daybook_error(Message_builder() << "Momskonto \"" << spec.vat_account << "\" for momskode \""
                                                   << line.moms << "\" er ikke en konto, der kan posteres på",
                                 n);
  return {vat, vat_account.number()};
}

void warn_account_sign(std::ostream* warnings, int n, const Transaction_or_invoice_number& voucher,
                       const Account_description& description, const Money& amount) {
  if (warnings == nullptr || amount.is_null()) return;
  if (is_income(description) && !amount.is_negative())
    *warnings << "kassekladde linje " << n << ", bilag " << voucher
              << ": Der er posteret en omkostning på konto " << description.number()
              << ", der normalt anvendes til indtægter\n\n";
  else if (is_expense(description) && amount.is_negative())
    *warnings << "kassekladde linje " << n << ", bilag " << voucher << ": Der er posteret en indtægt på konto "
              << description.number() << ", der normalt anvendes til omkostninger\n\n";
}

}  // namespace

void Journal::check(std::vector<Posting>& result, const Book& book, const std::vector<Daybook_entry>& lines,
                    const Daybook_vouchers& daybook_vouchers, const Invoice_list& invoices,
                    const Invoice_number& invoice_number, const Vat_codes& vat_codes, const Simple_date& first_day,
                    const Simple_date& last_day, const Backup_settings& backup_settings,
                    const Temporary_settings& temporary_settings, std::ostream* warnings) const {
  if (lines.empty() && daybook_vouchers.voucher_list().empty())
    throw daybook_error("Ingen kladdeposter eller bilagsfiler fundet", 0);
  if (invoice_number.is_valid() && invoices.contains(invoice_number))
    throw daybook_error(Message_builder() << "Faktura eller kreditnota \"" << invoice_number.to_text()
                                          << "\" findes allerede",
                        0);
  result.clear();

  const Chart_of_accounts& chart = book.chart_of_accounts();
  std::string open_bilag;
  Transaction_or_invoice_number open_voucher;
  Simple_date open_date;
  Money running_sum{0};
  std::vector<Posting> pending;
  std::set<Transaction_or_invoice_number> new_numbers;
  Invoice_balances invoice_balances;

  for (std::size_t index = 0; index < lines.size(); ++index) {
    const int n = static_cast<int>(index + 1);
    const Daybook_entry& line = lines[index];
    try {
      if (!line.is_empty()) {
        const Transaction_or_invoice_number voucher(line.bilag);
        if (!voucher.is_valid()) throw daybook_error(Message_builder() << "Ugyldigt bilagsnummer \"" << line.bilag << "\"", n);
        const Simple_date date(line.dato);
        if (!open_voucher.is_valid()) {
          open_bilag = line.bilag;
          open_voucher = voucher;
          open_date = date;
          bool in_use = contains_transaction_number(voucher) || new_numbers.contains(voucher);
          if (!in_use) new_numbers.insert(voucher);
          if (in_use) {
            if (!temporary_settings.allow_reused_transaction_number) throw transaction_number_reused(voucher, n);
            if (warnings != nullptr)
              *warnings << "kassekladde linje " << n << ": bilag " << voucher << " findes allerede\n";
          }
        }
        if (date != open_date)
          throw daybook_error(Message_builder() << "Datoen " << date.to_iso_text()
                                                << " stemmer ikke med øvrige poster for bilag " << line.bilag,
                              n);
        if ((date == first_day || date == last_day) && !temporary_settings.allow_first_or_last_day)
          throw first_day_last_day_error(n);
        if (date < first_day || date > last_day)
          throw daybook_error(Message_builder() << "Datoen \"" << line.dato << "\" er udenfor regnskabsåret", n);
        const int limit = backup_settings.voucher_age_limit_days;
        if (add_days(date, limit) < Simple_date::today() && !temporary_settings.allow_old_vouchers)
          throw late_entry(Message_builder() << "Bilagets dato ligger mere end " << limit << " dage tilbage", n);
        if (line.tekst.empty()) throw daybook_error("Tekst mangler", n);
        if (line.konto.empty()) throw daybook_error("Kontonummer mangler", n);

        const Account_or_invoice_number account = book.account_or_invoice_number_from_text(line.konto);
        if (book.is_debtor_account(account))
          throw daybook_error(Message_builder() << "Der kan ikke konteres på konto \"" << line.konto
                                                << "\", da denne er debitorsamlekonto - kontér på fakturanummer i stedet",
                              n);
        Account_description description;
        if (account.is_invoice()) {
          if (invoice_number.is_valid()) {
            check_invariant(account.invoice_number() == invoice_number, "check", "ain == new_invoice");
          } else if (!invoices.contains(account.invoice_number())) {
            throw daybook_error(Message_builder() << "Faktura eller kreditnota \"" << account.to_text()
                                                  << "\" findes ikke",
                                0);
          } else if (date < invoices.get_by_number(account.invoice_number()).invoice_date && warnings != nullptr) {
            *warnings << "bilag " << voucher << ": " << account.to_text()
                      << " var ikke udstedt på transaktionsdatoen " << line.dato << "\n";
          }
        } else {
          description = chart.find_account(account);
          if (!description.is_valid())
            throw daybook_error(Message_builder() << "Konto \"" << line.konto << "\" er ikke gyldig", n);
          if (description.type() == Account_type::text)
            throw daybook_error(Message_builder() << "Der kan ikke posteres på konto \"" << line.konto
                                                  << "\" - det er en tekstkonto",
                                n);
          if (description.is_sum_account() || description.type() == Account_type::sum_check)
            throw daybook_error(Message_builder() << "Der kan ikke posteres på konto \"" << line.konto
                                                  << "\" - det er en sumkonto",
                                n);
        }
        if (!line.til_debet.empty() && !line.fra_kredit.empty())
          throw daybook_error("Der er angivet beløb i både Debet- og Kreditfelt", n);
        const Money debit = typed_amount(line.til_debet);
        const Money credit = typed_amount(line.fra_kredit);
        if (!debit.is_valid() && !credit.is_valid()) throw daybook_error("Beløb mangler", n);
        const Money amount = Money(0) - credit + debit;
        const Line_vat vat = line_vat(book, line, account, description, amount, date, vat_codes, n);
        const Money net = vat.amount.is_valid() ? amount - vat.amount : amount;

        if (account.is_account()) {
          warn_account_sign(warnings, n, voucher, description, net);
        } else if (!invoice_number.is_valid() && warnings != nullptr) {
          check_settlement(invoices, voucher.transaction_number(), account.invoice_number(), net, invoice_balances,
                           n, *warnings);
        }
        pending.push_back({voucher, date, line.tekst, account, net});
        running_sum += net;
        if (vat.amount.is_valid()) {
          pending.push_back({voucher, date, line.tekst, Account_or_invoice_number(vat.account), vat.amount});
          running_sum += vat.amount;
        }

        if (!line.modkonto.empty()) {
          const Account_or_invoice_number contra = book.account_or_invoice_number_from_text(line.modkonto);
          if (book.is_debtor_account(contra))
            throw daybook_error(Message_builder() << "Der kan ikke konteres direkte på konto \"" << line.modkonto
                                                  << "\", da denne er debitorsamlekonto - kontér på fakturanummer i stedet",
                                n);
          if (contra.is_invoice()) {
            check_invariant(!invoice_number.is_valid(), "check", "!new_invoice.is_valid()");
            if (contra == account) throw daybook_error("Posteringskonto og modregningskonto er den samme", n);
            if (!invoices.contains(contra.invoice_number()))
              throw daybook_error(Message_builder() << "Faktura/Kreditnota \"" << contra.to_text() << "\" findes ikke", n);
            const Invoice invoice = invoices.get_by_number(contra.invoice_number());
            if (date < invoice.invoice_date)
              throw daybook_error(Message_builder() << invoice.kind_text() << " " << contra.to_text()
                                                    << " var ikke udstedt på transaktionsdatoen " << line.dato,
                                  0);
            if (warnings != nullptr)
              check_settlement(invoices, voucher.transaction_number(), contra.invoice_number(), -amount,
                               invoice_balances, n, *warnings);
          } else {
            const Account_description contra_description = chart.find_account(contra);
            if (!contra_description.is_valid() || !contra_description.is_posting_account())
              throw daybook_error(Message_builder() << "Konto \"" << line.modkonto
                                                    << "\"\ner ikke en gyldig bank/kasse konto",
                                  n);
            if (account.is_account() && contra.account_number() == account.account_number())
              throw daybook_error("Posteringskonto og modregningskonto er den samme", n);
            if (warnings != nullptr) {
              if (is_income(contra_description) || is_expense(contra_description))
                *warnings << "kassekladde linje " << n << ", bilag " << voucher << ": Konto "
                          << contra_description.number()
                          << ",der er angivet som bank/kasse,\ner en driftkonto og ikke en statuskonto.\n"
                             "Vær opmærksom på at momskode for bank/kasse IKKE tages i betragtning\n\n";
              if (!amount.is_null()) {
                if (is_expense(contra_description) && !amount.is_negative())
                  *warnings << "kassekladde linje " << n << ", bilag " << voucher
                            << ": Der er posteret en indtægt på konto " << contra_description.number()
                            << ", der normalt anvendes til omkostninger\n\n";
                else if (is_income(contra_description) && amount.is_negative())
                  *warnings << "kassekladde linje " << n << ", bilag " << voucher
                            << ": Der er posteret en omkostning på konto " << contra_description.number()
                            << ", der normalt anvendes til indtægter\n\n";
              }
            }
          }
          pending.push_back({voucher, date, line.tekst, contra, -amount});
          running_sum -= amount;
        }
      }

      if (!open_voucher.is_valid()) continue;
      bool ends = index + 1 == lines.size();
      if (!ends) {
        const Daybook_entry& next = lines[index + 1];
        if (!next.is_empty()) {
          if (next.bilag != open_bilag)
            ends = true;
          else if (temporary_settings.allow_reused_transaction_number && Simple_date(next.dato) != open_date)
            ends = true;
        }
      }
      if (!ends) continue;
      logging::log_debug() << "daybook line " << n << " finishing transation " << open_bilag << " for date "
                           << open_date.to_iso_text();
      if (!running_sum.is_null())
        throw daybook_error(Message_builder() << "Bilagsnummer " << open_voucher << " balancerer ikke for datoen "
                                              << open_date.to_iso_text() << " - ubalancen er "
                                              << running_sum.to_signed_text() << " kr",
                            n);
      result.insert(result.end(), pending.begin(), pending.end());
      pending.clear();
      open_bilag.clear();
      open_voucher = Transaction_or_invoice_number();
      running_sum = Money(0);
    } catch (const daybook_error&) {
      throw;
    } catch (const std::exception& error) {
      throw daybook_error(error.what(), n);
    }
  }

  std::set<Transaction_or_invoice_number> with_files;
  for (const Daybook_voucher_record& record : daybook_vouchers.voucher_list()) {
    // The name the user attached the file under; paths hold UTF-8 here.
    const std::string file = record.original_filename.string();
    const Transaction_or_invoice_number& number = record.transaction_number;
    if (!number.is_valid()) {
      if (warnings != nullptr)
        *warnings << "Der er ikke angivet bilags- eller fakturanummer for filen \"" << file
                  << "\"; den vil derfor blive oversprunget\n\n";
    } else if (new_numbers.contains(number)) {
    } else if (contains_transaction_number(number)) {
      if (warnings != nullptr) {
        if (number.is_invoice())
          *warnings << "Bilagsfilen \"" << file << "\" hører til faktura " << number.to_text()
                    << ", som er bogført tidligere\n\n";
        else
          *warnings << "Bilagsfilen \"" << file << "\" hører til bilag " << number
                    << ", som ikke findes i kassekladden men er bogført tidligere\n\n";
      }
    } else if (number.is_invoice()) {
      throw std::runtime_error(Message_builder() << "Bilagsfilen \"" << file << "\" hører til faktura "
                                                 << number.to_text() << ", som ikke er bogført\n");
    } else {
      throw std::runtime_error(Message_builder() << "Bilagsfilen \"" << file << "\" hører til bilag " << number
                                                 << ", som ikke findes i kassekladden og ikke tidligere er bogført\n");
    }
    with_files.insert(number);
  }
  if (warnings != nullptr)
    for (const Transaction_or_invoice_number& number : new_numbers)
      if (!with_files.contains(number)) *warnings << "Der er ingen bilagsfil for bilag " << number << "\n\n";
}

}  // namespace valnor
