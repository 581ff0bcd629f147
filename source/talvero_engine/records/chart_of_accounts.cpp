/*
 * Holds a book's accounts ordered by number, together with an index from the case-folded names and
 * shortcuts of non-text accounts to their numbers. add_account, update_account and delete_account
 * keep the two maps in step, and check every clash before changing either. Lookups by text try the
 * index first and then read the text as an account number. read_chart_of_accounts builds the chart
 * row by row through add_account and refuses rows out of number order; write_chart_of_accounts
 * writes it back in number order under a fixed header.
 */
#include "talvero_engine/records/chart_of_accounts.h"

#include <iterator>
#include <stdexcept>

#include "core/checks.h"
#include "core/csv.h"
#include "core/invoice_number.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/records/book_file.h"
#include "talvero_engine/records/locase_key.h"

namespace valnor {

namespace {

// The column names written as the first row; each following row comes from account_to_row.
const csv::Row header = {"Kontonummer", "Tekst",   "Kontotype",           "Genvej",
                         "Momskode",    "Sum fra", "Saldo i kladdevindue", "ERST kontonummer"};

}  // namespace

Chart_of_accounts::Chart_of_accounts(const std::filesystem::path& path) {
  // Goes through read_unprotected_file, whereas read_chart_of_accounts_file goes through
  // read_book_file.
  read_unprotected_file(path, "kontoplan", [&](std::istream& input) { *this = read_chart_of_accounts(input); });
}

// Names and shortcuts of non-text accounts share one key space, so that a typed text can
// never mean two accounts.
void Chart_of_accounts::check_key(const std::string& text) const {
  const auto found = name_index_.find(locase_key(text));
  if (found != name_index_.end())
    throw std::runtime_error(Message_builder() << "Navnet \"" << text << "\" er allerede brugt til konto "
                                               << found->second);
}

namespace {

// A shortcut with the key of the account's own name would make one key stand for two texts.
void refuse_shortcut_like_name(const Account_description& account) {
  // Example: name "Bank" with shortcut "bank" is refused here. check_key alone would let it pass,
  // because neither key is in the index yet when both are checked.
  if (!account.shortcut().empty() && locase_key(account.shortcut()) == locase_key(account.name()))
    throw std::runtime_error(Message_builder() << "Navnet \"" << account.shortcut() << "\" er allerede brugt til konto "
                                               << account.number());
}

}  // namespace

// Every check comes before the first change, so a refused account leaves no trace.
void Chart_of_accounts::add_account(const Account_description& new_account) {
  check_precondition(new_account.is_valid(), "add_account", "new_account.is_valid()");
  // A duplicate number is refused before any key is looked at.
  if (account_descriptions_.contains(new_account.number()))
    throw std::runtime_error(Message_builder() << "Konto " << new_account.number() << " findes allerede i kontoplanen");
  // Text accounts are stored but never indexed, so their names and shortcuts may repeat and may
  // equal other accounts' keys.
  if (new_account.type() != Account_type::text) {
    check_key(new_account.name());
    if (!new_account.shortcut().empty()) check_key(new_account.shortcut());
    refuse_shortcut_like_name(new_account);
    name_index_.emplace(locase_key(new_account.name()), new_account.number());
    // Neither emplace can meet an existing key: both keys were checked above, and
    // refuse_shortcut_like_name ensures the two differ from each other.
    if (!new_account.shortcut().empty()) name_index_.emplace(locase_key(new_account.shortcut()), new_account.number());
  }
  account_descriptions_.emplace(new_account.number(), new_account);
}

// The key test never exempts the account's own keys: a rename that only changes letter case
// is refused like any other clash, naming the account itself.
void Chart_of_accounts::update_account(const Account_description& updated_account) {
  check_precondition(updated_account.is_valid(), "update_account", "updated_account.is_valid()");
  const auto old = account_descriptions_.find(updated_account.number());
  check_precondition(old != account_descriptions_.end(), "update_account", "old != account_descriptions.end()");
  const Account_description& before = old->second;
  const bool was_indexed = before.type() != Account_type::text;
  const bool is_indexed = updated_account.type() != Account_type::text;

  // Between two indexed kinds only texts that changed (as text, so letter case counts) are
  // touched; a change to or from a text account moves all of them.
  bool drop_name = false, drop_shortcut = false, add_name = false, add_shortcut = false;
  // Example: renaming "Kasse" to "KASSE" sets drop_name and add_name, and check_key("KASSE") then
  // finds the account's own old key and throws. Turning a text account into a posting one adds
  // both of its keys.
  if (was_indexed && is_indexed) {
    const bool shortcut_changed = updated_account.shortcut() != before.shortcut();
    drop_name = add_name = updated_account.name() != before.name();
    drop_shortcut = shortcut_changed && !before.shortcut().empty();
    add_shortcut = shortcut_changed && !updated_account.shortcut().empty();
  } else if (is_indexed) {
    add_name = true;
    add_shortcut = !updated_account.shortcut().empty();
  } else if (was_indexed) {
    drop_name = true;
    drop_shortcut = !before.shortcut().empty();
  }

  if (add_name) check_key(updated_account.name());
  if (add_shortcut) check_key(updated_account.shortcut());
  // Runs whenever the result is indexed, even if neither text changed, because this compares the
  // name with the shortcut rather than with the index.
  if (is_indexed) refuse_shortcut_like_name(updated_account);

  // The index changes only after every check has passed, so a refused update leaves both maps as
  // they were.
  if (drop_name) name_index_.erase(locase_key(before.name()));
  if (drop_shortcut) name_index_.erase(locase_key(before.shortcut()));
  if (add_name) name_index_.emplace(locase_key(updated_account.name()), updated_account.number());
  if (add_shortcut) name_index_.emplace(locase_key(updated_account.shortcut()), updated_account.number());
  old->second = updated_account;
}

void Chart_of_accounts::delete_account(Account_number number) {
  const auto found = account_descriptions_.find(number);
  // Deleting an unknown number does nothing.
  if (found == account_descriptions_.end()) return;
  const Account_description& account = found->second;
  if (account.type() != Account_type::text) {
    name_index_.erase(locase_key(account.name()));
    if (!account.shortcut().empty()) name_index_.erase(locase_key(account.shortcut()));
  }
  account_descriptions_.erase(found);
}

std::string Chart_of_accounts::plausibility_warning() const {
  // The year-end close carries status accounts forward and closes operating accounts; it
  // expects all operating accounts to come first.
  const Account_description* last_status_account = nullptr;
  // Walks in number order. Example: status 1000 followed by operating 3000 warns, naming that
  // pair, while operating followed by status does not. Accounts of neither kind leave the
  // remembered status account as it is.
  for (const auto& [number, account] : account_descriptions_) {
    if (account.is_status_account()) {
      last_status_account = &account;
    } else if (account.is_operating_account() && last_status_account != nullptr) {
      return Message_builder() << "Der er muligvis et problem i kontoplanen:\nStatuskonto \""
                               << last_status_account->number() << ", " << last_status_account->name()
                               << "\"\nefterfølges af en driftkonto \"" << number << ", " << account.name()
                               << "\"\nDette kan give problemer ved afslutning af regnskabet!\n";
    }
  }
  // Empty text means no problem was found.
  return {};
}

Account_number Chart_of_accounts::account_number_for_name_or_shortcut(std::string_view text) const {
  const auto found = name_index_.find(locase_key(text));
  // A default Account_number means no match.
  return found == name_index_.end() ? Account_number() : found->second;
}

Account_description Chart_of_accounts::find_account(const Account_or_invoice_number& number) const {
  // Invoice numbers and invalid numbers give an empty description.
  if (!number.is_account() || !number.is_valid()) return {};
  const auto found = account_descriptions_.find(number.account_number());
  return found == account_descriptions_.end() ? Account_description() : found->second;
}

Account_description Chart_of_accounts::find_account_by_text(std::string_view text) const {
  Account_number number = account_number_for_name_or_shortcut(text);
  // A name or shortcut wins over a number with the same text. Example: "1000" is tried as account
  // 1000 only when no account uses "1000" as a name or shortcut.
  if (!number.is_valid()) number = Account_number(text);
  return find_account(Account_or_invoice_number(number));
}

Account_or_invoice_number Chart_of_accounts::account_or_invoice_number_from_text(std::string_view text,
                                                                                  bool allow_invoice) const {
  // With allow_invoice set, text shaped like an invoice number wins over any account lookup.
  if (allow_invoice && looks_like_invoice_number(text.data(), text.size()))
    return Account_or_invoice_number(Invoice_number(text));
  // An unknown text gives the number of an empty description.
  return Account_or_invoice_number(find_account_by_text(text).number());
}

Account_number Chart_of_accounts::next_posting_account(Account_number number) const {
  // upper_bound starts strictly after number, so number itself is never returned; accounts that
  // are not posting accounts are skipped.
  for (auto it = account_descriptions_.upper_bound(number); it != account_descriptions_.end(); ++it)
    if (it->second.is_posting_account()) return it->first;
  return {};
}

Account_number Chart_of_accounts::previous_posting_account(Account_number number) const {
  // lower_bound finds the first entry not below number, and stepping back before each test keeps
  // the search strictly below it.
  for (auto it = account_descriptions_.lower_bound(number); it != account_descriptions_.begin();) {
    --it;
    if (it->second.is_posting_account()) return it->first;
  }
  return {};
}

Account_number Chart_of_accounts::first_posting_account() const { return next_posting_account(Account_number()); }

Account_number Chart_of_accounts::last_posting_account() const {
  for (auto it = account_descriptions_.rbegin(); it != account_descriptions_.rend(); ++it)
    if (it->second.is_posting_account()) return it->first;
  return {};
}

Account_number Chart_of_accounts::previous_account_number(Account_number number) const {
  const auto it = account_descriptions_.lower_bound(number);
  // The nearest existing account below number, whether or not it is a posting account, or the
  // default number when there is none.
  return it == account_descriptions_.begin() ? Account_number() : std::prev(it)->first;
}

Chart_of_accounts read_chart_of_accounts(std::istream& input) {
  Chart_of_accounts chart;
  csv::reader reader(input, true, csv::options{0, true});
  Account_number previous;
  csv::Row row;
  while (reader.get_line(row)) {
    // Rows with every field empty are skipped and take no part in the sequence check.
    if (csv::all_fields_empty(row)) continue;
    try {
      const Account_description account = account_from_row(row);
      // Equal numbers pass this test and are then refused by add_account as duplicates. Example:
      // rows 1000, 1100, 1050 fail on the third.
      if (account.number() < previous) throw std::runtime_error("kontonummer er ude af sekvens");
      chart.add_account(account);
      previous = account.number();
    } catch (const std::exception& error) {
      // Every error in a row, including the ones from add_account, carries the line number. The
      // partly built chart is local, so nothing of it is returned.
      throw std::runtime_error(Message_builder() << "Fejl ved behandling af linie " << reader.line_number()
                                                 << " af kontoplan: " << error.what());
    }
  }
  // When the loop ends, a stream in bad state is reported as a read error rather than returned as
  // a short chart.
  if (input.bad()) throw std::runtime_error("Fejl ved læsning af kontoplan");
  return chart;
}

std::ostream& write_chart_of_accounts(std::ostream& output, const Chart_of_accounts& chart) {
  csv::writer writer(output, header, csv::options{';', true});
  // A header that did not reach the stream is a failed write even when no row follows.
  if (!output) throw std::runtime_error("Fejl under skrivning af kontoplan");
  for (const auto& [number, account] : chart.account_descriptions()) {
    writer.write_row(account_to_row(account));
    // Checked after each row, so writing stops at the first failure the stream shows.
    if (!output) throw std::runtime_error("Fejl ved skrivning af kontoplan");
  }
  return output;
}

Chart_of_accounts read_chart_of_accounts_file(const std::filesystem::path& path) {
  Chart_of_accounts chart;
  // An exception from read_book_file leaves this function without a return, so a partly read chart
  // never reaches the caller.
  read_book_file(path, "kontoplan", [&](std::istream& input) { chart = read_chart_of_accounts(input); });
  return chart;
}

void write_chart_of_accounts_file(const std::filesystem::path& path, const Chart_of_accounts& chart) {
  write_book_file(path, "kontoplan", [&](std::ostream& output) { write_chart_of_accounts(output, chart); });
  logging::log_debug() << "layout saved to \"" << path.string() << "\"";
}

}  // namespace valnor
