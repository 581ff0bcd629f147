#pragma once
// The daybook's grid: one row per daybook line, eight columns with their typed editors. It
// proposes a new line's voucher number, date and contra account, the VAT code of a line's
// account, keeps the balance lines' figures after every change, marks lines with voucher
// files, takes files dropped on a line, and answers F5, F6, F7 and ctrl+z.

#include "core/bounded_int.h"
#include "core/money.h"
#include "talvero_engine/daybook/daybook_balance.h"
#include "talvero_engine/records/daybook_entry.h"
#include "ui_toolkit/tables/expanding_input_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {

class Book;
class View_host;
struct Daybook_position;

// The files of one drop and the voucher number of the line they landed on; unset for a drop
// outside the lines or on a line without a valid number.
struct Dropped_voucher_files {
  Transaction_number number;
  std::vector<std::filesystem::path> paths;
};

class Daybook_table : public Expanding_input_table {
public:
  enum Column { voucher = 0, date, text, account, vat_code, debit, credit, contra_account, column_count };

  // A locked daybook is shown without editing and without the daybook's keys. The table
  // works on the host's book and daybook position, and asks the host for an account's sheet.
  Daybook_table(int x, int y, int w, int h, View_host& host, bool locked);
  ~Daybook_table() override;

  // Replaces every row by the lines, prints them first when asked (the closing text after the
  // rows), leaves one blank row at the end, puts the cursor back where the position says and
  // recomputes once. The table is not dirty afterwards.
  void set_daybook(const std::vector<Daybook_entry>& lines, bool print = false, const std::string& closing_text = {});
  // The lines as typed, in their plain forms, without trailing empty lines; with
  // drop_incomplete_tail also without trailing lines that hold only a voucher number and a date.
  std::vector<Daybook_entry> get_result(bool drop_incomplete_tail);
  // The remembered drop, its paths moved out.
  Dropped_voucher_files take_dropped_files();
  // Recomputes the balance lines' figures and the proposed VAT codes, marks the table dirty
  // and runs the balance action.
  void updated();

  const Money& imbalance() const { return imbalance_; }
  const Shown_account_balances& shown_account_balances() const { return balances_; }
  // The amounts the posting would refuse, as its check names them.
  const std::vector<std::string>& refused_amounts() const { return refused_amounts_; }
  bool dirty() const { return dirty_; }
  void clear_dirty() { dirty_ = false; }

  // Set by the panel; each must outlive the table.
  Callback* balance_action = nullptr;
  Callback* file_drop_action = nullptr;

  bool clear_selected_cells() override;
  void files_dropped(const std::vector<std::filesystem::path>& paths) override;
  Colour_pair cell_colours(int row, int column, bool is_cursor, bool is_selected,
                           const Display_element& element) override;
  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;
  bool handle_keyboard_event() override;
  void data_changed() override { updated(); }
  void cursor_moved(int row, int column) override;
  // A typed or pasted account also sets the line's VAT code to the account's own.
  void set_display_data(int row, int column, const Display_element& element) override;

private:
  bool daybook_key(int key, bool shift);
  void step(int direction);
  void copy_from_row_above(int column);
  void prefill_new_line(int row);
  void show_account_handler();
  // The account column (3) or contra column (7) when the selection is one such cell.
  bool single_account_cell_selected() const;
  Transaction_number voucher_number_of(int row) const;
  // Every row's plain texts, an editor's text included.
  std::vector<Daybook_entry> rows_as_lines() const;

  View_host& host_;
  Book& book_;
  Daybook_position& position_;
  bool locked_;
  Shown_account_balances start_balances_;
  Shown_account_balances balances_;
  Money imbalance_{0};
  std::vector<std::string> refused_amounts_;
  Dropped_voucher_files dropped_;
  bool dirty_ = false;
  Callback show_account_call_;
};

}  // namespace valnor
