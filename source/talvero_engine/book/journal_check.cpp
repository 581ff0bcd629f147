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
#include <string_view>
#include <set>

namespace valnor {

namespace {

using daybook_error = Journal::daybook_error;

struct Line_vat {
  Money amount;  // unset when the line carries no VAT
  Account_number account;
};

bool is_income(const Account_description& d) { return d.type() == Account_type::income; }
bool is_expense(const Account_description& d) { return d.type() == Account_type::expense; }

// A typed amount that is a valid zero; a text that is no amount is not.
bool is_nought(std::string_view text) {
  try {
    const Money amount = typed_amount(text);
    return amount.is_valid() && amount.is_null();
  } catch (const std::exception&) {
    return false;
  }
}

// What one run of the check tests the lines against.
struct Check_inputs {
  const Journal& journal;
  const Book& book;
  const Invoice_list& invoices;
  // Set while the lines of that invoice or credit note are tested, unset for a daybook.
  const Invoice_number& invoice_number;
  const Vat_codes& vat_codes;
  const Simple_date& first_day;
  const Simple_date& last_day;
  const Backup_settings& backup_settings;
  const Temporary_settings& temporary_settings;
  // Null when nobody reads warnings; the settlement of invoices is then not followed either.
  std::ostream* warnings;
};

// One run of the check over a daybook: the transaction being gathered, whose postings reach
// the result only once it balances, and the numbers it has opened so far.
class Check_run {
public:
  explicit Check_run(const Check_inputs& in) : in_(in) {}

  void check_line(const Daybook_entry& line, int n);
  bool transaction_ends_after(const std::vector<Daybook_entry>& lines, std::size_t index) const;
  void end_transaction(int n, std::vector<Posting>& result);
  void check_voucher_files(const Daybook_vouchers& daybook_vouchers) const;

private:
  Transaction_or_invoice_number voucher_of(const Daybook_entry& line, int n) const;
  void join_transaction(const Daybook_entry& line, const Transaction_or_invoice_number& voucher,
                        const Simple_date& date, int n);
  void open_transaction(const Daybook_entry& line, const Transaction_or_invoice_number& voucher,
                        const Simple_date& date, int n);
  void check_date(const Daybook_entry& line, const Simple_date& date, int n) const;
  Account_or_invoice_number account_of(const Daybook_entry& line, int n) const;
  Account_description check_account(const Daybook_entry& line, const Account_or_invoice_number& account,
                                    const Transaction_or_invoice_number& voucher, const Simple_date& date,
                                    int n) const;
  Account_description check_chart_account(const Daybook_entry& line, const Account_or_invoice_number& account,
                                          int n) const;
  Money amount_of(const Daybook_entry& line, int n) const;
  Line_vat vat_of(const Daybook_entry& line, const Account_or_invoice_number& account,
                  const Account_description& description, const Money& amount, const Simple_date& date, int n) const;
  Account_number vat_account_of(const Vat_code_spec& spec, const Daybook_entry& line, int n) const;
  void warn_on_account(const Transaction_or_invoice_number& voucher, const Account_or_invoice_number& account,
                       const Account_description& description, const Money& net, int n);
  Account_or_invoice_number contra_account_of(const Daybook_entry& line, const Account_or_invoice_number& account,
                                              const Transaction_or_invoice_number& voucher, const Simple_date& date,
                                              const Money& amount, int n);
  void check_contra_invoice(const Daybook_entry& line, const Account_or_invoice_number& contra,
                            const Account_or_invoice_number& account, const Transaction_or_invoice_number& voucher,
                            const Simple_date& date, const Money& amount, int n);
  void check_contra_chart_account(const Daybook_entry& line, const Account_or_invoice_number& contra,
                                  const Account_or_invoice_number& account,
                                  const Transaction_or_invoice_number& voucher, const Money& amount, int n) const;
  void warn_account_sign(const Transaction_or_invoice_number& voucher, const Account_description& description,
                         const Money& posted, int n) const;
  void post(const Transaction_or_invoice_number& voucher, const Simple_date& date, const std::string& text,
            const Account_or_invoice_number& account, const Money& amount);
  void check_voucher_file(const Daybook_voucher_record& record) const;
  void warn_voucher_file_passed_over(const std::string& file, const Transaction_or_invoice_number& number) const;

  Check_inputs in_;
  std::string open_bilag_;  // as typed; empty while no transaction is open
  Transaction_or_invoice_number open_voucher_;
  Simple_date open_date_;
  Money running_sum_{0};
  std::vector<Posting> pending_;
  // The vouchers this daybook opens that neither the journal nor an earlier transaction holds.
  std::set<Transaction_or_invoice_number> new_numbers_;
  Journal::Invoice_balances invoice_balances_;
};

// Each non-empty line, in this order; every refusal names the line:
//   1. its voucher, and the transaction it opens or joins (a number already used is refused
//      unless allowed);
//   2. the period and voucher-age rules on its date;
//   3. its text, and its account: an account of the chart that takes postings, or an invoice
//      that exists, never the debtor control account;
//   4. its amount: debit or credit, never both;
//   5. its VAT: only the account's own code, posted on a VAT account that takes postings;
//   6. warnings: an amount on the unusual side of an income or expense account, and the
//      settlement of invoices;
//   7. its postings: the net amount on the account, the VAT on the VAT account, and the whole
//      amount turned round on the contra account, which passes the same kind of rules.
void Check_run::check_line(const Daybook_entry& line, int n) {
  const Transaction_or_invoice_number voucher = voucher_of(line, n);
  const Simple_date date(line.dato);
  join_transaction(line, voucher, date, n);
  check_date(line, date, n);
  if (line.tekst.empty()) throw daybook_error("Tekst mangler", n);
  const Account_or_invoice_number account = account_of(line, n);
  const Account_description description = check_account(line, account, voucher, date, n);
  const Money amount = amount_of(line, n);
  const Line_vat vat = vat_of(line, account, description, amount, date, n);
  const Money net = vat.amount.is_valid() ? amount - vat.amount : amount;
  warn_on_account(voucher, account, description, net, n);
  post(voucher, date, line.tekst, account, net);
  if (vat.amount.is_valid()) post(voucher, date, line.tekst, Account_or_invoice_number(vat.account), vat.amount);
  if (!line.modkonto.empty())
    post(voucher, date, line.tekst, contra_account_of(line, account, voucher, date, amount, n), -amount);
}

Transaction_or_invoice_number Check_run::voucher_of(const Daybook_entry& line, int n) const {
  const Transaction_or_invoice_number voucher(line.bilag);
  if (!voucher.is_valid())
    throw daybook_error(Message_builder() << "Ugyldigt bilagsnummer \"" << line.bilag << "\"", n);
  return voucher;
}

void Check_run::join_transaction(const Daybook_entry& line, const Transaction_or_invoice_number& voucher,
                                 const Simple_date& date, int n) {
  if (!open_voucher_.is_valid()) open_transaction(line, voucher, date, n);
  if (date != open_date_)
    throw daybook_error(Message_builder() << "Datoen " << date.to_iso_text()
                                          << " stemmer ikke med øvrige poster for bilag " << line.bilag,
                        n);
}

// A voucher already in the journal or opened earlier in this daybook is used only when allowed.
void Check_run::open_transaction(const Daybook_entry& line, const Transaction_or_invoice_number& voucher,
                                 const Simple_date& date, int n) {
  open_bilag_ = line.bilag;
  open_voucher_ = voucher;
  open_date_ = date;
  const bool in_use = in_.journal.contains_transaction_number(voucher) || new_numbers_.contains(voucher);
  if (!in_use) {
    new_numbers_.insert(voucher);
    return;
  }
  if (!in_.temporary_settings.allow_reused_transaction_number) throw Journal::transaction_number_reused(voucher, n);
  if (in_.warnings != nullptr)
    *in_.warnings << "kassekladde linje " << n << ": bilag " << voucher << " findes allerede\n";
}

void Check_run::check_date(const Daybook_entry& line, const Simple_date& date, int n) const {
  const Temporary_settings& allowed = in_.temporary_settings;
  if ((date == in_.first_day || date == in_.last_day) && !allowed.allow_first_or_last_day)
    throw Journal::first_day_last_day_error(n);
  if (date < in_.first_day || date > in_.last_day)
    throw daybook_error(Message_builder() << "Datoen \"" << line.dato << "\" er udenfor regnskabsåret", n);
  const int limit = in_.backup_settings.voucher_age_limit_days;
  if (add_days(date, limit) < Simple_date::today() && !allowed.allow_old_vouchers)
    throw Journal::late_entry(Message_builder() << "Bilagets dato ligger mere end " << limit << " dage tilbage", n);
}

Account_or_invoice_number Check_run::account_of(const Daybook_entry& line, int n) const {
  if (line.konto.empty()) throw daybook_error("Kontonummer mangler", n);
  const Account_or_invoice_number account = in_.book.account_or_invoice_number_from_text(line.konto);
  if (in_.book.is_debtor_account(account))
    throw daybook_error(Message_builder() << "Der kan ikke konteres på konto \"" << line.konto
                                          << "\", da denne er debitorsamlekonto - kontér på fakturanummer i stedet",
                        n);
  return account;
}

// The account's description; an invoice has none.
Account_description Check_run::check_account(const Daybook_entry& line, const Account_or_invoice_number& account,
                                             const Transaction_or_invoice_number& voucher, const Simple_date& date,
                                             int n) const {
  if (account.is_account()) return check_chart_account(line, account, n);
  if (in_.invoice_number.is_valid()) {
    check_invariant(account.invoice_number() == in_.invoice_number, "check", "ain == new_invoice");
  } else if (!in_.invoices.contains(account.invoice_number())) {
    throw daybook_error(Message_builder() << "Faktura eller kreditnota \"" << account.to_text() << "\" findes ikke", n);
  } else if (date < in_.invoices.get_by_number(account.invoice_number()).invoice_date && in_.warnings != nullptr) {
    *in_.warnings << "bilag " << voucher << ": " << account.to_text() << " var ikke udstedt på transaktionsdatoen "
                  << line.dato << "\n";
  }
  return {};
}

Account_description Check_run::check_chart_account(const Daybook_entry& line, const Account_or_invoice_number& account,
                                                   int n) const {
  const Account_description description = in_.book.chart_of_accounts().find_account(account);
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
  return description;
}

// Positive for a debit, negative for a credit. An amount in both columns does not say which
// way it goes, unless both say nought: a zero amount, as the year-end close writes a result of
// nil, which the journal takes as it takes any zero.
Money Check_run::amount_of(const Daybook_entry& line, int n) const {
  if (!line.til_debet.empty() && !line.fra_kredit.empty() && !(is_nought(line.til_debet) && is_nought(line.fra_kredit)))
    throw daybook_error("Der er angivet beløb i både Debet- og Kreditfelt", n);
  const Money debit = typed_amount(line.til_debet);
  const Money credit = typed_amount(line.fra_kredit);
  if (!debit.is_valid() && !credit.is_valid()) throw daybook_error("Beløb mangler", n);
  return Money(0) - credit + debit;
}

Line_vat Check_run::vat_of(const Daybook_entry& line, const Account_or_invoice_number& account,
                           const Account_description& description, const Money& amount, const Simple_date& date,
                           int n) const {
  if (line.moms.empty() || line.moms == "-") return {};
  if (account.is_invoice()) throw daybook_error("Momskode kan ikke anvendes for fakturakonti", n);
  if (!is_income(description) && !is_expense(description))
    throw daybook_error("Momskode kan kun angives for driftkonti", n);
  if (description.vat_code() == "-")
    throw daybook_error(Message_builder() << "Der kan ikke anvendes momskode for konto " << description.number(), n);
  if (description.vat_code() != line.moms)
    throw daybook_error(Message_builder() << "Momskode " << line.moms << " kan ikke anvendes for konto "
                                          << description.number(),
                        n);
  const Vat_code_spec spec = in_.vat_codes.spec_for(line.moms, date);
  if (spec.rate == 0.0f) return {};
  Money vat = vat_in_gross_amount(spec, amount);
  vat *= spec.fradragsfaktor;
  return {vat, vat_account_of(spec, line, n)};
}

Account_number Check_run::vat_account_of(const Vat_code_spec& spec, const Daybook_entry& line, int n) const {
  const Account_description vat_account = in_.book.chart_of_accounts().find_account_by_text(spec.vat_account);
  if (!vat_account.is_valid())
    throw daybook_error(Message_builder() << "Momskonto \"" << spec.vat_account << "\" for momskode \"" << line.moms
                                          << "\" findes ikke",
                        n);
  // A VAT posting must land where postings may go: on a sum, text or control account it
  // would make a journal that the book can never read back.
  if (!vat_account.is_posting_account() || in_.book.is_debtor_account(Account_or_invoice_number(vat_account.number())))
    throw daybook_error(Message_builder() << "Momskonto \"" << spec.vat_account << "\" for momskode \"" << line.moms
                                          << "\" er ikke en konto, der kan posteres på",
                        n);
  return vat_account.number();
}

void Check_run::warn_on_account(const Transaction_or_invoice_number& voucher, const Account_or_invoice_number& account,
                                const Account_description& description, const Money& net, int n) {
  if (in_.warnings == nullptr) return;
  if (account.is_account())
    warn_account_sign(voucher, description, net, n);
  else if (!in_.invoice_number.is_valid())
    in_.journal.check_settlement(in_.invoices, voucher.transaction_number(), account.invoice_number(), net,
                                 invoice_balances_, n, *in_.warnings);
}

Account_or_invoice_number Check_run::contra_account_of(const Daybook_entry& line,
                                                       const Account_or_invoice_number& account,
                                                       const Transaction_or_invoice_number& voucher,
                                                       const Simple_date& date, const Money& amount, int n) {
  const Account_or_invoice_number contra = in_.book.account_or_invoice_number_from_text(line.modkonto);
  if (in_.book.is_debtor_account(contra))
    throw daybook_error(Message_builder() << "Der kan ikke konteres direkte på konto \"" << line.modkonto
                                          << "\", da denne er debitorsamlekonto - kontér på fakturanummer i stedet",
                        n);
  if (contra.is_invoice())
    check_contra_invoice(line, contra, account, voucher, date, amount, n);
  else
    check_contra_chart_account(line, contra, account, voucher, amount, n);
  return contra;
}

// A payment of an invoice or credit note: it must exist and be issued by the line's date.
void Check_run::check_contra_invoice(const Daybook_entry& line, const Account_or_invoice_number& contra,
                                     const Account_or_invoice_number& account,
                                     const Transaction_or_invoice_number& voucher, const Simple_date& date,
                                     const Money& amount, int n) {
  check_invariant(!in_.invoice_number.is_valid(), "check", "!new_invoice.is_valid()");
  if (contra == account) throw daybook_error("Posteringskonto og modregningskonto er den samme", n);
  if (!in_.invoices.contains(contra.invoice_number()))
    throw daybook_error(Message_builder() << "Faktura/Kreditnota \"" << contra.to_text() << "\" findes ikke", n);
  const Invoice invoice = in_.invoices.get_by_number(contra.invoice_number());
  if (date < invoice.invoice_date)
    throw daybook_error(Message_builder() << invoice.kind_text() << " " << contra.to_text()
                                          << " var ikke udstedt på transaktionsdatoen " << line.dato,
                        n);
  if (in_.warnings != nullptr)
    in_.journal.check_settlement(in_.invoices, voucher.transaction_number(), contra.invoice_number(), -amount,
                                 invoice_balances_, n, *in_.warnings);
}

// The contra account is where the money went or came from: a regular account, usually a
// bank or cash account.
void Check_run::check_contra_chart_account(const Daybook_entry& line, const Account_or_invoice_number& contra,
                                           const Account_or_invoice_number& account,
                                           const Transaction_or_invoice_number& voucher, const Money& amount,
                                           int n) const {
  const Account_description description = in_.book.chart_of_accounts().find_account(contra);
  if (!description.is_valid() || !description.is_posting_account())
    throw daybook_error(Message_builder() << "Konto \"" << line.modkonto << "\"\ner ikke en gyldig bank/kasse konto",
                        n);
  if (account.is_account() && contra.account_number() == account.account_number())
    throw daybook_error("Posteringskonto og modregningskonto er den samme", n);
  if (in_.warnings == nullptr) return;
  if (is_income(description) || is_expense(description))
    *in_.warnings << "kassekladde linje " << n << ", bilag " << voucher << ": Konto " << description.number()
                  << ",der er angivet som bank/kasse,\ner en driftkonto og ikke en statuskonto.\n"
                     "Vær opmærksom på at momskode for bank/kasse IKKE tages i betragtning\n\n";
  warn_account_sign(voucher, description, -amount, n);
}

// Income is normally posted as a credit and expenses as a debit. Only with a warnings stream.
void Check_run::warn_account_sign(const Transaction_or_invoice_number& voucher, const Account_description& description,
                                  const Money& posted, int n) const {
  if (posted.is_null()) return;
  if (is_income(description) && !posted.is_negative())
    *in_.warnings << "kassekladde linje " << n << ", bilag " << voucher << ": Der er posteret en omkostning på konto "
                  << description.number() << ", der normalt anvendes til indtægter\n\n";
  else if (is_expense(description) && posted.is_negative())
    *in_.warnings << "kassekladde linje " << n << ", bilag " << voucher << ": Der er posteret en indtægt på konto "
                  << description.number() << ", der normalt anvendes til omkostninger\n\n";
}

void Check_run::post(const Transaction_or_invoice_number& voucher, const Simple_date& date, const std::string& text,
                     const Account_or_invoice_number& account, const Money& amount) {
  pending_.push_back({voucher, date, text, account, amount});
  running_sum_ += amount;
}

// Consecutive lines with the same bilag text form one transaction; empty lines do not
// interrupt it. Only a reused number that is allowed lets a new date start a new one.
bool Check_run::transaction_ends_after(const std::vector<Daybook_entry>& lines, std::size_t index) const {
  if (!open_voucher_.is_valid()) return false;
  if (index + 1 == lines.size()) return true;
  const Daybook_entry& next = lines[index + 1];
  if (next.is_empty()) return false;
  return next.bilag != open_bilag_ ||
         (in_.temporary_settings.allow_reused_transaction_number && Simple_date(next.dato) != open_date_);
}

// A transaction must balance for its date before its postings join the result.
void Check_run::end_transaction(int n, std::vector<Posting>& result) {
  logging::log_debug() << "daybook line " << n << " finishing transation " << open_bilag_ << " for date "
                       << open_date_.to_iso_text();
  if (!running_sum_.is_null())
    throw daybook_error(Message_builder() << "Bilagsnummer " << open_voucher_ << " balancerer ikke for datoen "
                                          << open_date_.to_iso_text() << " - ubalancen er "
                                          << running_sum_.to_signed_text() << " kr",
                        n);
  result.insert(result.end(), pending_.begin(), pending_.end());
  pending_.clear();
  open_bilag_.clear();
  open_voucher_ = Transaction_or_invoice_number();
}

// Every voucher file belongs to a voucher of this daybook or to one posted before; every new
// voucher should have a file.
void Check_run::check_voucher_files(const Daybook_vouchers& daybook_vouchers) const {
  std::set<Transaction_or_invoice_number> with_files;
  for (const Daybook_voucher_record& record : daybook_vouchers.voucher_list()) {
    check_voucher_file(record);
    with_files.insert(record.transaction_number);
  }
  if (in_.warnings != nullptr)
    for (const Transaction_or_invoice_number& number : new_numbers_)
      if (!with_files.contains(number)) *in_.warnings << "Der er ingen bilagsfil for bilag " << number << "\n\n";
}

void Check_run::check_voucher_file(const Daybook_voucher_record& record) const {
  // The name the user attached the file under; paths hold UTF-8 here.
  const std::string file = record.original_filename.string();
  const Transaction_or_invoice_number& number = record.transaction_number;
  if (new_numbers_.contains(number)) return;
  if (!number.is_valid() || in_.journal.contains_transaction_number(number)) {
    warn_voucher_file_passed_over(file, number);
    return;
  }
  if (number.is_invoice())
    throw std::runtime_error(Message_builder() << "Bilagsfilen \"" << file << "\" hører til faktura "
                                               << number.to_text() << ", som ikke er bogført\n");
  throw std::runtime_error(Message_builder() << "Bilagsfilen \"" << file << "\" hører til bilag " << number
                                             << ", som ikke findes i kassekladden og ikke tidligere er bogført\n");
}

// A file without a number, or of a voucher posted before: nothing of this daybook.
void Check_run::warn_voucher_file_passed_over(const std::string& file,
                                              const Transaction_or_invoice_number& number) const {
  if (in_.warnings == nullptr) return;
  if (!number.is_valid())
    *in_.warnings << "Der er ikke angivet bilags- eller fakturanummer for filen \"" << file
                  << "\"; den vil derfor blive oversprunget\n\n";
  else if (number.is_invoice())
    *in_.warnings << "Bilagsfilen \"" << file << "\" hører til faktura " << number.to_text()
                  << ", som er bogført tidligere\n\n";
  else
    *in_.warnings << "Bilagsfilen \"" << file << "\" hører til bilag " << number
                  << ", som ikke findes i kassekladden men er bogført tidligere\n\n";
}

}  // namespace

// The phases of the check:
//   - before the lines: something to check, and an invoice number not yet used;
//   - each line, as Check_run::check_line lists: voucher, date, account, amount, VAT,
//     warnings, postings;
//   - after each line: a transaction that ends must balance for its date;
//   - after the lines: the voucher files against the vouchers.
// Any error inside a line that is not already a daybook error gets that line's number.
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

  Check_run run({*this, book, invoices, invoice_number, vat_codes, first_day, last_day, backup_settings,
                 temporary_settings, warnings});
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const int n = static_cast<int>(index + 1);
    try {
      if (!lines[index].is_empty()) run.check_line(lines[index], n);
      if (run.transaction_ends_after(lines, index)) run.end_transaction(n, result);
    } catch (const daybook_error&) {
      throw;
    } catch (const std::exception& error) {
      throw daybook_error(error.what(), n);
    }
  }
  run.check_voucher_files(daybook_vouchers);
}

}  // namespace valnor
