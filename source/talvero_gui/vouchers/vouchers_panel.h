#pragma once
// The view "Oversigt over bilagsfiler": every posted voucher file of the book, with which the
// user opens a copy of a file and copies files out of the book. It never changes the book,
// so it works alike in write-protected and closed books.

#include "talvero_engine/vouchers/voucher_record.h"
#include "ui_toolkit/windows/panel.h"

#include <set>

namespace valnor {

class View_host;
class Vouchers_table;

class Vouchers_panel : public Panel {
public:
  // Built on the host's book and its voucher-files context, with the cursor on the first file
  // of the voucher the host was asked for, else where the user left it.
  explicit Vouchers_panel(View_host& host);
  ~Vouchers_panel() override;

  void print() override;
  void focus_when_shown() override;

  // "Vis fil (F4)": a copy of the cursor row's file, opened in its own program.
  void show_file();
  // "Eksportér valgte filer (F5)" and "Eksportér alle filer (F6)".
  void export_selected();
  void export_all();

  Vouchers_table& table() const { return *table_; }

private:
  // Copies the files into a folder the user chooses, asking about each file already there.
  void export_files(const std::set<Voucher_record>& records);

  View_host& host_;
  Vouchers_table* table_ = nullptr;
};

// The view among those the main window offers.
void install_vouchers_view();

}  // namespace valnor
