#pragma once
// The daybook view ("kassekladde"): the table of daybook lines, the balance lines under it
// and the buttons that check, simulate and post the daybook. It tells on opening when the
// book is write-protected, closed or holds post-close entries not yet carried over, and
// hands its lines to the book when the view is left.

#include "talvero_engine/book/posting.h"
#include "talvero_engine/records/daybook_entry.h"
#include "ui_toolkit/windows/callbacks.h"
#include "ui_toolkit/windows/panel.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Fl_Check_Button;
class Fl_Text_Buffer;
class Fl_Text_Display;

namespace valnor {

class Book;
class Daybook_table;
class Talvero_main_window;
struct Daybook_position;
struct Temporary_settings;

class Daybook_panel : public Panel {
public:
  // The dialogue of the daybook's voucher files, once it exists; until then the button
  // "Vis/tilføj/fjern bilagsfiler (F4)" is not offered.
  static inline std::function<void(Book& book)> voucher_files_dialogue;

  // Built by the main window's show_daybook in its client area, from its own book,
  // settings and position, all of which outlive the panel.
  Daybook_panel(Talvero_main_window& window, Book& book, Temporary_settings& settings, Daybook_position& position);
  ~Daybook_panel() override;

  // Hands a changed table's lines to the book; the book's errors reach the caller.
  void save();
  void print() override;
  void set_print_headings();
  void update_balance_text();
  void voucher_files_dropped();
  void show_voucher_files_handler();
  void simulate_handler();
  void post_handler();
  // Posts the lines, with the check and its warnings first unless already_checked.
  void commit_handler(bool already_checked);
  void suggest_box_changed();

  bool locked() const { return locked_; }
  Daybook_table& table() const { return *table_; }
  Fl_Text_Display& balance_display() const { return *balance_display_; }

private:
  void show_opening_notices() const;
  void build_buttons(int x, int y, int w);
  // After a failed check: the error box and the cursor on the line at fault.
  void show_check_error_at_line(const std::exception& error, bool posting);

  Talvero_main_window& window_;
  Book& book_;
  Temporary_settings& settings_;
  Daybook_position& position_;
  bool locked_;
  Daybook_table* table_ = nullptr;
  std::unique_ptr<Fl_Text_Buffer> balance_buffer_;
  Fl_Text_Display* balance_display_ = nullptr;
  Fl_Check_Button* suggest_box_ = nullptr;
  Callback show_voucher_files_call_;
  Callback simulate_call_;
  Callback post_call_;
  Callback suggest_call_;
};

// "daybook check error: " in the log, and the box "Kassekladden kunne ikke posteres".
void show_check_error(const std::string& text);

}  // namespace valnor
