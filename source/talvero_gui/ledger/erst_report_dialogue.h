#pragma once
// The ERST report: for each account of the authority's standard chart, the book's accounts
// that feed it with their balances, their sum and the sum in whole kroner; and with F12 the
// overview copied and the report file written that the authority's upload takes.

#include "talvero_engine/ledger/erst_report_rows.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

namespace valnor {

class Book;

class ERST_reporting_table : public General_display_table {
public:
  // The rows outlive the table.
  ERST_reporting_table(int x, int y, int w, int h, const Erst_report_rows& rows);
  ~ERST_reporting_table() override;
};

class ERST_report_dialogue : public Dialogue_window {
public:
  // The book and the rows outlive the dialogue; the title also heads the printout.
  ERST_report_dialogue(const Book& book, const std::string& title, const Erst_report_rows& rows);
  ~ERST_report_dialogue() override;

  // F12. For a book not yet closed the user confirms first; then the table goes to the
  // clipboard and the report into the file the user chooses. Every failure is shown, and the
  // dialogue stays open.
  void create_report_file();

  ERST_reporting_table& table() const { return *table_; }

private:
  const Book& book_;
  const Erst_report_rows& rows_;
  ERST_reporting_table* table_ = nullptr;
};

// Runs the dialogue modally on the caller's stack.
void run_erst_report_dialogue(const Book& book, const std::string& title, const Erst_report_rows& rows);

}  // namespace valnor
