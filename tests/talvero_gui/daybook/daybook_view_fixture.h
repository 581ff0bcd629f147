#pragma once
// The main window with the real daybook view, over books the test makes through the engine
// in its own data folder, and the answers a user gives to the boxes and dialogues of posting.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/daybook/daybook_table.h"
#include "talvero_gui/daybook/daybook_view.h"
#include "talvero_gui/shell/main_window_fixture.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace valnor::testing {

// Answers every modal window that comes up while it lives, one after the other: the button
// named for the window's title is clicked, and a window with no answer is a test failure and
// is closed. The titles are kept in their order.
class Modal_answers {
public:
  explicit Modal_answers(std::map<std::string, std::string> buttons) : buttons_(std::move(buttons)) {
    Fl::add_timeout(0.02, poll, this);
  }
  ~Modal_answers() { Fl::remove_timeout(poll, this); }
  Modal_answers(const Modal_answers&) = delete;
  Modal_answers& operator=(const Modal_answers&) = delete;

  std::vector<std::string> titles;
  // The texts shown by each window answered, in order.
  std::vector<std::vector<std::string>> texts;
  // Runs on each window before its button is clicked, while it is on screen.
  std::function<void(Fl_Window&)> look;

private:
  static void poll(void* data) {
    auto* self = static_cast<Modal_answers*>(data);
    Fl::repeat_timeout(0.02, poll, data);
    Fl_Window* window = Fl::modal();
    if (!window || !window->shown() || !window->visible()) return;
    const std::string title = window->label() ? window->label() : "";
    self->titles.push_back(title);
    self->texts.push_back(shown_texts(*window));
    if (self->look) self->look(*window);
    const auto button = self->buttons_.find(title);
    if (button != self->buttons_.end()) {
      click_button_or_close(*window, button->second);
    } else {
      ADD_FAILURE() << "intet svar til \"" << title << "\"";
      window->hide();
    }
  }

  std::map<std::string, std::string> buttons_;
};

// bilag, dato, tekst, konto, moms, debet, kredit, modkonto.
inline const Daybook_entry sale_line{"1", "2024-03-05", "Salg", "5310", "", "125,00", "", "1100"};

class Daybook_view_test : public Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_daybook_view();
    window().temporary_settings().allow_old_vouchers = true;
  }

  void TearDown() override {
    Daybook_panel::voucher_files_dialogue = nullptr;
    Main_window_test::TearDown();
  }

  // A new book of the standard chart for 2024 with the daybook's lines, opened in the window.
  Book& open_book_with(const std::string& name, const std::vector<Daybook_entry>& daybook = {},
                       const Debtor_settings& debtors = {}, const Invoice_list& invoices = {},
                       const Customer_register& customers = {}) {
    {
      Talvero_user_files user_files(data_folder());
      const Book book(&user_files, &window().backup_settings(), &window().temporary_settings(), name,
                      Simple_date(2024, 1, 1), Simple_date(2024, 12, 31),
                      Chart_of_accounts(resources() / "kontoplaner" / "Servicevirksomhed, enkeltmand.csv"),
                      Vat_codes(resources() / "momskoder.csv"), daybook, customers, {}, invoices, debtors, {});
    }
    return open_book(name);
  }

  // Shows the daybook on screen and gives its table the focus.
  Daybook_panel& show_daybook() {
    window().show_daybook();
    show_and_wait(window());
    auto* panel = dynamic_cast<Daybook_panel*>(window().shown_panel());
    EXPECT_NE(panel, nullptr) << "kassekladden vises ikke";
    panel->table().take_focus();
    return *panel;
  }

  Daybook_panel& panel() { return *dynamic_cast<Daybook_panel*>(window().shown_panel()); }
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
    window().book().commit_daybook_and_vouchers(lines, window().book().daybook_vouchers(), posted, moved);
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
