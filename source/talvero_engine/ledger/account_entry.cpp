/*
 * Checks and saves the texts a user types for an account. checked_entry validates the fields one
 * by one and turns the typed texts into typed values. It returns either those values or the first
 * problem together with the field it concerns. check_account_entry only reports that problem,
 * while save_account_entry throws it as an Account_entry_error and otherwise adds or updates the
 * account in the book. Helpers turn an index into an account type and write an ERST account as
 * text.
 */
#include "talvero_engine/ledger/account_entry.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/records/vat_code_spec.h"

#include <variant>

namespace valnor {

namespace {

using Field = Account_entry_field;

// What the typed texts read as, once every check has passed.
struct Checked_entry {
  Account_number number;
  Account_type type = Account_type::text;
  Account_number sum_from;
  // Trimmed and in capitals, as the daybook and the VAT table write codes.
  std::string vat_code;
  Erst_account_number erst_number;
};

// The daybook fills in an account's code on its lines and the posting refuses a line whose
// code is not the book's, so a code the book lacks is refused here, where the user can mend
// it, and the user is told which codes there are.
std::string unknown_vat_code_message(const std::string& code, const Vat_codes& vat_codes) {
  std::string known;
  // Codes are joined with ", " in the order all_specs yields them; codes "I25" and "U25" would
  // read "I25, U25".
  for (const auto& [held, specifications] : vat_codes.all_specs()) known += (known.empty() ? "" : ", ") + held;
  return "Momskode \"" + code + "\" findes ikke i regnskabet.\n" +
         (known.empty() ? std::string("Regnskabet har ingen momskoder.") : "Regnskabets momskoder er:\n" + known) +
         "\nLad feltet stå tomt for en konto uden momskode.";
}

// The texts read with a lead-in before the reader's own complaint, as the dialogue shows it.
std::optional<Account_entry_problem> read_account_number(const std::string& text, const std::string& lead,
                                                         Field field, Account_number& number) {
  try {
    number = parse_account_number(text);
    return std::nullopt;
  } catch (const std::runtime_error& error) {
    // The assignment to number happens only after parsing succeeds, so on failure number keeps its
    // old value and the complaint becomes a problem for the given field.
    return Account_entry_problem{lead + error.what(), field};
  }
}

std::variant<Checked_entry, Account_entry_problem> checked_entry(const Account_entry& entry, const Vat_codes& vat_codes,
                                                                 const Erst_chart& erst_chart) {
  Checked_entry checked;
  // The checks run in a fixed order and the first failure is returned, so the dialogue marks one
  // field at a time.
  if (auto problem = read_account_number(entry.number, "Kontonummer: ", Field::number, checked.number))
    return *problem;
  if (entry.name.empty()) return Account_entry_problem{"Kontonavn mangler", Field::name};
  try {
    checked.type = account_type_from_index(entry.type_index);
  } catch (const std::runtime_error& error) {
    return Account_entry_problem{std::string("Kontotype: ") + error.what(), Field::type};
  }
  // For types other than sum types, sum_from stays default-constructed and is passed on as such to
  // the account.
  if (is_sum_account_type(checked.type)) {
    if (auto problem = read_account_number(entry.sum_from, "Sumfra: ", Field::sum_from, checked.sum_from))
      return *problem;
  } else if (!entry.sum_from.empty()) {
    return Account_entry_problem{"Sumfra kan kun angives for sumkonti", Field::sum_from};
  }
  const bool regular = is_regular_account_type(checked.type);
  if (!entry.shortcut.empty() && !regular)
    return Account_entry_problem{"Genvej kan kun angives for regulære konti", Field::shortcut};
  // Normalised before the emptiness test, so a code typed as blanks only counts as none.
  checked.vat_code = normalize_vat_code(entry.vat_code);
  if (!checked.vat_code.empty()) {
    // Only income and expense types may carry a code, so any other type is refused before the code
    // is looked up.
    if (checked.type != Account_type::income && checked.type != Account_type::expense)
      return Account_entry_problem{"Momskode kan kun angives for driftkonti", Field::vat_code};
    if (!vat_codes.is_defined(checked.vat_code))
      return Account_entry_problem{unknown_vat_code_message(checked.vat_code, vat_codes), Field::vat_code};
  }
  if (entry.show_balance && !regular)
    return Account_entry_problem{"Saldovisning i kassekladde kan kun angives for regulære konti", Field::show_balance};
  if (!entry.erst_number.empty()) {
    const std::string lead = "ERST kontonummer: ";
    if (!regular) return Account_entry_problem{lead + "kan kun angives for regulære konti", Field::erst_number};
    // The ERST number is checked against the chart only after the account's number and type are
    // known, since check_mapping takes all three.
    checked.erst_number = erst_field_number(entry.erst_number);
    if (!checked.erst_number.is_valid())
      return Account_entry_problem{lead + "'" + entry.erst_number + "' er ikke gyldigt", Field::erst_number};
    try {
      erst_chart.check_mapping(checked.number, checked.type, checked.erst_number);
    } catch (const std::runtime_error& error) {
      return Account_entry_problem{lead + error.what(), Field::erst_number};
    }
  }
  return checked;
}

}  // namespace

Account_entry_error::Account_entry_error(const Account_entry_problem& problem)
    : std::runtime_error(problem.message), field(problem.field) {}

Account_type account_type_from_index(int index) {
  // Accepts 0 through the numeric value of Account_type::text; any index outside that range throws
  // before the cast, for example -1.
  if (index < 0 || index > static_cast<int>(Account_type::text))
    throw std::runtime_error("account_type_from_index: range error");
  return static_cast<Account_type>(index);
}

Erst_account_number erst_field_number(const std::string& text) { return Erst_account_number(text); }

std::string erst_account_text(const Erst_account& account) {
  // An invalid number gives an empty text. Otherwise the result is "<number>, <mark>, <text>",
  // with the mark and its comma left out when the mark is empty.
  if (!account.number.is_valid()) return "";
  std::string text = account.number.to_text() + ", ";
  if (!account.mark.empty()) text += account.mark + ", ";
  return text + account.text;
}

std::optional<Account_entry_problem> check_account_entry(const Account_entry& entry, const Vat_codes& vat_codes,
                                                         const Erst_chart& erst_chart) {
  auto result = checked_entry(entry, vat_codes, erst_chart);
  // Moves the problem out of the local variant, which is discarded on return anyway.
  if (auto* problem = std::get_if<Account_entry_problem>(&result)) return std::move(*problem);
  return std::nullopt;
}

Account_number save_account_entry(Book& book, const Account_entry& entry, bool existing, const Erst_chart& erst_chart) {
  const auto result = checked_entry(entry, book.vat_codes(), erst_chart);
  if (const auto* problem = std::get_if<Account_entry_problem>(&result)) throw Account_entry_error(*problem);
  const Checked_entry& checked = std::get<Checked_entry>(result);
  // The balance display is stored only together with a regular account type.
  const Account_description account(checked.number, entry.name, checked.type, entry.shortcut, checked.vat_code,
                                    checked.sum_from, is_regular_account_type(checked.type) && entry.show_balance,
                                    checked.erst_number);
  // existing chooses between updating and adding; either way the parsed account number is
  // returned.
  if (existing)
    book.update_account(account);
  else
    book.add_account(account);
  return checked.number;
}

}  // namespace valnor
