/*
 * Turns on debtor accounting and keeps the invoice numbering and balances that go with it.
 * Activation checks the whole chart and the chosen account before a Change keeps the chart, the
 * debtor flag, the debtor account and the next invoice number. It then gives the account the
 * reserved shortcut, sets the same state in the master data and in memory, and writes the chart
 * with the master data. Invoice and customer balances are not stored: each query asks the journal
 * for the balance posted on an invoice number, so the answer follows every posting.
 */
#include "talvero_engine/book/book.h"

#include <stdexcept>

#include "core/checks.h"
#include "core/invoice_number.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book_change.h"
#include "talvero_engine/book/book_lookups.h"

namespace valnor {

namespace {

// The reserved shortcut that marks the debtor account; activation refuses it while another account
// holds it.
constexpr std::string_view debtor_shortcut = "&deb";

// The qualified name reaches the pointer-and-length check declared in valnor, not this
// one-argument overload.
bool looks_like_invoice_number(const std::string& text) {
  return valnor::looks_like_invoice_number(text.data(), text.size());
}

}  // namespace

void Book::activate_debtor_accounting(const Account_description& account, Invoice_number first) {
  check_precondition(is_valid(), "activate_debtor_accounting", "is_valid()");
  check_precondition(!debtor_accounting_is_used(), "activate_debtor_accounting", "!debtor_accounting_is_used()");
  // Accounts named like invoice numbers would be taken for invoices once debtor accounting
  // is on, so the whole chart must be free of them first.
  for (const auto& [number, described] : chart_of_accounts_.account_descriptions())
    if (looks_like_invoice_number(described.name()) || looks_like_invoice_number(described.shortcut()))
      throw std::runtime_error(
          Message_builder() << "Konto \"" << account_number_and_name(described)
                            << "\" har et navn eller genvej,\nder starter med 'F' efterfulgt af et ciffer.\n"
                               "Dette fungerer ikke sammen med debitorsystemet, da konti med navne af denne type\n"
                               "anvendes til fakturakonti.\nFor at kunne aktivere debitormodulet, må du derfor "
                               "omdøbe kontoen.");
  // An invalid account number is refused before the journal is asked about it.
  if (!account.number().is_valid()) throw std::runtime_error("Ugyldig debitorkonto");
  const Account_or_invoice_number control(account.number());
  // Only an account with no postings in the journal can become the debtor account.
  if (journal_.has_entries(book_accounts(), control))
    throw std::runtime_error(Message_builder()
                             << "Der findes allerede posteringer på konto " << account.number().value());
  if (account.type() != Account_type::asset)
    throw std::runtime_error(Message_builder() << "Konto " << account.number().value() << " er ikke en aktivkonto");
  // Passes when no account holds the shortcut or when the chosen account already does, so
  // activating with the account that already carries it is allowed.
  const Account_description holder = chart_of_accounts_.find_account_by_text(debtor_shortcut);
  if (holder.is_valid() && holder.number() != account.number())
    throw std::runtime_error(Message_builder() << "Den specielle genvej '&deb' er allerede defineret for konto "
                                               << account_number_and_name(holder));
  // The last check, and still before the Change, so every refusal above leaves memory and files
  // untouched.
  if (!first.is_valid()) throw std::runtime_error("Første fakturanummer er ikke gyldigt");

  Change change(*this);
  change.keep(chart_of_accounts_);
  change.keep(debtor_accounting_used_);
  change.keep(debtor_account_);
  change.keep(next_invoice_number_);
  // The account keeps its ERST number: the ERST overview maps the debtors' balance through it,
  // and a user's mapping lost here would block that report until typed again.
  chart_of_accounts_.update_account(Account_description(account.number(), account.name(), account.type(),
                                                        std::string(debtor_shortcut), "", Account_number(),
                                                        account.show_balance(), account.erst_account_number()));
  // Both the flag and the first number go into the master data as well as into the members, so the
  // master data written below match memory.
  metadata_.set("Debitorregnskab i brug", "ja");
  metadata_.set_next_invoice_number(first);
  debtor_accounting_used_ = true;
  debtor_account_ = account.number();
  next_invoice_number_ = first;
  // One save writes the chart with the master data; the members kept above are put back if it
  // fails before the commit.
  save_with_master_data(chart_of_accounts_);
  change.commit();
}

Account_description Book::get_debtor_account() const {
  check_precondition(is_valid(), "get_debtor_account", "is_valid()");
  return chart_of_accounts_.find_account(Account_or_invoice_number(debtor_account_));
}

void Book::change_next_invoice_number(Invoice_number number) {
  check_precondition(is_valid(), "change_next_invoice_number", "is_valid()");
  check_not_read_only();
  if (!number.is_valid()) throw std::runtime_error("Ugyldig værdi for næste fakturanummer");
  // Setting the current number again returns at once, with no journal comment and no write.
  if (number == next_invoice_number_) return;
  // Empty when no valid next number was set, so the comment then shows an empty old value.
  const std::string old_text = next_invoice_number_.is_valid() ? next_invoice_number_.to_text() : "";
  Change change(*this);
  change.keep(journal_);
  change.keep(next_invoice_number_);
  journal_.add_comment("Næste fakturanummer ændret fra " + old_text + " til " + number.to_text(),
                       Transaction_or_invoice_number());
  metadata_.set_next_invoice_number(number);
  next_invoice_number_ = number;
  save_with_master_data(journal_);
  change.commit();
}

std::vector<Invoice_overview> Book::get_invoices_with_balances() const {
  std::vector<Invoice_overview> rows;
  // An invalid book yields an empty list instead of failing a precondition, unlike the methods
  // that change the book.
  if (!is_valid()) return rows;
  const Book_accounts accounts = book_accounts();
  for (const auto& [number, invoice] : invoices_)
    rows.push_back(Invoice_overview{invoice.customer_uuid, customers_.customer_name(invoice.customer_uuid),
                                    invoice.number, invoice.invoice_date, invoice.due_date, invoice.total,
                                    journal_.balance(accounts, Account_or_invoice_number(invoice.number))});
  return rows;
}

Money Book::get_customer_balance(const std::string& customer_uuid) const {
  Money sum(0);
  if (!is_valid()) return sum;
  const Book_accounts accounts = book_accounts();
  // Sums the journal balances of the customer's invoices: balances of 100 and -40 give 60. An
  // unknown uuid, a customer with no invoices or an invalid book gives 0.
  for (const auto& [number, invoice] : invoices_)
    if (invoice.customer_uuid == customer_uuid)
      sum = sum + journal_.balance(accounts, Account_or_invoice_number(invoice.number));
  return sum;
}

}  // namespace valnor
