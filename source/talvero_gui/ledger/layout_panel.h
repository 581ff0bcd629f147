#pragma once
// The chart-of-accounts view ("Kontoplan"): every account of the book with its settings and
// its balance. From it the user creates, edits, deletes and shows accounts, adds accounts from
// one of the installation's standard charts, and copies ERST numbers from another chart onto
// the book's accounts. Every change goes through the book, which saves the chart at once.

#include "core/bounded_int.h"
#include "ui_toolkit/windows/panel.h"

#include <string>

namespace valnor {

class Book;
class Layout_panel_table;
class View_host;

class Layout_panel : public Panel {
public:
  // Built on the host's book and settings, with the cursor on the account the view was left
  // on (the host's contexts), which the table keeps up to date.
  explicit Layout_panel(View_host& host);
  ~Layout_panel() override;

  void focus_when_shown() override;
  // The table under the headings "Kontoplan" and the book's name.
  void print() override;

  // "&Ny konto": the account dialogue for a new account.
  void new_account_handler();
  // "R&edigér konto": the account dialogue for the cursor row's account.
  void edit_account_handler();
  // "Slet konto (DEL)": asks, then deletes the cursor row's account; the cursor goes to the
  // account before it. The book's refusal is shown in the box "Fejl ved sletning af konto".
  void delete_account_handler();
  // "Vis &konto" and a double click: the account's sheet, for an account that takes postings.
  void show_account_handler();
  // "Tilføj konti fra standardkontoplan (INS)": accounts chosen from a standard chart are
  // added, all or none; a failure is shown in the box "Fejl ved tilføjelse af konti".
  void add_account_handler();
  // F12: the ERST numbers of a standard chart or of another book are copied onto the book's
  // matching accounts, the user answering for each number that replaces one, and saved as one
  // change. A failure is shown in the box "Fejl ved opdatering af ERST-kontonumre" and changes
  // nothing.
  void erst_update_handler();

  Layout_panel_table& table() const { return *table_; }

private:
  // A closed book's chart changes only with the temporary allowance; otherwise the box
  // "Regnskabet er afsluttet" says so, and the answer is true.
  bool refuse_when_closed() const;
  void run_account_dialogue(Account_number account);
  void build_buttons(int x, int y, int w);
  // The table anew, the cursor on the focus account, the keys to the table.
  void refill(Account_number focus);

  View_host& host_;
  Book& book_;
  Layout_panel_table* table_ = nullptr;
};

}  // namespace valnor
