#include "talvero_gui/ledger/balance_panel.h"

#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "support/pdf_checks.h"
#include "talvero_gui/ledger/balance_view_fixture.h"
#include "talvero_gui/ledger/erst_report_dialogue.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/style/ui_style.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Balance_view_test;
using testing::clipboard_rows;
using Rows = std::vector<std::vector<std::string>>;

const char* const show_all_box = "Vis alle konti - også konti uden posteringer";
const char* const signed_box = "Vis bevægelse og saldo med fortegn";
const char* const no_movement_box = "Vis ikke bevægelse";
const char* const blank_line_box = "Blank linje efter sumkonti";
const char* const no_text_and_sums_box = "Vis ikke tekst- og sumkonti";

const std::vector<std::string> debit_credit_headings = {"konto",        "kontonavn",   "bevægelse debet",
                                                        "bevægelse kredit", "saldo debet", "saldo kredit"};

bool holds_row(const Rows& rows, const std::vector<std::string>& wanted) {
  return std::find(rows.begin(), rows.end(), wanted) != rows.end();
}

bool same_flags(const Balance_options& a, const Balance_options& b) {
  return a.blank_line_after_sum_accounts == b.blank_line_after_sum_accounts &&
         a.show_all_accounts == b.show_all_accounts && a.hide_text_and_sum_accounts == b.hide_text_and_sum_accounts &&
         a.signed_amounts == b.signed_amounts && a.hide_movement == b.hide_movement;
}

// The boxes a user clicks from the defaults, and what the table then shows: the columns, a row
// that tells the mode, and the same rows the engine computes for the options the boxes stand
// for, so a box wired to the wrong option shows.
TEST_F(Balance_view_test, each_box_clicked_shows_the_rows_of_its_options) {
  struct Case {
    const char* what;
    std::vector<const char*> clicked;
    Balance_options options;
    std::vector<std::string> headings;
    std::vector<std::string> sales_row;
  };
  const auto options = [](bool blank, bool all, bool no_text, bool signed_amounts, bool no_movement) {
    Balance_options o;
    o.blank_line_after_sum_accounts = blank;
    o.show_all_accounts = all;
    o.hide_text_and_sum_accounts = no_text;
    o.signed_amounts = signed_amounts;
    o.hide_movement = no_movement;
    return o;
  };
  const Case cases[] = {
      // blank, all, no text, signed, no movement
      {"nothing clicked", {}, options(true, false, false, false, false), debit_credit_headings,
       {"1020", "Salg", "", "2.100,40", "", "2.100,40"}},
      {"all accounts", {show_all_box}, options(true, true, false, false, false), debit_credit_headings,
       {"1030", "Andet salg", "", "", "", ""}},
      {"signed", {signed_box}, options(true, false, false, true, false), {"konto", "kontonavn", "bevægelse", "saldo"},
       {"1020", "Salg", "-2.100,40", "-2.100,40"}},
      {"no movement", {no_movement_box}, options(true, false, false, false, true),
       {"konto", "kontonavn", "saldo debet", "saldo kredit"}, {"1020", "Salg", "", "2.100,40"}},
      {"no blank lines", {blank_line_box}, options(false, false, false, false, false), debit_credit_headings,
       {"*", "Omsætning i alt", "", "2.100,40", "", "2.100,40"}},
      {"no text and sums, signed, no movement",
       {no_text_and_sums_box, signed_box, no_movement_box},
       options(true, false, true, true, true),
       {"konto", "kontonavn", "saldo"},
       {"6000", "Moms", "-250,00"}},
  };
  open_balance_book("Bog");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    context() = {};
    show_balance();
    for (const char* caption : c.clicked) testing::click(box(caption));
    EXPECT_TRUE(same_flags(context().options, c.options));
    EXPECT_EQ(shown_headings(), c.headings);
    const Rows shown = shown_rows();
    EXPECT_TRUE(holds_row(shown, c.sales_row));
    Balance_options expected = c.options;
    expected.from_date = book().start_date();
    expected.to_date = book().end_date();
    EXPECT_EQ(shown, testing::cell_texts(Balance_rows(book().journal(), book().book_accounts(), expected)));
    leave_view();
  }
}

// A newly opened book: its whole period and only "Blank linje efter sumkonti". What the user
// sets, and the account under the cursor, are there again when the view comes back.
TEST_F(Balance_view_test, the_view_starts_on_the_whole_year_and_comes_back_as_it_was_left) {
  open_balance_book("Bog");
  show_balance();
  EXPECT_EQ(panel().from_field().get_text(), "2024-01-01");
  EXPECT_EQ(panel().to_field().get_text(), "2024-12-31");
  for (const char* caption : {show_all_box, signed_box, no_movement_box, no_text_and_sums_box})
    EXPECT_EQ(box(caption).value(), 0) << caption;
  EXPECT_EQ(box(blank_line_box).value(), 1);
  EXPECT_EQ(host.title, "Talvero - Bog - Resultat og balance for perioden 2024-01-01 til 2024-12-31");
  EXPECT_EQ(shown_headings(), debit_credit_headings);
  EXPECT_EQ(Fl::focus(), &table());

  // The user puts the cursor on the bank's balance and takes away the movement.
  const int bank = row_of("5100");
  ASSERT_GE(bank, 0);
  table().cursor_to(bank, 2);
  testing::press_key(window(), FL_Right);
  EXPECT_EQ(context().current_account, Account_number(5100));
  testing::click(box(no_movement_box));
  EXPECT_EQ(table().number_columns(), 4);
  EXPECT_EQ(table().cursor_position().row, row_of("5100"));
  EXPECT_EQ(table().cursor_position().column, 3);
  leave_view();

  show_balance();
  EXPECT_EQ(box(no_movement_box).value(), 1);
  EXPECT_EQ(box(blank_line_box).value(), 1);
  EXPECT_EQ(table().number_columns(), 4);
  EXPECT_EQ(table().cursor_position().row, row_of("5100"));
  EXPECT_EQ(table().cursor_position().column, 3);
  EXPECT_EQ(table().account_at_cursor(), Account_number(5100));
}

TEST_F(Balance_view_test, a_typed_period_is_taken_when_both_dates_are_valid) {
  open_balance_book("Bog");
  show_balance();
  // The cursor on "El", whose only entry is in May.
  table().cursor_to(row_of("1160"), 0);
  testing::press_key(window(), FL_Right);
  ASSERT_EQ(context().current_account, Account_number(1160));

  testing::type_into(panel().from_field(), "1/2 2024");
  EXPECT_EQ(panel().from_field().get_text(), "1/2 2024");
  testing::press_key(window(), FL_Tab);
  EXPECT_EQ(panel().from_field().get_text(), "2024-02-01");
  testing::type_into(panel().to_field(), "2024-04-30");
  EXPECT_EQ(panel().to_field().get_text(), "2024-04-30");
  testing::press_key(window(), FL_Tab);
  EXPECT_EQ(context().options.from_date, Simple_date(2024, 2, 1));
  EXPECT_EQ(context().options.to_date, Simple_date(2024, 4, 30));
  EXPECT_EQ(host.title, "Talvero - Bog - Resultat og balance for perioden 2024-02-01 til 2024-04-30");
  // Before the period only in the balance; El has no entries up to the end, so the cursor
  // goes to the next account listed.
  const Rows shown = shown_rows();
  EXPECT_TRUE(holds_row(shown, {"1020", "Salg", "", "1.000,00", "", "2.000,40"}));
  EXPECT_EQ(row_of("1160"), -1);
  EXPECT_EQ(table().cursor_position().row, row_of("5100"));

  // A date that is none: the field in the error colour, and nothing else changes.
  auto& to_input = *dynamic_cast<Any_input_field&>(panel().to_field()).input();
  testing::type_into(panel().to_field(), "31/13 2024");
  testing::press_key(window(), FL_Tab);
  EXPECT_EQ(to_input.color(), rgb_to_fl_color(ui_style().invalid_colours.background));
  EXPECT_EQ(context().options.to_date, Simple_date(2024, 4, 30));
  EXPECT_EQ(shown_rows(), shown);

  testing::click(*testing::find_button(panel(), "h&ele året"));
  EXPECT_EQ(panel().from_field().get_text(), "2024-01-01");
  EXPECT_EQ(panel().to_field().get_text(), "2024-12-31");
  EXPECT_NE(to_input.color(), rgb_to_fl_color(ui_style().invalid_colours.background));
  EXPECT_EQ(context().options.to_date, Simple_date(2024, 12, 31));
  EXPECT_TRUE(holds_row(shown_rows(), {"1160", "El", "300,00", "", "300,00", ""}));
}

// The printout is headed by the period and the book's name, over the rows on screen.
TEST_F(Balance_view_test, the_printout_names_the_period_and_the_book) {
  open_balance_book("Firma 2024");
  show_balance();
  testing::type_into(panel().to_field(), "2024-04-30");
  testing::press_key(window(), FL_Tab);
  const testing::Temporary_folder out;
  const testing::Pdf_folder_scope last_folder(out.path());
  const testing::Chosen_file chooser((out / "balance.pdf").string());
  testing::Modal_answers answers(std::map<std::string, std::string>{{"Talvero - udskrift", "Gem som PDF (Enter)"}});
  panel().print();
  testing::expect_valid_pdf(out / "balance.pdf");
  const std::string printed = testing::pdf_text(out / "balance.pdf");
  EXPECT_NE(printed.find("Resultat og balance for perioden 2024-01-01 til 2024-04-30"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Firma 2024"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Debitorer"), std::string::npos) << printed;
  // El's only entry is in May.
  EXPECT_EQ(printed.find("1160"), std::string::npos) << printed;
}

// The largest amount the daybook takes, posted on the bank, makes its balance and the sums over
// it 14 digits long; many such make sums of 17 digits, as long as an amount can be. Every
// amount is shown whole and printed whole, at the normal and the largest text size, with and
// without signs.
TEST_F(Balance_view_test, the_largest_sums_show_and_print_whole) {
  const Simple_date june(2024, 6, 2);
  const auto transfer = [&](int voucher, const Money& amount, int times) {
    std::vector<Posting> postings;
    for (int i = 0; i < times; ++i) {
      postings.push_back(Posting{Transaction_number(voucher), june, "Indskud", Account_number(5100), amount});
      postings.push_back(Posting{Transaction_number(voucher), june, "Indskud", Account_number(6100), -amount});
    }
    return postings;
  };
  Journal one = testing::balance_journal();
  testing::post(one, transfer(7, Money("9.999.999.999.999,99"), 1));
  Journal many = testing::balance_journal();
  testing::post(many, transfer(7, Money("9.999.999.999.999,99"), 1));
  testing::post(many, transfer(8, Money(Money::largest_kroner), 9222));
  struct Case {
    const char* book;
    const Journal& journal;
    std::string bank;
  };
  const Case cases[] = {
      {"Et stort beløb", one, "10.000.000.001.300,39"},
      {"Mange store beløb", many, "92.230.000.000.001.300,39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    open_balance_book(c.book, testing::balance_chart(), c.journal);
    for (const double zoom : {1.0, 1.4}) {
      SCOPED_TRACE(zoom);
      const Scoped_look_and_feel_change trying_out;
      rescale_ui_style(ui_style(), zoom);
      show_balance();
      for (const bool signed_amounts : {false, true}) {
        SCOPED_TRACE(signed_amounts);
        if ((box(signed_box).value() != 0) != signed_amounts) testing::click(box(signed_box));
        const std::vector<std::string> bank = shown_rows().at(static_cast<std::size_t>(row_of("5100")));
        EXPECT_NE(std::find(bank.begin(), bank.end(), c.bank), bank.end());
        testing::expect_cells_whole(table());
        testing::save_screenshot(window(), std::string("balance_large_sums_") + (signed_amounts ? "signed_" : "") +
                                               std::to_string(static_cast<int>(zoom * 10)) + "_" +
                                               std::to_string(&c - cases));
        if (zoom != 1.0) continue;
        const testing::Temporary_folder out;
        const testing::Pdf_folder_scope last_folder(out.path());
        const testing::Chosen_file chooser((out / "balance.pdf").string());
        testing::Modal_answers answers(
            std::map<std::string, std::string>{{"Talvero - udskrift", "Gem som PDF (Enter)"}});
        panel().print();
        testing::expect_valid_pdf(out / "balance.pdf");
        const std::string printed = testing::pdf_text(out / "balance.pdf");
        EXPECT_EQ(printed.find('$'), std::string::npos) << printed;
        for (const std::vector<std::string>& row : shown_rows())
          for (std::size_t column = 2; column < row.size(); ++column)
            EXPECT_NE(printed.find(row[column]), std::string::npos) << row[column] << "\n" << printed;
      }
      leave_view();
    }
  }
}

TEST_F(Balance_view_test, f12_sets_the_auditors_boxes_and_copies_three_columns) {
  open_balance_book("Bog");
  show_balance();
  testing::press_key(window(), FL_F + 12);
  const std::vector<csv::Row> expected = {
      {"konto", "kontonavn", "saldo"}, {"1020", "Salg", "-2.100,40"},    {"1030", "Andet salg", ""},
      {"1110", "Husleje", ""},         {"1160", "El", "300,00"},         {"1310", "Renter", ""},
      {"5100", "Bank", "1.300,40"},    {"5200", "Debitorer", "750,00"}, {"6000", "Moms", "-250,00"},
      {"6100", "Skyldig løn", "0,00"},
  };
  EXPECT_EQ(clipboard_rows(), expected);
  for (const char* caption : {show_all_box, signed_box, no_movement_box, no_text_and_sums_box})
    EXPECT_EQ(box(caption).value(), 1) << caption;
  EXPECT_EQ(box(blank_line_box).value(), 0);
  EXPECT_TRUE(same_flags(context().options, auditor_setting(Balance_options())));
  EXPECT_EQ(Fl::focus(), &table());

  // Again, after the clipboard changed: the same table.
  Fl::copy("anden tekst", 11, 1);
  testing::press_key(window(), FL_F + 12);
  EXPECT_EQ(clipboard_rows(), expected);
}

TEST_F(Balance_view_test, a_regular_accounts_row_opens_its_sheet_and_other_rows_nothing) {
  open_balance_book("Bog");
  show_balance();
  const int el = row_of("1160");
  double_click_cell(el, 1);
  EXPECT_EQ(host.requests, std::vector<std::string>{"kontokort 1160"});

  // A sum, a heading and a blank line.
  for (const int row : {el + 1, el - 1, el + 2}) {
    SCOPED_TRACE(row);
    ASSERT_NE(table().get_plain_text(row, 0), "1160");
    double_click_cell(row, 1);
    testing::click(*testing::find_button(panel(), "Vis &konto"));
    EXPECT_TRUE(table().context_menu_items(row, 0, Table_position::cell, {}).front().label() != std::string("Vis &konto"));
  }
  EXPECT_EQ(host.requests.size(), 1u);

  const int debtors = row_of("5200");
  table().cursor_to(debtors, 2);
  testing::click(*testing::find_button(panel(), "Vis &konto"));
  const std::vector<Fl_Menu_Item> menu = table().context_menu_items(debtors, 0, Table_position::cell, {});
  ASSERT_STREQ(menu.front().label(), "Vis &konto");
  menu.front().do_callback(&table());
  EXPECT_EQ(host.requests, (std::vector<std::string>{"kontokort 1160", "kontokort 5200", "kontokort 5200"}));

  // A click inside a selection of several rows leaves the cursor on the debtors: the bank's row
  // offers no sheet, which would be the debtors'.
  const int bank = row_of("5100");
  ASSERT_EQ(table().account_at_cursor(), Account_number(5200));
  EXPECT_STRNE(table().context_menu_items(bank, 0, Table_position::cell, {}).front().label(), "Vis &konto");
}

// The accounts with entries that cannot be mapped, one line each in account order, in one box;
// 1310 has no standard account either but no entries, so it takes no part.
TEST_F(Balance_view_test, f11_names_every_account_that_cannot_be_mapped_in_one_box) {
  Chart_of_accounts chart = testing::balance_chart();
  testing::remap(chart, 1020, 0);
  testing::remap(chart, 5100, 1010);
  open_balance_book("Bog", chart);
  show_balance();
  testing::Shown_boxes boxes;
  testing::press_key(window(), FL_F + 11);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "ERST-oversigt kan ikke genereres");
  const std::string& message = boxes.boxes[0].message;
  EXPECT_EQ(message.rfind("Konto 1020: ingen ERST-konto angivet\nKonto 5100 henviser til ERST-konto 1010", 0), 0u)
      << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 2);
  EXPECT_EQ(message.find("1310"), std::string::npos);
}

// The consent comes first; "Nej, fortryd" ends it. "Ja" shows the report over the period, and in
// a year not closed its F12 asks again: "Nej hov" copies nothing and asks for no file.
TEST_F(Balance_view_test, f11_asks_first_and_shows_the_report_whose_f12_asks_again_in_an_open_year) {
  open_balance_book("Bog");
  show_balance();
  {
    testing::Shown_boxes boxes;
    testing::press_key(window(), FL_F + 11);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Talvero");
    EXPECT_EQ(boxes.boxes[0].message.rfind("Hvis du opretter en indberetningsfil skal du være helt sikker på,\n", 0), 0u);
    EXPECT_EQ(boxes.boxes[0].buttons, (std::array<std::string, 3>{"Nej, fortryd", "&Ja, det er forstået", ""}));
  }

  testing::Shown_boxes boxes;
  // Both questions are titled "Talvero": the second button is "Ja" to the first, "Nej hov" to
  // the second.
  boxes.answers["Talvero"] = 2;
  testing::Chosen_file chosen((data / "rapport.csv").string());
  Fl::copy("uændret", 8, 1);
  std::string title;
  Rows report;
  testing::Modal_answers answers([&](Fl_Window& dialogue) {
    title = dialogue.label();
    auto* reporting = testing::find_widget<ERST_reporting_table>(dialogue);
    ASSERT_NE(reporting, nullptr);
    for (int row = 0; row < reporting->number_rows(); ++row) {
      report.emplace_back();
      for (int column = 0; column < reporting->number_columns(); ++column)
        report.back().push_back(reporting->get_plain_text(row, column));
    }
    testing::press_key(dialogue, FL_F + 12);
    testing::press_key(dialogue, FL_Escape);
  });
  testing::press_key(window(), FL_F + 11);
  ASSERT_TRUE(answers.answered());
  EXPECT_EQ(title, "Talvero - Bog - ERST format for perioden 2024-01-01 til 2024-12-31");
  EXPECT_TRUE(holds_row(report, {"", "", "1020", "Salg", "-2.100,40", ""}));
  EXPECT_TRUE(holds_row(report, {"1010", "Salg af varer og ydelser", "", "", "-2.100,40", "-2100"}));
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].message, "Du er ved at oprette en indberetningsfil\nfor et regnskab, der ikke er afsluttet.");
  EXPECT_EQ(boxes.boxes[1].buttons,
            (std::array<std::string, 3>{"", "&Nej hov, det er en fejl (Esc)", "&Ja, det er meningen"}));
  EXPECT_TRUE(chosen.start_folders.empty());
  EXPECT_FALSE(std::filesystem::exists(data / "rapport.csv"));
  EXPECT_EQ(clipboard_rows(), (std::vector<csv::Row>{{"uændret"}}));
}

// The panel is as wide as the main window makes it; at the largest text size that is wider than
// the screen, so each control's text must end on the screen, not only in the panel.
// The balance with every box's columns cuts no account name while a column keeps blank, in a
// window 1083 and 1280 pixels wide, at the normal and the largest text size.
TEST_F(Balance_view_test, no_name_is_cut_while_a_column_keeps_blank) {
  open_balance_book("Bog");
  expect_no_text_cut_beside_blank_at_every_size([&]() -> Expanding_input_table& {
    show_balance();
    return table();
  }, "balance");
}

TEST_F(Balance_view_test, every_control_reads_whole_at_the_normal_and_the_largest_text_size) {
  open_balance_book("Bog");
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    show_balance();
    const int screen_right = std::min(1280, panel().x() + panel().w());
    fl_font(ui_style().font, ui_style().font_size);
    Fl_Widget* previous = nullptr;
    Fl_Group& controls = *panel().child(1)->as_group();
    for (int i = 0; i < controls.children(); ++i) {
      Fl_Widget* control = controls.child(i);
      if (!control->visible() || !control->label() || !*control->label()) continue;
      SCOPED_TRACE(control->label());
      // Check boxes draw their box before the text.
      const int text_end = dynamic_cast<Fl_Check_Button*>(control)
                               ? control->x() + 2 * ui_style().font_size + static_cast<int>(fl_width(control->label()))
                               : control->x() + control->w();
      EXPECT_LE(text_end, screen_right);
      EXPECT_GE(control->y(), table().y() + table().h());
      if (previous && previous->y() == control->y()) {
        EXPECT_GE(control->x(), previous->x() + previous->w());
      } else if (previous) {
        EXPECT_GE(control->y(), previous->y() + previous->h());
      }
      previous = control;
    }
    testing::save_screenshot(window(), zoom == 1.0 ? "balance_view" : "balance_view_largest");
    leave_view();
  }
}

}  // namespace
}  // namespace valnor
