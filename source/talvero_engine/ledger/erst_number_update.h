#pragma once
// The copying of ERST account numbers from another chart (a standard chart or another book's)
// onto the matching accounts of the book: which accounts it would change, the questions the
// user answers on the way, and the changes taken into the book as one.

#include "core/bounded_int.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/erst_chart.h"

#include <string>
#include <vector>

namespace valnor {

class Book;
class Standard_charts;

// An account of the book that the other chart gives another ERST number.
struct Erst_number_change {
  // As the book has it.
  Account_description account;
  Erst_account_number source_number;

  // The account has a number of its own, so the user is asked before it is replaced.
  bool replaces_a_number() const { return account.erst_account_number().is_valid(); }
};

class Erst_number_update {
public:
  // The first choice of the list of sources: another book's chart.
  static constexpr const char* other_book_choice = "-- Opdatér fra kontoplan i et eksisterende regnskab";

  // What the user chooses the source from: another book's chart, then the standard charts,
  // the greatest name first.
  static std::vector<std::string> source_choices(const Standard_charts& charts);

  // The income, expense, asset and liability accounts of the book's chart that the source
  // chart also has, with an ERST number there that differs from the account's own; in number
  // order. Sum and text accounts never change.
  Erst_number_update(const Chart_of_accounts& book_chart, const Chart_of_accounts& source);

  const std::vector<Erst_number_change>& changes() const { return changes_; }

  // "Konto <number>, <name>,\n har ERST-konto <current>\nSkal dette overskrives med
  // ERST-konto\n<source>\n?", the numbers with their texts in the standard chart.
  static std::string replace_question(const Erst_number_change& change, const Erst_chart& erst_chart);
  // "Fejl ved opdatering af konto <number>, <name>\n med ERST-konto <source>:\n<error>".
  static std::string error_question(const Erst_number_change& change, const Erst_chart& erst_chart,
                                    const std::string& error);

  // Takes the source's number for the account, once the standard chart allows it for the
  // account's type. Throws the refusal of the mapping check ("Konto <n> henviser til ERST-konto
  // <e>, der ..."); nothing is taken then.
  void take(const Erst_number_change& change, const Erst_chart& erst_chart);
  // The accounts with the numbers taken so far.
  const std::vector<Account_description>& taken() const { return taken_; }

  // Puts every number taken into the book as one change of its chart, saved once. A refusal
  // (Closed_chart_error, the book's own) or a failed save changes nothing; with nothing taken
  // nothing is written.
  void apply(Book& book) const;

private:
  std::vector<Erst_number_change> changes_;
  std::vector<Account_description> taken_;
};

}  // namespace valnor
