#pragma once
// The daybook view ("kassekladde"): the table of daybook lines, the balance lines under it
// and the buttons that check, simulate and post the daybook. Once it stands on screen after
// the book was opened, it tells when the book is write-protected, closed or holds post-close
// entries not yet carried over; it hands its lines to the book when the view is left.

#include "talvero_engine/book/posting.h"
#include "talvero_engine/records/daybook_entry.h"
#include "ui_toolkit/windows/panel.h"

#include <ostream>
#include <string>
#include <vector>

class Fl_Check_Button;
class Fl_Text_Buffer;
class Fl_Text_Display;

namespace valnor {

class Book;
class Daybook_table;
class View_host;
struct Daybook_position;
struct Temporary_settings;

class Daybook_panel : public Panel {
public:
  // Built in the host's client area on the host's book, settings and daybook position, all
  // of which outlive the panel. The button "Vis/tilføj/fjern bilagsfiler (F4)" is offered
  // once the voucher-files dialogue is installed (view_catalogue.h).
  explicit Daybook_panel(View_host& host);
  ~Daybook_panel() override;

  // Hands a changed table's lines to the book; its refusal reaches the caller as not_saved,
  // in the daybook's words.
  void save_before_leaving() override;
  // The table answers the keys as soon as the daybook is on screen, however it was reached.
  void focus_when_shown() override;
  // The book's notices (daybook_notices.h), each once for each opening of the book.
  void tell_when_shown() override;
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
  void build_buttons(int x, int y, int w);
  // After a posting: the table holds the book's daybook, which the posting emptied.
  void show_emptied_daybook();
  // The posted lines on paper under the time of the posting, the closing text after them.
  void print_posted_lines(const std::vector<Daybook_entry>& lines, const std::string& stamp,
                          const std::string& closing_text);
  // After a failed check: the error box and the cursor on the line at fault.
  void show_check_error_at_line(const std::exception& error, bool posting);

  View_host& host_;
  Book& book_;
  Temporary_settings& settings_;
  Daybook_position& position_;
  bool locked_;
  Daybook_table* table_ = nullptr;
  Fl_Text_Buffer& balance_buffer_;
  Fl_Text_Display* balance_display_ = nullptr;
  Fl_Check_Button* suggest_box_ = nullptr;
};

// The daybook among the views the main window offers.
void install_daybook_view();

// "daybook check error: " in the log, and the box "Kassekladden kunne ikke posteres".
void show_check_error(const std::string& text);

}  // namespace valnor
