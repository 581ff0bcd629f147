#pragma once
// What the chart-of-accounts view decides without drawing: whether the chart may change, the
// context menu of a row, and the changes it makes with the account the cursor goes to after
// each.

#include "core/bounded_int.h"
#include "talvero_engine/records/account_description.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {

class Book;

// A closed book's chart changes only when the temporary settings allow postings in a closed
// book. The view shows the text titled Closed_chart_error::title.
class Closed_chart_error : public std::runtime_error {
public:
  static constexpr const char* title = "Regnskabet er afsluttet";
  Closed_chart_error();
};

enum class Chart_action { show_account, edit_account, new_account, delete_account };

// One entry of a row's context menu; the view adds the table's own copy entries after them.
struct Chart_menu_entry {
  std::string label;
  Chart_action action;
  // Shown with the key Delete.
  bool delete_key = false;
  // A divider follows the entry.
  bool divider_after = false;

  friend bool operator==(const Chart_menu_entry&, const Chart_menu_entry&) = default;
};

class Chart_editor {
public:
  // The book must outlive the editor.
  explicit Chart_editor(Book& book);

  // Throws Closed_chart_error for a closed book unless the temporary settings allow it. A
  // write-protected book is left to the book's own refusal.
  void check_may_change() const;

  // The entries for a row showing the account (unset for a row without one): "Vis &konto" for
  // an income, expense, asset or liability account, "R&edigér konto" for an account of the
  // chart, then "&Indsæt konto" and "Slet konto". A write-protected book is offered no change,
  // so only "Vis &konto" remains there.
  std::vector<Chart_menu_entry> context_menu(Account_number account) const;

  // "Bekræft sletning af konto\n<number>, <name>".
  std::string delete_question(Account_number account) const;

  // Deletes the account through the book. Returns the account the cursor goes to: the
  // greatest number below the deleted one, unset when there is none. Throws
  // Closed_chart_error and the book's refusals; the chart is then as it was.
  Account_number delete_account(Account_number account);

  // Adds the accounts (of a standard chart) through the book, all or none. Returns the account
  // the cursor goes to: the last one added; none given change nothing and give an unset one.
  // Throws Closed_chart_error and the book's refusals; the chart is then as it was.
  Account_number add_accounts(const std::vector<Account_description>& accounts);

private:
  Book& book_;
};

}  // namespace valnor
