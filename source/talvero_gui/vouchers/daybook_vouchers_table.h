#pragma once
// The voucher files attached before posting, one row each: the voucher number (unless every
// file goes under one fixed number), the stem of the file's name and its type. The user
// renumbers and renames a file by typing into its cells, removes files, and adds files by
// dropping them on the table.

#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/voucher_files/daybook_voucher_files.h"
#include "ui_toolkit/tables/expanding_input_table.h"
#include "ui_toolkit/windows/callbacks.h"

#include <filesystem>
#include <vector>

namespace valnor {

class Book;
class Daybook_vouchers;
class Talvero_user_files;

class Daybook_vouchers_table : public Expanding_input_table {
public:
  // The files of the list (null: the book's own daybook voucher list) as
  // Daybook_voucher_files shows them; an unset number gives the number column. show_file
  // runs "&Vis fil" and must outlive the table.
  Daybook_vouchers_table(int x, int y, int w, int h, Book& book, Daybook_vouchers* list,
                         const Transaction_or_invoice_number& number, Callback* show_file);
  ~Daybook_vouchers_table() override;

  Daybook_voucher_files& files() { return files_; }

  // Every row again from the list, in its order.
  void update_table();
  // The files of the selected rows, in the list's order.
  Daybook_voucher_set selected_records() const;
  // After the user confirmed: the selected rows' files go.
  void remove_selected();
  // The editor of the one selected row's number or name cell.
  void edit_transaction_number();
  void edit_file_name();

  // Attaches the files under the table's number, tells the user of each file that could not
  // be attached or whose name had to be cut, and shows the rows again.
  void add_files(const std::vector<std::filesystem::path>& paths);
  // The same for files from the chooser, whose folder the settings remember.
  void add_chosen_files(const std::vector<std::filesystem::path>& paths, Talvero_user_files& settings);

  void files_dropped(const std::vector<std::filesystem::path>& paths) override;
  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;
  std::vector<Fl_Menu_Item> empty_table_menu_items() override;
  // A typed number or name goes to the list; what the list refuses is shown, and the cell
  // shows the file's entry again.
  void data_changed() override;
  bool print_key() override;

private:
  // The rows as the files' rows are now, the cursor kept inside them.
  void fill();
  // An edit still open is stored and applied first.
  void commit_edit();
  void show_additions(const std::vector<Daybook_voucher_files::Addition>& additions);
  // False when the list refused the typed number.
  bool apply_number(int row);
  void apply_name(int row);
  // The cell shows what the row's entry says.
  void show_entry(int row, int column);
  bool one_row_selected() const;
  void edit_cell(int column);

  Daybook_voucher_files files_;
  Callback* show_file_;
  Callback edit_number_call_;
  Callback edit_name_call_;
  Callback remove_call_;
};

}  // namespace valnor
