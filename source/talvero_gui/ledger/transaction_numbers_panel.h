#pragma once
// The transaction numbers view ("Oversigt over anvendte bilagsnumre"): the voucher numbers the
// book's journal uses, folded into series of consecutive numbers, one row per series.

#include "talvero_engine/ledger/transaction_number_series.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/panel.h"

namespace valnor {

class Book;
class View_host;

// "nummer" / "fra", "nummer" / "til" and an empty column that takes the width left over; the
// rows are numbered.
class Transaction_numbers_table : public General_display_table {
public:
  // The rows as the journal is now; the book outlives the table.
  Transaction_numbers_table(int x, int y, int w, int h, const Book& book);
  ~Transaction_numbers_table() override;

private:
  Transaction_number_series series_;
};

class Transaction_numbers_panel : public Panel {
public:
  explicit Transaction_numbers_panel(View_host& host);
  ~Transaction_numbers_panel() override;

  void focus_when_shown() override;
  // The table under the headings "Oversigt over anvendte bilagsnumre" and the book's name.
  void print() override;

  Transaction_numbers_table& table() const { return *table_; }

private:
  Transaction_numbers_table* table_ = nullptr;
};

}  // namespace valnor
