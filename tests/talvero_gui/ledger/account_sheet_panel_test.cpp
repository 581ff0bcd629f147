#include "talvero_gui/ledger/account_sheet_panel.h"

#include "support/pdf_checks.h"
#include "talvero_gui/ledger/account_sheet_table.h"
#include "talvero_gui/ledger/journal_views_fixture.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::konto;
using testing::stamp;

class Account_sheet_panel_test : public testing::Journal_views_test {
protected:
  // The sheet of the account as the main window shows it after "Vis konto": the whole period.
  Account_sheet_panel& show_sheet(Account_or_invoice_number account) {
    host.contexts().account_sheet = Account_sheet_context(account);
    return show_view<Account_sheet_panel>(Now_showing_type::account);
  }

  Account_sheet_panel& panel() { return dynamic_cast<Account_sheet_panel&>(View_test::panel()); }
  Account_sheet_table& table() { return panel().table(); }
  Account_sheet_context& context() { return host.contexts().account_sheet; }

  // What the user types into a field, then Enter.
  void enter(Generic_input_field& field, const std::string& text) {
    testing::type_into(field, text);
    testing::press_key(window(), FL_Enter);
  }

  // The rows' voucher, date, amount and balance cells.
  std::vector<std::vector<std::string>> shown_rows(const std::vector<int>& columns) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < table().number_rows(); ++row) {
      std::vector<std::string> cells;
      for (const int column : columns) cells.push_back(table().get_plain_text(row, column));
      rows.push_back(cells);
    }
    return rows;
  }
};

// The sheet a context opens on: an open period becomes the book's, and an account that takes
// no postings gives way to the next posting account.
TEST_F(Account_sheet_panel_test, opens_on_the_remembered_sheet_or_the_next_posting_account) {
  struct Case {
    const char* what;
    Account_or_invoice_number account;
    Simple_date from;
    Simple_date to;
    std::string field;
    std::string from_field;
    std::string to_field;
    std::string name;
    int rows;
  };
  const Case cases[] = {
      {"an account, no period", konto(1020), {}, {}, "1020", "2024-01-01", "2024-12-31", "Andet salg", 4},
      {"a period kept", konto(3000), Simple_date(2024, 2, 1), Simple_date(2024, 6, 30), "3000", "2024-02-01",
       "2024-06-30", "Husleje", 1},
      {"a sum account", konto(1999), {}, {}, "2000", "2024-01-01", "2024-12-31", "Varekøb", 1},
      {"a heading", konto(1010), {}, {}, "1020", "2024-01-01", "2024-12-31", "Andet salg", 4},
      {"no account", Account_or_invoice_number(), {}, {}, "1000", "2024-01-01", "2024-12-31", "Salg", 0},
      {"an invoice", testing::faktura(3), {}, {}, "1000", "2024-01-01", "2024-12-31", "Salg", 0},
  };
  open_book_with();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Account_sheet_context remembered(c.account);
    remembered.from_date = c.from;
    remembered.to_date = c.to;
    host.contexts().account_sheet = remembered;
    Account_sheet_panel& shown = show_view<Account_sheet_panel>(Now_showing_type::account);
    EXPECT_EQ(shown.account_field().get_text(), c.field);
    EXPECT_EQ(shown.from_field().get_text(), c.from_field);
    EXPECT_EQ(shown.to_field().get_text(), c.to_field);
    EXPECT_STREQ(shown.account_name().label(), c.name.c_str());
    EXPECT_EQ(title(), "Talvero - Firma - Konto " + c.field + ": " + c.name);
    EXPECT_EQ(shown.table().number_rows(), c.rows);
    EXPECT_EQ(context().account, konto(std::stoi(c.field)));
  }
}

// Columns bilagsnr, dato, til, fra, saldo debet, saldo kredit of account 1020, whose entries
// are -1.000,00 on 15/1, -250,50 and +100,00 on 10/3 and -625,00 (invoice F3) on 1/4.
TEST_F(Account_sheet_panel_test, shows_the_opening_balance_and_the_running_balance_of_the_period) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    const char* what;
    std::string from;
    std::string to;
    Rows rows;
  };
  const Case cases[] = {
      {"the whole year: no opening row", "2024-01-01", "2024-12-31",
       {{"1", "2024-01-15", "", "1.000,00", "", "1.000,00"},
        {"3", "2024-03-10", "", "250,50", "", "1.250,50"},
        {"4", "2024-03-10", "100,00", "", "", "1.150,50"},
        {"F3", "2024-04-01", "", "625,00", "", "1.775,50"}}},
      {"both ends on days with entries belong to the period", "2024-03-10", "2024-03-10",
       {{"", "2024-03-10", "", "", "", "1.000,00"},
        {"3", "2024-03-10", "", "250,50", "", "1.250,50"},
        {"4", "2024-03-10", "100,00", "", "", "1.150,50"}}},
      {"a period without entries: the opening row alone", "2024-05-01", "2024-06-30",
       {{"", "2024-05-01", "", "", "", "1.775,50"}}},
      {"a period before every entry: no rows", "2024-01-01", "2024-01-14", {}},
  };
  open_book_with();
  Account_sheet_panel& shown = show_sheet(konto(1020));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::type_into(shown.from_field(), c.from);
    enter(shown.to_field(), c.to);
    EXPECT_EQ(shown_rows({0, 1, 3, 4, 5, 6}), c.rows);
  }

  // The other form: one signed movement and one signed balance, the posting stamp as stored.
  testing::type_into(shown.from_field(), "2024-03-01");
  enter(shown.to_field(), "2024-12-31");
  testing::press_key(window(), FL_F + 12);
  ASSERT_EQ(table().number_columns(), 7);
  EXPECT_EQ(table().get_column_layout(3).bottom, "bevægelse");
  EXPECT_EQ(testing::Journal_views_test::row_texts(table(), 0),
            (std::vector<std::string>{"", "2024-03-01", "", "", "-1.000,00", "", ""}));
  EXPECT_EQ(testing::Journal_views_test::row_texts(table(), 2),
            (std::vector<std::string>{"4", "2024-03-10", "Returvare", "100,00", "-1.150,50", "8", stamp}));
  EXPECT_TRUE(context().signed_amounts);
  testing::save_screenshot(window(), "kontokort_med_fortegn");
}

// A field that names no account or no date empties the sheet; the steps to the previous and
// next account still count entries up to the end of the book's period, not of no period.
TEST_F(Account_sheet_panel_test, an_invalid_field_empties_the_sheet_and_the_steps_still_find_entries) {
  open_book_with();
  Account_sheet_panel& shown = show_sheet(konto(1020));
  enter(shown.to_field(), "31/31");
  EXPECT_EQ(table().number_rows(), 0);
  EXPECT_STREQ(shown.account_name().label(), "");
  EXPECT_EQ(title(), "Talvero - Firma - Kontokort");
  EXPECT_EQ(shown.to_field().input()->color(), rgb_to_fl_color(ui_style().invalid_colours.background));
  EXPECT_FALSE(context().account.is_valid());

  testing::press_key(window(), '+');
  EXPECT_EQ(shown.account_field().get_text(), "2000") << "entries up to the book's last day count";
  EXPECT_EQ(shown.to_field().get_text(), "31/31");
  EXPECT_EQ(table().number_rows(), 0);

  enter(shown.account_field(), "9999");
  EXPECT_STREQ(shown.account_name().label(), "");
  testing::press_key(window(), '-');
  EXPECT_EQ(shown.account_field().get_text(), "1020") << "the first account with entries, not the first account";

  enter(shown.to_field(), "2024-12-31");
  EXPECT_EQ(table().number_rows(), 4);
  EXPECT_EQ(title(), "Talvero - Firma - Konto 1020: Andet salg");
}

// "forrige konto (-)" and "næste konto (+)" go to the nearest posting account with entries up
// to the end of the period, and stay when there is none.
TEST_F(Account_sheet_panel_test, the_steps_skip_accounts_without_entries_up_to_the_end_of_the_period) {
  struct Case {
    const char* what;
    std::string account;
    std::string to;
    int key;
    std::string expected;
  };
  const Case cases[] = {
      {"next", "1020", "2024-12-31", '+', "2000"},
      {"next skips an account with entries after the period", "1020", "2024-10-31", '+', "3000"},
      {"previous", "3000", "2024-12-31", '-', "2000"},
      {"previous skips an account with entries after the period", "3000", "2024-10-31", '-', "1020"},
      {"the last accounts have no entries: stays", "5600", "2024-12-31", '+', "5600"},
      {"the first account has no entries: stays", "1020", "2024-12-31", '-', "1020"},
      {"no account: the first with entries", "", "2024-12-31", '+', "1020"},
      {"no account, backwards too", "", "2024-12-31", '-', "1020"},
  };
  open_book_with();
  Account_sheet_panel& shown = show_sheet(konto(1020));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::type_into(shown.account_field(), c.account);
    if (c.account.empty()) testing::press_key(window(), FL_BackSpace);
    enter(shown.to_field(), c.to);
    testing::press_key(window(), c.key);
    EXPECT_EQ(shown.account_field().get_text(), c.expected);
    EXPECT_EQ(context().account, konto(std::stoi(c.expected)));
    EXPECT_EQ(shown.to_field().get_text(), c.to) << "the period stays";
  }
  // The buttons do what their keys do.
  testing::click(*testing::find_button(shown, "næste konto (+)"));
  EXPECT_EQ(shown.account_field().get_text(), "2000");
  testing::click(*testing::find_button(shown, "forrige konto (-)"));
  EXPECT_EQ(shown.account_field().get_text(), "1020");
}

// The cursor's cell lives in the context: it stays while the account and the period do, in
// either form of the amounts where the cell exists, and comes back with the view.
TEST_F(Account_sheet_panel_test, keeps_the_cursor_cell_while_the_sheet_is_the_same) {
  open_book_with();
  show_sheet(konto(1020));
  const auto move = [this](int key, int times) {
    for (int i = 0; i < times; ++i) testing::press_key(window(), key);
  };
  const auto cursor = [this] { return std::pair(context().cursor_row, context().cursor_column); };
  move(FL_Down, 2);
  move(FL_Right, 4);
  EXPECT_EQ(cursor(), std::pair(2, 4));
  testing::press_key(window(), FL_Enter);
  EXPECT_EQ(cursor(), std::pair(2, 4)) << "the same account and period";
  testing::press_key(window(), FL_F + 12);
  EXPECT_EQ(cursor(), std::pair(2, 4)) << "the cell exists among 7 columns";
  EXPECT_EQ(table().cursor_position().row, 2);
  move(FL_Right, 2);
  testing::press_key(window(), FL_F + 12);
  EXPECT_EQ(cursor(), std::pair(2, 6));
  move(FL_Right, 2);
  testing::press_key(window(), FL_F + 12);
  EXPECT_EQ(cursor(), std::pair(0, 0)) << "column 8 is not among 7 columns";

  move(FL_Down, 3);
  leave_view();
  Account_sheet_panel& back = show_view<Account_sheet_panel>(Now_showing_type::account);
  EXPECT_EQ(back.account_field().get_text(), "1020");
  EXPECT_EQ(back.signed_box().value(), 1);
  EXPECT_EQ(back.table().cursor_position().row, 3);

  enter(back.from_field(), "2024-02-01");
  EXPECT_EQ(cursor(), std::pair(0, 0)) << "another period";
}

// A double click on an entry, the button and the context menu ask the host for the journal
// at the entry's voucher, or its voucher files; on the opening row they ask nothing.
TEST_F(Account_sheet_panel_test, jumps_from_an_entry_to_its_voucher_in_the_journal_and_its_files) {
  open_book_with();
  Account_sheet_panel& shown = show_sheet(konto(1020));
  click_cell(table(), 1, 2, true);
  EXPECT_EQ(host.requests, std::vector<std::string>{"posteringsjournal 3"});

  testing::press_key(window(), FL_Down);
  testing::press_key(window(), FL_Down);
  testing::click(*testing::find_button(shown, "Samhørende &posteringer"));
  std::vector<Fl_Menu_Item> menu = table().context_menu_items(3, 0, Table_position::cell, {});
  std::vector<std::string> labels;
  for (const Fl_Menu_Item& item : menu) labels.push_back(item.label());
  EXPECT_EQ(labels, (std::vector<std::string>{"&Vis samhørende posteringer", "Vis &bilagsfiler", "Kopiér",
                                              "Kopiér alt"}));
  EXPECT_TRUE(menu[1].flags & FL_MENU_DIVIDER);
  menu[1].do_callback(&table());
  EXPECT_EQ(host.requests,
            (std::vector<std::string>{"posteringsjournal 3", "posteringsjournal F3", "bilagsfiler F3"}));

  host.requests.clear();
  enter(shown.from_field(), "2024-03-01");
  click_cell(table(), 0, 1, true);
  menu = table().context_menu_items(0, 0, Table_position::cell, {});
  menu[0].do_callback(&table());
  menu[1].do_callback(&table());
  EXPECT_TRUE(host.requests.empty()) << "the opening row has no voucher";
}

// The printout of the sheet carries its account and its period, as the user reads them.
TEST_F(Account_sheet_panel_test, prints_the_sheet_under_its_account_and_period) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  open_book_with();
  Account_sheet_panel& shown = show_sheet(konto(1020));
  enter(shown.from_field(), "2024-03-01");
  const testing::Chosen_file chooser((folder / "kontokort.pdf").string());
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  shown.print();
  testing::expect_valid_pdf(folder / "kontokort.pdf");
  const std::string text = testing::pdf_text(folder / "kontokort.pdf");
  for (const char* expected : {"Konto 1020: Andet salg", "2024-03-01 til 2024-12-31 Firma", "Faktura 3", "1.775,50"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The bank's sheet: entries of the largest amount the daybook takes, and a balance larger
// still.
TEST_F(Account_sheet_panel_test, the_largest_amounts_and_balances_show_and_print_whole) {
  open_book_with(testing::entries_with_the_largest_amounts());
  expect_amounts_shown_and_printed_whole<Account_sheet_panel>([&]() -> Account_sheet_panel& { return show_sheet(konto(5000)); },
                                                              "kontokort_store_beloeb");
  EXPECT_EQ(table().get_plain_text(table().number_rows() - 1, 4), "29.999.999.998.650,47");
}

// An account of a long name, and entries with their posting stamps, at the normal and the
// largest text size. The name has the room between the account field and "Samhørende
// &posteringer" at the row's end: whole at the normal size, cut before the button at the
// largest, never under it. The stamps show whole, and the texts in the room they leave.
TEST_F(Account_sheet_panel_test, a_long_name_and_the_posting_stamps_show_whole_where_there_is_room) {
  const std::string name =
      "Bankkonto i Andelskassen til løbende betaling af husleje, el, vand og varme i butikkerne";
  ASSERT_EQ(name.size(), 88U + 1) << "88 tegn, ø i to bytes";
  open_book_with().update_account(testing::account(5000, name, Account_type::asset, ""));
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    Account_sheet_panel& shown = show_sheet(konto(5000));
    ASSERT_EQ(shown.account_name().label(), name);
    const Label& label = shown.account_name();
    const Fl_Widget& related = *testing::find_button(shown, "Samhørende &posteringer");
    EXPECT_LT(label.x() + label.w(), related.x()) << "navnet når ind under knappen";
    EXPECT_EQ(related.x() + related.w(), shown.x() + shown.w() - ui_style().margin_x);
    EXPECT_NE(label.align() & FL_ALIGN_CLIP, 0U);
    fl_font(label.labelfont(), label.labelsize());
    if (zoom == 1.0) {
      EXPECT_LE(static_cast<int>(fl_width(name.c_str())), label.w()) << "navnet vises ikke helt";
    }

    // The stamps show whole at every size, and the texts in the room they leave.
    const int stamp = table().number_columns() - 1;
    EXPECT_GE(table().col_width(stamp), table().cell_width_for(testing::stamp));
    testing::Shown_texts(table()).expect_whole_where_there_is_room({2});
    testing::save_screenshot(window(), zoom == 1.0 ? "kontokort_langt_navn" : "kontokort_langt_navn_stor_tekst");
  }
}

// The bank's sheet maximised on a screen 1280 pixels wide: every text and stamp whole at the
// normal and the largest text size.
TEST_F(Account_sheet_panel_test, every_text_and_stamp_shows_whole_on_a_screen_1280_pixels_wide) {
  open_book_with(testing::entries_with_texts_in_capitals());
  expect_texts_whole_at_1280<Account_sheet_panel>(
      [&]() -> Account_sheet_panel& { return show_sheet(konto(5000)); }, {2}, "kontokort_1280");
}

// A sales account with credit amounts only, its debit columns empty in every row, and the
// bank's sheet, with the stamps of a computer with a long name: the columns of numbers and
// amounts, empty ones above all, give up their blank before a text is cut.
TEST_F(Account_sheet_panel_test, no_text_is_cut_while_a_column_keeps_blank) {
  open_book_with(testing::entries_with_an_empty_debit_side(), testing::long_stamp);
  for (const int account : {1000, 5000}) {
    SCOPED_TRACE(account);
    expect_no_text_cut_beside_blank_at_every_size(
        [&]() -> Expanding_input_table& { return show_sheet(konto(account)).table(); },
        "kontokort_" + std::to_string(account) + "_langt_maskinnavn");
  }
}

// Every field takes what the user types, and the view fits a screen 1280 pixels wide at the
// largest text size.
TEST_F(Account_sheet_panel_test, the_fields_take_typing_and_the_view_fits_at_every_text_size) {
  open_book_with();
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    Account_sheet_panel& shown = show_sheet(konto(1020));
    window().size(std::min(window().w(), 1280), window().h());
    testing::type_into(shown.account_field(), "3000");
    EXPECT_EQ(shown.account_field().get_text(), "3000");
    testing::type_into(shown.from_field(), "2024-02-01");
    EXPECT_EQ(shown.from_field().get_text(), "2024-02-01");
    enter(shown.to_field(), "2024-06-30");
    EXPECT_EQ(shown.to_field().get_text(), "2024-06-30");
    EXPECT_STREQ(shown.account_name().label(), "Husleje");
    EXPECT_EQ(table().number_rows(), 1);
    for (int i = 0; i < shown.children(); ++i)
      EXPECT_LE(shown.child(i)->x() + shown.child(i)->w(), window().w()) << shown.child(i)->label();
    testing::save_screenshot(window(), zoom == 1.0 ? "kontokort" : "kontokort_stor_tekst");
  }
}

}  // namespace
}  // namespace valnor
