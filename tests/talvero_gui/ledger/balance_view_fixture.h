#pragma once
// The result-and-balance view alone in a bare window over the test's host, on a small book
// whose chart has headings, sums and a debtor control account mapped onto a small standard
// chart, with a year of entries; and the clipboard as another program would read it.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "talvero_engine/ledger/balance_test_support.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_gui/ledger/balance_panel.h"
#include "talvero_gui/ledger/balance_table.h"
#include "talvero_gui/view_test.h"
#include "ui_toolkit/tables/clipboard_text.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>

#include <string>
#include <utility>
#include <vector>

namespace valnor::testing {

class Balance_view_test : public View_test {
protected:
  void SetUp() override {
    View_test::SetUp();
    install_balance_view();
    host.erst_chart_ = balance_erst_chart();
  }

  void TearDown() override {
    View_test::TearDown();
    install_view(Now_showing_type::balance, {});
  }

  // The small book with debtor accounting on account 5200 and its year of entries, open in
  // the host; the chart and the entries as given.
  Book& open_balance_book(const std::string& name, const Chart_of_accounts& chart = balance_chart(),
                          const Journal& journal = balance_journal()) {
    Book_content content;
    content.chart = chart;
    // A book finds its debtor control account by this shortcut.
    const Account_description debtors = chart.find_account(Account_number(debtor_account));
    content.chart.update_account(Account_description(debtors.number(), debtors.name(), debtors.type(), "&deb", "",
                                                     Account_number(), false, debtors.erst_account_number()));
    content.vat_codes = Vat_codes();
    content.debtor_settings = Debtor_settings{true, Account_number(debtor_account), Invoice_number(2)};
    {
      const Book made = new_book(name, content);
      write_journal_file(made.folder() / journal_file_name, journal);
    }
    host.book_ = open(name);
    return host.book_;
  }

  Book& book() { return host.book(); }
  Balance_panel_context& context() { return host.contexts().balance; }

  Balance_panel& show_balance() { return show_view<Balance_panel>(Now_showing_type::balance); }
  Balance_panel& panel() { return dynamic_cast<Balance_panel&>(View_test::panel()); }
  Balance_table& table() { return panel().table(); }

  // Every cell's text as the table shows it, row by row.
  std::vector<std::vector<std::string>> shown_rows() {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < table().number_rows(); ++row) {
      rows.emplace_back();
      for (int column = 0; column < table().number_columns(); ++column)
        rows.back().push_back(table().get_plain_text(row, column));
    }
    return rows;
  }

  // Each column's heading on one line, as copying writes it.
  std::vector<std::string> shown_headings() {
    std::vector<std::string> headings;
    for (int column = 0; column < table().number_columns(); ++column)
      headings.push_back(table().get_column_layout(column).one_line_heading);
    return headings;
  }

  // The row the account stands in; -1 when it is not shown.
  int row_of(const std::string& account) {
    for (int row = 0; row < table().number_rows(); ++row)
      if (table().get_plain_text(row, 0) == account) return row;
    return -1;
  }

  Fl_Button& box(const char* caption) {
    Fl_Button* found = find_button(panel(), caption);
    EXPECT_NE(found, nullptr) << caption;
    return *found;
  }

  // Double-clicks the middle of the cell, as the user does.
  void double_click_cell(int row, int column) {
    Balance_table& t = table();
    int x = Fl::box_dx(t.box()) + (t.row_header() ? t.row_header_width() : 0) + t.col_width(column) / 2;
    for (int left = 0; left < column; ++left) x += t.col_width(left);
    const int y = Fl::box_dy(t.box()) + t.col_header_height() + row * t.row_height(0) + t.row_height(0) / 2;
    click_at(t, x, y);
    click_at(t, x, y, FL_LEFT_MOUSE, true);
  }
};

// What the clipboard holds, read as another program pastes it.
inline std::vector<csv::Row> clipboard_rows() {
  struct Receiver : Fl_Widget {
    Receiver() : Fl_Widget(0, 0, 0, 0) {}
    void draw() override {}
    int handle(int event) override {
      if (event != FL_PASTE) return 0;
      text.assign(Fl::event_text(), static_cast<std::size_t>(Fl::event_length()));
      received = true;
      return 1;
    }
    std::string text;
    bool received = false;
  };
  Fl_Group* const current = Fl_Group::current();
  Fl_Group::current(nullptr);
  Receiver receiver;
  Fl_Group::current(current);
  Fl::paste(receiver, 1);
  EXPECT_TRUE(run_until([&] { return receiver.received; }));
  return read_clipboard_text(receiver.text);
}

}  // namespace valnor::testing
