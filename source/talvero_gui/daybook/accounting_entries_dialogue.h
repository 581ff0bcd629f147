#pragma once
// The simulated entries: what posting the daybook would put into the journal, with each
// account's balance after every entry, and the button that posts it.

#include "talvero_engine/book/posting.h"
#include "talvero_engine/daybook/accounting_entry_rows.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/callbacks.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>
#include <vector>

namespace valnor {

class Book;

class Accounting_entries_table : public General_display_table {
public:
  Accounting_entries_table(int x, int y, int w, int h, const Book& book, const std::vector<Posting>& postings);
  ~Accounting_entries_table() override;

private:
  Accounting_entry_rows rows_;
};

class Accounting_entries_dialogue : public Dialogue_window {
public:
  // The flag is set only by "Bogfør kladden (F10)".
  Accounting_entries_dialogue(const std::string& title, const Book& book, const std::vector<Posting>& postings,
                              bool* commit_requested);
  ~Accounting_entries_dialogue() override;

  // The table takes the focus as the dialogue comes on screen, so its keys (ctrl+K copies
  // every entry) work at once.
  void show() override;

  void request_commit();
  void print();
  Accounting_entries_table& table() const { return *table_; }

private:
  bool* commit_requested_;
  Accounting_entries_table* table_ = nullptr;
};

// Runs the dialogue modally on the caller's stack.
void run_accounting_entries_dialogue(const std::string& title, const Book& book, const std::vector<Posting>& postings,
                                     bool& commit_requested);

}  // namespace valnor
