#pragma once
// The chart-of-accounts view's table: every account of the book with its settings and its
// balance, one whole row chosen, and a context menu of what can be done with the row's
// account.

#include "core/bounded_int.h"
#include "talvero_engine/ledger/chart_editor.h"
#include "talvero_engine/ledger/chart_of_accounts_rows.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/callbacks.h"

#include <vector>

namespace valnor {

class Book;

// The view's actions that the context menu offers; they outlive the table.
struct Layout_actions {
  Callback* show_account = nullptr;
  Callback* edit_account = nullptr;
  Callback* new_account = nullptr;
  Callback* delete_account = nullptr;
};

class Layout_panel_table : public General_display_table {
public:
  // The book and the view's current account outlive the table; the table keeps the current
  // account equal to its cursor row's.
  Layout_panel_table(int x, int y, int w, int h, Book& book, Account_number& current_account,
                     const Layout_actions& actions);
  ~Layout_panel_table() override;

  // Lists the book's chart anew, with the cursor on the first account from the focus on, or
  // else from the current account on.
  void populate(Account_number focus);

  // The cursor row's account; unset when the chart is empty.
  Account_number get_result() const;

  void cursor_moved(int row, int column) override;
  // The row's entries ("Vis &konto" for an account that takes postings, "R&edigér konto",
  // "&Indsæt konto" and "Slet konto" where the book can be changed), then the table's copy
  // entries.
  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;

private:
  Callback* action_of(Chart_action action) const;

  Book& book_;
  Account_number& current_account_;
  Layout_actions actions_;
  Chart_of_accounts_rows rows_;
  // The entries the menu shows, whose labels the menu items point into.
  std::vector<Chart_menu_entry> menu_;
};

}  // namespace valnor
