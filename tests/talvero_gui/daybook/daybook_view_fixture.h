#pragma once
// The daybook view alone in a bare window over the test's host, on books the test makes
// through the engine in its own data folder, and the answers a user gives to the boxes and
// dialogues of posting.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/daybook/daybook_table.h"
#include "talvero_gui/view_test.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace valnor::testing {

// bilag, dato, tekst, konto, moms, debet, kredit, modkonto.
inline const Daybook_entry sale_line{"1", "2024-03-05", "Salg", "5310", "", "125,00", "", "1100"};

class Daybook_view_test : public View_test {
protected:
  void SetUp() override {
    View_test::SetUp();
    install_daybook_view();
    temporary_settings.allow_old_vouchers = true;
  }

  void TearDown() override {
    View_test::TearDown();
    install_view(Now_showing_type::daybook, {});
  }

  // A new book of the standard chart for 2024 with the daybook's lines and the debtor
  // module's records, open in the host.
  Book& open_book_with(const std::string& name, const std::vector<Daybook_entry>& daybook = {},
                       const Debtor_settings& debtors = {}, const Invoice_list& invoices = {},
                       const Customer_register& customers = {}) {
    Book_content content;
    content.daybook = daybook;
    content.debtor_settings = debtors;
    content.invoices = invoices;
    content.customers = customers;
    return open_new_book(name, content);
  }

  Book& book() { return host.book(); }

  // Shows the daybook on screen and gives its table the focus.
  Daybook_panel& show_daybook() {
    Daybook_panel& shown = show_view<Daybook_panel>(Now_showing_type::daybook);
    shown.table().take_focus();
    return shown;
  }

  Daybook_panel& panel() { return dynamic_cast<Daybook_panel&>(View_test::panel()); }
  Daybook_table& table() { return panel().table(); }

  std::string balance_text() {
    char* text = panel().balance_display().buffer()->text();
    const std::string result(text);
    std::free(text);
    return result;
  }

  // Posts the lines into the open book, as an earlier posting would have.
  void post(const std::vector<Daybook_entry>& lines) {
    bool posted = false;
    Daybook_voucher_set moved;
    book().commit_daybook_and_vouchers(lines, book().daybook_vouchers(), posted, moved);
    ASSERT_TRUE(posted);
  }

  // Files dropped from a file manager on the table at the row, or below the rows for -1, as
  // FLTK delivers them: the drop, then its paths as a text/uri-list in a paste event.
  void drop_files(int row, const std::vector<std::filesystem::path>& paths) {
    Daybook_table& t = table();
    int left = 0, top = 0;
    t.top_window_offset(left, top);
    Fl::e_x = left + 5;
    Fl::e_y = row < 0 ? top + t.h() - 5 : top + t.col_header_height() + row * t.row_height(0) + t.row_height(0) / 2;
    static std::string uri_list;
    uri_list.clear();
    for (const std::filesystem::path& path : paths) uri_list += "file://" + path.string() + "\r\n";
    t.handle(FL_DND_ENTER);
    t.handle(FL_DND_RELEASE);
    Fl::e_text = uri_list.data();
    Fl::e_length = static_cast<int>(uri_list.size());
    t.handle(FL_PASTE);
    run_until([] { return false; }, 0.1);
  }

  // The cursor to the cell, then the key, as the user presses it.
  int key_in_cell(int row, int column, int key, int state = 0) {
    table().cursor_to(row, column);
    return press_key(window(), key, state);
  }
};

}  // namespace valnor::testing
