#pragma once
// The posted voucher files, one row each with its voucher number and stored name, read only.
// Moving the cursor tells the rows, which remember the cell for the next showing.

#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/voucher_files/posted_voucher_files.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/callbacks.h"

#include <set>

namespace valnor {

class Vouchers;
struct Vouchers_panel_context;

class Vouchers_table : public General_display_table {
public:
  // The rows of the list on the context, the cursor where they say it starts. The actions run
  // "&Vis fil" (a double click too) and the export of the selected files; both must outlive
  // the table.
  Vouchers_table(int x, int y, int w, int h, const Vouchers& vouchers, Vouchers_panel_context& context,
                 const Transaction_or_invoice_number& number, Callback* show, Callback* export_selected);
  ~Vouchers_table() override;

  Posted_voucher_files& files() { return files_; }
  // The files of the selected rows, in the list's order.
  std::set<Voucher_record> selected_records() const;

  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;
  void cursor_moved(int row, int column) override;
  bool print_key() override;

private:
  Posted_voucher_files files_;
  Callback* show_;
  Callback* export_selected_;
};

}  // namespace valnor
