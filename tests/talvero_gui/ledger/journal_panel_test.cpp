#include "talvero_gui/ledger/journal_panel.h"

#include "support/pdf_checks.h"
#include "talvero_gui/ledger/journal_table.h"
#include "talvero_gui/ledger/journal_views_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::stamp;

class Journal_panel_test : public testing::Journal_views_test {
protected:
  Journal_panel& show_journal() { return show_view<Journal_panel>(Now_showing_type::journal); }

  Journal_panel& panel() { return dynamic_cast<Journal_panel&>(View_test::panel()); }
  Journal_table& table() { return panel().table(); }
  Journal_panel_context& context() { return host.contexts().journal; }

  // The "post" column: the second from the right.
  int sequence_column() { return table().number_columns() - 2; }

  // The columns of free texts, "tekst" and "kontonavn", in both forms of the amounts.
  const std::vector<int> giving_way = {2, 4};

  // The sequence numbers of the rows, top to bottom.
  std::vector<int> shown_sequence() {
    std::vector<int> numbers;
    for (int row = 0; row < table().number_rows(); ++row)
      numbers.push_back(std::stoi(table().get_plain_text(row, sequence_column())));
    return numbers;
  }

  int row_of(int sequence_number) {
    const std::vector<int> numbers = shown_sequence();
    return static_cast<int>(std::find(numbers.begin(), numbers.end(), sequence_number) - numbers.begin());
  }

  // The entry under the cursor.
  int sequence_at_cursor() {
    return std::stoi(table().get_plain_text(table().cursor_position().row, sequence_column()));
  }

  // As the user picks the entry of the list, by its text.
  void choose_order(const std::string& text) {
    Dropdown_selector<Journal_order>& selector = panel().order_selector();
    const int index = selector.find_index(text.c_str());
    ASSERT_GE(index, 0) << text;
    selector.value(index);
    selector.do_callback();
  }

  std::vector<std::string> menu_labels(int row) {
    std::vector<std::string> labels;
    for (const Fl_Menu_Item& item : table().context_menu_items(row, 0, Table_position::cell, {}))
      labels.push_back(item.label());
    return labels;
  }
};

// The five orders as the selector lists them, each with the view's title and its rows: the
// invoice was posted after the purchase of 20/11, and the rent's voucher 6 after voucher 5.
TEST_F(Journal_panel_test, shows_the_journal_in_the_order_chosen) {
  struct Case {
    Journal_order order;
    std::string list_text;
    std::string title;
    std::vector<int> sequence;
  };
  const Case cases[] = {
      {Journal_order::voucher_order, "bilagsorden", "bilagsorden", {1, 2, 3, 6, 7, 8, 9, 10, 11, 4, 5, 12, 13}},
      {Journal_order::posting_order, "posteringsorden", "posteringsorden", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {Journal_order::date_order, "datoorden", "datoorden", {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 10, 11}},
      // The comment has no amount; 100,00 credit and debit on one day follow the posting.
      {Journal_order::amount_order, "efter beløb", "ordnet efter beløb", {1, 8, 9, 6, 7, 4, 5, 12, 13, 2, 3, 10, 11}},
      // The comment has no account; the invoice's own entry comes after every account.
      {Journal_order::account_order, "efter kontonummer", "ordnet efter konto- og fakturanummer",
       {1, 2, 6, 8, 13, 10, 4, 3, 5, 7, 9, 11, 12}},
  };
  open_book_with();
  Journal_panel& shown = show_journal();
  EXPECT_EQ(shown.order_selector().chosen(), Journal_order::posting_order) << "a new book's journal";
  std::vector<std::string> listed;
  for (int i = 0; i < shown.order_selector().size() - 1; ++i) listed.push_back(shown.order_selector().text(i));
  std::vector<std::string> expected_list;
  for (const Case& c : cases) expected_list.push_back(c.list_text);
  EXPECT_EQ(listed, expected_list);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.list_text);
    choose_order(c.list_text);
    EXPECT_EQ(shown_sequence(), c.sequence);
    EXPECT_EQ(title(), "Talvero - Firma - Posteringsjournal - " + c.title);
    EXPECT_EQ(context().sort_order, c.order);
  }
}

// Every cell of an entry in both forms: the invoice's name is its number again, and a voucher
// without posted files reads "--"; the creation comment has no account and no amount.
TEST_F(Journal_panel_test, shows_each_entry_in_either_form_of_the_amounts) {
  open_book_with();
  show_journal();
  ASSERT_EQ(table().number_columns(), 10);
  EXPECT_EQ(row_texts(table(), 11),
            (std::vector<std::string>{"F3", "2024-04-01", "Faktura 3", "F3", "F3", "625,00", "", "--", "12", stamp}));
  EXPECT_EQ(row_texts(table(), 1), (std::vector<std::string>{"1", "2024-01-15", "Salg januar", "1020", "Andet salg",
                                                             "", "1.000,00", "--", "2", stamp}));
  EXPECT_EQ(row_texts(table(), 0),
            (std::vector<std::string>{"", "2024-01-01", "Regnskab oprettet", "", "", "", "", "", "1", stamp}));

  testing::press_key(window(), FL_F + 12);
  ASSERT_EQ(table().number_columns(), 9);
  EXPECT_EQ(table().get_column_layout(5).bottom, "beløb");
  EXPECT_EQ(row_texts(table(), 1), (std::vector<std::string>{"1", "2024-01-15", "Salg januar", "1020", "Andet salg",
                                                             "-1.000,00", "--", "2", stamp}));
  EXPECT_TRUE(context().signed_amounts);
  testing::press_key(window(), FL_F + 12);
  EXPECT_EQ(table().number_columns(), 10);
}

// The cursor stays on its entry whatever the order and the form of the amounts, and when the
// view comes back.
TEST_F(Journal_panel_test, the_cursor_stays_on_its_entry_across_orders) {
  open_book_with();
  show_journal();
  click_cell(table(), row_of(6), 2);
  EXPECT_EQ(sequence_at_cursor(), 6);
  for (const char* order : {"efter beløb", "bilagsorden", "efter kontonummer", "datoorden"}) {
    SCOPED_TRACE(order);
    choose_order(order);
    EXPECT_EQ(sequence_at_cursor(), 6);
    EXPECT_EQ(table().cursor_position().row, row_of(6));
  }
  testing::press_key(window(), FL_F + 12);
  EXPECT_EQ(sequence_at_cursor(), 6);

  testing::press_key(window(), FL_Down);
  EXPECT_EQ(sequence_at_cursor(), 7);
  choose_order("efter beløb");
  leave_view();
  Journal_panel& back = show_journal();
  EXPECT_EQ(back.order_selector().chosen(), Journal_order::amount_order);
  EXPECT_EQ(back.signed_box().value(), 1);
  EXPECT_EQ(sequence_at_cursor(), 7);
  EXPECT_EQ(title(), "Talvero - Firma - Posteringsjournal - ordnet efter beløb");
}

// Opened from an account sheet's entry, the journal shows the vouchers in order on the first
// entry of the voucher, once: then the cursor's entry holds as before.
TEST_F(Journal_panel_test, opens_on_the_first_entry_of_the_voucher_asked_for) {
  open_book_with();
  context().sort_order = Journal_order::voucher_order;
  context().voucher_number = testing::fakturabilag(3);
  Journal_panel& shown = show_journal();
  EXPECT_EQ(shown.order_selector().chosen(), Journal_order::voucher_order);
  EXPECT_EQ(sequence_at_cursor(), 12);
  EXPECT_FALSE(context().voucher_number.is_valid());
  choose_order("posteringsorden");
  EXPECT_EQ(sequence_at_cursor(), 12);
}

// The buttons and the context menu ask the host for the entry's voucher files, its account's
// sheet or its invoice; what an entry does not have, they do not ask for. A double click asks
// nothing.
TEST_F(Journal_panel_test, jumps_from_an_entry_to_its_voucher_files_account_and_invoice) {
  struct Case {
    const char* what;
    int sequence;
    std::vector<std::string> menu;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"an account's entry", 2, {"&Bilagsfiler", "Vis &konto", "Kopiér", "Kopiér alt"},
       {"bilagsfiler 1", "kontokort 1020"}},
      {"the invoice's own entry", 12, {"&Bilagsfiler", "Vis f&aktura", "Kopiér", "Kopiér alt"},
       {"bilagsfiler F3", "faktura F3", "faktura F3"}},
      {"an account's entry of the invoice", 13, {"&Bilagsfiler", "Vis f&aktura", "Vis &konto", "Kopiér", "Kopiér alt"},
       {"bilagsfiler F3", "faktura F3", "kontokort 1020"}},
      {"the creation comment", 1, {"&Bilagsfiler", "Kopiér", "Kopiér alt"}, {}},
  };
  open_book_with();
  Journal_panel& shown = show_journal();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.requests.clear();
    const int row = row_of(c.sequence);
    click_cell(table(), row, 2, true);
    EXPECT_TRUE(host.requests.empty()) << "a double click";
    EXPECT_EQ(menu_labels(row), c.menu);
    for (const char* button : {"&Bilagsfiler", "Vis f&aktura", "Vis &konto"})
      testing::click(*testing::find_button(shown, button));
    EXPECT_EQ(host.requests, c.requests);
    EXPECT_EQ(Fl::focus(), &table()) << "the focus goes back to the table";
  }
}

TEST_F(Journal_panel_test, the_largest_amounts_show_and_print_whole) {
  open_book_with(testing::entries_with_the_largest_amounts());
  expect_amounts_shown_and_printed_whole<Journal_panel>([&]() -> Journal_panel& { return show_journal(); },
                                                        "posteringsjournal_store_beloeb");
}

// The amounts of 13 digits widen their columns on paper; the texts and names, shorter than 25
// characters, print whole beside them, the line widening for them.
TEST_F(Journal_panel_test, texts_and_names_print_whole_beside_the_largest_amounts) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  open_book_with(testing::entries_with_the_largest_amounts());
  Journal_panel& shown = show_journal();
  ASSERT_EQ(shown.signed_box().value(), 0);
  const testing::Chosen_file chooser((folder / "journal.pdf").string());
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  shown.print();
  testing::expect_valid_pdf(folder / "journal.pdf");
  const std::string text = testing::pdf_text(folder / "journal.pdf");
  for (const char* expected : {"kontonavn", "bogført", "Andet salg", "Egenkapital", "9.999.999.999.999,99"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("..."), std::string::npos) << text;
}

// The journal maximised on a screen 1280 pixels wide: every text, name and stamp whole at the
// normal and the largest text size.
TEST_F(Journal_panel_test, every_text_and_stamp_shows_whole_on_a_screen_1280_pixels_wide) {
  open_book_with(testing::entries_with_texts_in_capitals());
  expect_texts_whole_at_1280<Journal_panel>([&]() -> Journal_panel& { return show_journal(); }, giving_way,
                                            "posteringsjournal_1280");
}

// Stamps of a computer with a long name leave the texts little room at 1083 pixels: the
// columns of numbers and amounts give up their blank before a text or a name is cut.
TEST_F(Journal_panel_test, no_text_is_cut_while_a_column_keeps_blank) {
  open_book_with(testing::entries_with_an_empty_debit_side(), testing::long_stamp);
  expect_no_text_cut_beside_blank_at_every_size([&]() -> Expanding_input_table& { return show_journal().table(); },
                                                "posteringsjournal_langt_maskinnavn");
}

// "Posteringsjournal › Udskriv › Gem som PDF" with stamps of a computer with a long name: the
// stamps print whole, and so do the names of the accounts and the texts of up to 25
// characters, as the columns of numbers and amounts give up their blank first; the line widens
// for them. Longer texts are cut after whole words.
TEST_F(Journal_panel_test, prints_every_stamp_and_name_whole_and_cuts_texts_at_words_only) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  open_book_with(testing::entries_with_an_empty_debit_side(), testing::long_stamp);
  show_journal();
  const testing::Chosen_file chooser((folder / "journal.pdf").string());
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  panel().print();
  testing::expect_valid_pdf(folder / "journal.pdf");
  const std::string text = testing::pdf_text(folder / "journal.pdf");
  for (const std::string& expected :
       {testing::long_stamp + "\n", std::string("Regnskab oprettet "), std::string("DANKORT-KØB NETTO "),
        std::string("Køb af kontorartikler "), std::string(" Andet salg "), std::string(" Varekøb "),
        std::string("Kontantsalg klipning... "), std::string("Husleje lager og... ")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The journal at its normal size with amounts of 14 digits has no room for every text: the
// numbers, dates, amounts and posting stamps show whole, and the texts longer than 25
// characters give way.
TEST_F(Journal_panel_test, without_room_only_the_texts_and_names_give_way) {
  std::vector<testing::Stored_entry> entries = testing::entries_with_an_empty_debit_side();
  entries.push_back({"10", "2024-12-11", "Indskud", "5000", "10.000.000.000.000,00"});
  entries.push_back({"10", "2024-12-11", "Indskud", "6000", "-10.000.000.000.000,00"});
  open_book_with(entries);
  show_journal();
  window().size(1080, window().h());
  const testing::Shown_texts shown(table());
  EXPECT_FALSE(shown.whole(2)) << "tabellen har plads til alt";
  shown.expect_whole_where_there_is_room(giving_way);
  testing::expect_no_text_cut_beside_blank(table());
  testing::save_screenshot(window(), "posteringsjournal_1080_store_beloeb");
}

// The printout carries the view's title; the view takes the keys and fits a screen 1280
// pixels wide at the largest text size.
TEST_F(Journal_panel_test, prints_under_its_title_and_fits_at_every_text_size) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  open_book_with();
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    Journal_panel& shown = show_journal();
    window().size(std::min(window().w(), 1280), window().h());
    for (int i = 0; i < shown.children(); ++i)
      EXPECT_LE(shown.child(i)->x() + shown.child(i)->w(), window().w()) << shown.child(i)->label();
    testing::save_screenshot(window(), zoom == 1.0 ? "posteringsjournal" : "posteringsjournal_stor_tekst");
  }
  choose_order("bilagsorden");
  const testing::Chosen_file chooser((folder / "journal.pdf").string());
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  panel().print();
  testing::expect_valid_pdf(folder / "journal.pdf");
  const std::string text = testing::pdf_text(folder / "journal.pdf");
  for (const char* expected : {"Talvero - Firma - Posteringsjournal - bilagsorden", "Regnskab oprettet", "Faktura 3"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
}  // namespace valnor
