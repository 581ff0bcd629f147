#pragma once
// The voucher files attached before posting, in a modal dialogue: the table of the files
// with the buttons that show, add, note, remove and export them. The daybook opens it on the
// book's own list; an invoice being written opens it on its own list and number.

#include "core/transaction_or_invoice_number.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

namespace valnor {

class Book;
class Daybook_vouchers;
class Daybook_vouchers_table;
class Talvero_user_files;

class Daybook_vouchers_dialogue : public Dialogue_window {
public:
  // The daybook's own files, each with its number.
  explicit Daybook_vouchers_dialogue(Book& book);
  // The files of the list (null: the book's own); a set number takes every file added and
  // hides the number column. The hint names the key that leads back.
  Daybook_vouchers_dialogue(Book& book, Daybook_vouchers* list, const std::string& title,
                            const Transaction_or_invoice_number& number, const std::string& hint);
  ~Daybook_vouchers_dialogue() override;

  // The buttons' commands; each tells the user what failed and shows the rows anew.
  void add_files_handler();
  void add_note_handler();
  // A copy of each selected file, opened in its own program.
  void show_file_handler();
  void export_handler();

  Daybook_vouchers_table& table() const { return *table_; }

private:
  Talvero_user_files& settings() const;

  Book& book_;
  Daybook_vouchers_table* table_ = nullptr;
};

// The dialogue run modally, as the view catalogue opens it: the daybook's own files, or those
// of the invoice or credit note being written, under its title and hint.
void run_daybook_vouchers_dialogue(Book& book, Daybook_vouchers* list, const Transaction_or_invoice_number& number,
                                   Voucher_files_owner owner);

}  // namespace valnor
