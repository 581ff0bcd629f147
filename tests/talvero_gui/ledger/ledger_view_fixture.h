#pragma once
// The ledger's views alone in a bare window over the test's host, on books the test makes
// through the engine in its own data folder, with the installation's standard chart (ERST)
// read as the main window reads it at start.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_gui/ledger/ledger_views.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/view_test.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <FL/Fl.H>

#include <initializer_list>
#include <filesystem>
#include <string>
#include <vector>

namespace valnor::testing {

class Ledger_view_test : public View_test {
protected:
  void SetUp() override {
    View_test::SetUp();
    install_ledger_views();
    host.erst_chart_ = Erst_chart(resources_folder() / "ERST_kontoplan.csv");
  }

  void TearDown() override {
    View_test::TearDown();
    for (const Now_showing_type kind :
         {Now_showing_type::layout, Now_showing_type::vat_codes, Now_showing_type::transaction_numbers})
      install_view(kind, {});
  }

  Book& book() { return host.book(); }

  // The standard chart with one sale of 1.000 kr on 1100 paid into the bank 5310.
  Book& open_book_with_a_sale(const std::string& name) {
    const std::filesystem::path book_folder = open_new_book(name).folder();
    host.book_ = Book();
    rewrite_book_file(book_folder / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
    host.book_ = open(name);
    return host.book_;
  }

  // The bytes of the open book's chart file, to see that nothing was written.
  std::string chart_file() { return read_file(book().folder() / "kontoplan.csv"); }

  Account_description account(int number) {
    return book().chart_of_accounts().find_account(Account_or_invoice_number(Account_number(number)));
  }
};

// The message boxes kept, answered in order with the buttons (a question's).
struct Box_answers : Shown_boxes {
  explicit Box_answers(std::initializer_list<int> buttons) { answers_in_order = buttons; }
};

}  // namespace valnor::testing
