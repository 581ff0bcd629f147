#pragma once
// The values typed into the account dialogue, their checks in the order the dialogue makes
// them, and the saving of the account they make.

#include "core/bounded_int.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/account_type.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_engine/records/vat_codes.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace valnor {

class Book;

// The dialogue's fields, as typed.
struct Account_entry {
  std::string number;
  std::string name;
  // The entry chosen in the list of types, in type order; -1 when none is chosen.
  int type_index = -1;
  std::string shortcut;
  std::string vat_code;
  std::string sum_from;
  // "Saldovisning i kassekladde".
  bool show_balance = false;
  std::string erst_number;
};

// The field that gets the focus after a problem.
enum class Account_entry_field { number, name, type, shortcut, vat_code, sum_from, show_balance, erst_number };

struct Account_entry_problem {
  // The text the user reads, with the field's lead-in where the check gives one
  // ("Kontonummer: ", "Kontotype: ", "Sumfra: ", "ERST kontonummer: ").
  std::string message;
  Account_entry_field field;

  friend bool operator==(const Account_entry_problem&, const Account_entry_problem&) = default;
};

// A problem of the typed values, thrown by save_account_entry.
class Account_entry_error : public std::runtime_error {
public:
  explicit Account_entry_error(const Account_entry_problem& problem);
  Account_entry_field field;
};

// The type at a position of the type list, 0 to 9. Throws std::runtime_error
// "account_type_from_index: range error" for any other position.
Account_type account_type_from_index(int index);

// The typed ERST number: the text's leading integer; unset when there is none or it lies
// outside 1..9999.
Erst_account_number erst_field_number(const std::string& text);

// "<number>, <text>", or "<number>, <mark>, <text>" for a marked row; empty for a row without
// a number (the one a standard chart lacks).
std::string erst_account_text(const Erst_account& account);

// The first problem of the typed values, in the dialogue's order: number, name, type, sum-from,
// shortcut, VAT code (read trimmed and in capitals: empty, "-" or one of the VAT codes), the
// balance display, the ERST number (which the standard chart must allow for the account). None
// when they pass; the account's own rules are checked when it is made.
std::optional<Account_entry_problem> check_account_entry(const Account_entry& entry, const Vat_codes& vat_codes,
                                                         const Erst_chart& erst_chart);

// Checks the typed values against the book's VAT codes and adds the account they make (a new
// account) or changes the account of that number (an existing one) through the book, which
// saves the chart at once. Returns the account's number. Throws Account_entry_error with the first problem; the
// account's own rules and the book's refusals ("Regnskabet er skrivebeskyttet", a name in use,
// a type that may not change) throw std::runtime_error, which names no field. Nothing changes
// when it throws.
Account_number save_account_entry(Book& book, const Account_entry& entry, bool existing, const Erst_chart& erst_chart);

}  // namespace valnor
