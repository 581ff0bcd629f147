/*
 * Tests posting the daybook from its view. F8 simulates the posting in an entries dialogue, and
 * F10 books the lines into the journal. Each test opens a book through the fixture and shows the
 * daybook. It then creates scoped helpers that record message boxes (Shown_boxes), answer modal
 * dialogues by title with a button label (Modal_answers), and supply the file chooser's path
 * (Chosen_file). Next it presses a key on the window and checks the journal, the daybook on disk,
 * the table, the balance lines and any printed PDF. The helpers must exist before the key press,
 * because the dialogues they answer open and close inside it.
 */
#include "talvero_gui/daybook/daybook_panel.h"

#include "support/pdf_checks.h"
#include "talvero_gui/daybook/accounting_entries_dialogue.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_gui/daybook/daybook_view_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "gui_support/layout_checks.h"
#include "support/environment_scope.h"

#include <FL/fl_draw.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Daybook_view_test;
using Column = Daybook_table::Column;

// Titles of the warnings and print dialogues, used as keys in the Modal_answers maps so that each
// dialogue is closed by the named button as soon as it opens.
const char* const warnings_title = "Talvero fandt mulige fejltagelser i kassekladden";
const char* const print_title = "Talvero - udskrift";

// bilag, dato, tekst, konto, moms, debet, kredit, modkonto: a sale with VAT into the bank and
// rent paid from it.
const std::vector<Daybook_entry> two_vouchers = {
    {"1", "2024-03-05", "Salg", "1100", "S25", "", "1.250,00", "5310"},
    {"2", "2024-03-06", "Husleje", "2110", "KFULD", "800,00", "", "5310"},
};

// Counts only journal entries that are postings. With the two vouchers below, the sale splits into
// three postings and the rent into three, giving 6.
std::size_t postings_in(const Journal& journal) {
  std::size_t count = 0;
  for (const Journal_entry& entry : journal.entries()) count += entry.is_posting() ? 1 : 0;
  return count;
}

// Adds a book whose vouchers carry files, so a posting has files to move and list in its printout.
class Daybook_posting_test : public Daybook_view_test {
protected:
  // The book with the two vouchers in its daybook, two files on the first and one on the second.
  Book& open_book_with_vouchers() {
    // The book name matters: the entries dialogue's title ("Talvero - Butik 2024 - Kassekladde
    // posteret") contains it, and the tests answer that dialogue by its title.
    Book& book = open_book_with("Butik 2024", two_vouchers);
    // Each file is written into sources_ before it is attached to its voucher number. Voucher 1
    // gets two files, so the tests can check that both reach the journal and the printout.
    for (const auto& [number, name] : {std::pair{"1", "bon.pdf"}, {"1", "kvittering.pdf"}, {"2", "husleje.pdf"}}) {
      testing::write_file(sources_ / name, testing::pdf_bytes);
      book.add_daybook_voucher(testing::number(number), sources_ / name);
    }
    return book;
  }

  // Holds the source PDFs for the whole test, so the files still exist when posting moves them.
  testing::Temporary_folder sources_;
};

TEST_F(Daybook_posting_test, posting_moves_lines_and_files_to_the_journal_prints_them_and_empties_the_daybook) {
  Book& book = open_book_with_vouchers();
  show_daybook();
  const testing::Temporary_folder out;
  const testing::Pdf_folder_scope last_folder(out.path());
  const testing::Chosen_file chooser((out / "bogført.pdf").string());
  testing::Shown_boxes boxes;
  // Creates the answers before F10, so the dialogues opened during posting are answered instead of
  // waiting for a user.
  testing::Modal_answers answers(std::map<std::string, std::string>{{warnings_title, "&Ja, det er meningen!"}, {print_title, "Gem som PDF (Enter)"}});
  testing::press_key(window(), FL_F + 10);

  // Only the print dialogue is answered; the warnings dialogue does not open for this book, whose
  // vouchers all have files.
  EXPECT_EQ(answers.titles(), std::vector<std::string>{print_title});
  // A single box asks whether to print; its default answer leads on to the print dialogue answered
  // above.
  EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Talvero"});
  EXPECT_EQ(boxes.boxes[0].message, "Udskriv den bogførte kassekladde?");
  // Sale: bank, income, VAT; rent: expense, VAT, bank.
  EXPECT_EQ(postings_in(book.journal()), 6u);
  EXPECT_TRUE(book.daybook().empty());
  EXPECT_TRUE(book.daybook_vouchers().voucher_list().empty());
  // All three attached files now belong to the booked vouchers, voucher 1's two files included.
  EXPECT_EQ(book.vouchers().voucher_list().size(), 3u);
  // The daybook file on disk is emptied too, not just the table.
  EXPECT_TRUE(read_daybook_file(book.folder() / "kassekladde.csv", "kassekladde").empty());
  // The table shows the emptied daybook: one blank row, nothing to save.
  EXPECT_EQ(table().number_rows(), 1);
  EXPECT_TRUE(table().row_is_blank(0));
  EXPECT_FALSE(table().dirty());
  // The bank got 1.250,00 in debit from the sale and paid 800,00 in credit for rent: 1.250 - 800 =
  // D 450,00.
  EXPECT_EQ(balance_text(), "Kladden er i balance\n5300, Kasse: 0,00\n5310, Bank: D 450,00\n");

  testing::expect_valid_pdf(out / "bogført.pdf");
  const std::string printed = testing::pdf_text(out / "bogført.pdf");
  // The heading is matched only up to the first digits of the year, so the check does not depend
  // on when the test runs.
  EXPECT_NE(printed.find("Kladdeposter bogført 20"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Butik 2024"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Husleje"), std::string::npos) << printed;
  // A voucher with two files once listed only one of them.
  EXPECT_NE(printed.find("Bilagsfiler:\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("bilag 1, fil \"bon.pdf\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("bilag 1, fil \"kvittering.pdf\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("bilag 2, fil \"husleje.pdf\""), std::string::npos) << printed;
}

// Lines with texts as long as users write them, posted on a computer with a long name. The
// daybook and its simulated entries ("Kassekladde posteret") cut no text while a column keeps
// blank, in a window 1083 and 1280 pixels wide, at the normal and the largest text size; the
// printout after posting prints every text whole on its landscape page.
TEST_F(Daybook_posting_test, no_text_is_cut_while_a_column_keeps_blank_on_screen_or_on_paper) {
  // Sets the computer name only while this test runs, so the printout carries a long name.
  const testing::Environment_scope computer("COMPUTERNAME", "DESKTOP-7K2QH4F");
  const std::vector<Daybook_entry> long_texts = {
      {"1", "2024-03-05", "Shampoo og farver, Gitte Hansens frisørsalon", "1100", "S25", "", "1.250,00", "5310"},
      {"2", "2024-03-06", "DANKORT-KØB NETTO 29.11 SALON ØSTERGADE", "2110", "KFULD", "800,00", "", "5310"},
  };
  Book& book = open_book_with("Butik 2024", long_texts);
  // Four passes: widths 1083 and 1280, each at zoom 1.0 and 1.4.
  for (const double zoom : {1.0, 1.4})
    for (const int width : {1083, 1280}) {
      // Labels the pass and its screenshots, for example "1083" at zoom 1.0 or "1280_stor_tekst"
      // at zoom 1.4.
      const std::string size = std::to_string(width) + (zoom == 1.0 ? "" : "_stor_tekst");
      SCOPED_TRACE(size);
      // Holds the look-and-feel change made by the rescale below for this pass only.
      const Scoped_look_and_feel_change trying_out;
      rescale_ui_style(ui_style(), zoom);
      show_daybook();
      // The width is set after the daybook is shown, so the table lays out its columns for that
      // width before it is checked.
      window().size(width, window().h());
      testing::expect_no_text_cut_beside_blank(table());
      testing::save_screenshot(window(), "daybook_long_texts_" + size);
      testing::Modal_answers answers(std::map<std::string, std::string>{
          {warnings_title, "&Ja, det er meningen!"}, {"Talvero - Butik 2024 - Kassekladde posteret", "Luk (Esc)"}});
      bool looked = false;
      // The callback sees every dialogue that opens. The warnings dialogue fails the cast and is
      // skipped, so only the entries dialogue is resized and checked.
      answers.look = [&](Fl_Window& dialogue) {
        auto* entries = dynamic_cast<Accounting_entries_dialogue*>(&dialogue);
        if (!entries) return;
        looked = true;
        // Gives the entries dialogue the same width as the main window for this pass.
        dialogue.size(width, dialogue.h());
        testing::expect_no_text_cut_beside_blank(entries->table());
        testing::save_screenshot(dialogue, "daybook_simulated_long_texts_" + size);
      };
      // F8 only simulates, and "Luk (Esc)" closes the entries without posting, so the daybook
      // stays full for the next pass.
      testing::press_key(window(), FL_F + 8);
      // Fails the pass if the entries dialogue never opened and its checks never ran.
      EXPECT_TRUE(looked);
    }

  show_daybook();
  const testing::Temporary_folder out;
  const testing::Pdf_folder_scope last_folder(out.path());
  const testing::Chosen_file chooser((out / "bogført.pdf").string());
  const testing::Shown_boxes boxes;
  testing::Modal_answers answers(std::map<std::string, std::string>{
      {warnings_title, "&Ja, det er meningen!"}, {print_title, "Gem som PDF (Enter)"}});
  testing::press_key(window(), FL_F + 10);
  ASSERT_TRUE(book.daybook().empty());
  testing::expect_valid_pdf(out / "bogført.pdf");
  const std::string printed = testing::pdf_text(out / "bogført.pdf");
  for (const Daybook_entry& line : long_texts) EXPECT_NE(printed.find(line.tekst), std::string::npos) << printed;
  // No "..." anywhere means no text was shortened to fit its column.
  EXPECT_EQ(printed.find("..."), std::string::npos) << printed;
}

TEST_F(Daybook_posting_test, a_check_error_names_its_line_and_puts_the_cursor_there) {
  open_book_with("Bog", {two_vouchers[0], {}, {"2", "2024-03-06", "Fejl", "77", "", "10,00", "", "5310"}});
  struct Case {
    int key;
    const char* title;
    const char* lead;
  };
  // F8 and F10 run the same check and differ only in the box title and the message's lead.
  for (const Case& c : {Case{FL_F + 8, "Kassekladden kunne ikke posteres", "Fejl ved postering af kassekladde:\n"},
                        Case{FL_F + 10, "Kassekladden kunne ikke bogføres", "Fejl ved bogføring af kassekladde:\n"}}) {
    SCOPED_TRACE(c.title);
    show_daybook();
    // The cursor starts on row 0, so a cursor on row 2 afterwards proves that the check moved it.
    table().cursor_to(0, Column::text);
    testing::Shown_boxes boxes;
    testing::press_key(window(), c.key);
    ASSERT_EQ(boxes.titles(), std::vector<std::string>{c.title});
    // rfind with position 0 is a prefix test: the message must start with the lead and the line
    // number.
    EXPECT_EQ(boxes.boxes[0].message.rfind(std::string(c.lead) + "Kassekladde linje 3: ", 0), 0u)
        << boxes.boxes[0].message;
    EXPECT_EQ(table().cursor_position().row, 2);
    EXPECT_EQ(table().cursor_position().column, 0);
    EXPECT_EQ(postings_in(book().journal()), 0u);
    // The faulty account stays in its cell, so the user can correct it.
    EXPECT_EQ(table().get_plain_text(2, Column::account), "77");
    // Leaving the view lets the next pass show the daybook afresh.
    leave_view();
  }
}

TEST_F(Daybook_posting_test, warnings_declined_leave_every_file_as_it_was) {
  Book& book = open_book_with("Bog", two_vouchers);
  show_daybook();
  // A snapshot of the book folder, compared after both declined postings to prove nothing was
  // written, moved or deleted.
  const auto before = testing::folder_contents(book.folder());
  for (const int key : {FL_F + 10, FL_F + 8}) {
    SCOPED_TRACE(key == FL_F + 10 ? "F10" : "F8");
    testing::Shown_boxes boxes;
    // Answering with the Esc button declines the warnings and goes back to the daybook.
    testing::Modal_answers answers(std::map<std::string, std::string>{{warnings_title, "Hov - det er en fejl! (Esc)"}});
    testing::press_key(window(), key);
    EXPECT_EQ(answers.titles(), std::vector<std::string>{warnings_title});
    ASSERT_EQ(answers.all_texts().size(), 1u);
    // No voucher has a file.
    const std::string shown = answers.all_texts()[0].empty() ? "" : answers.all_texts()[0].front();
    EXPECT_NE(shown.find("Der er ingen bilagsfil for bilag 1"), std::string::npos) << shown;
    // Declining shows no further box: no error and no print question.
    EXPECT_TRUE(boxes.boxes.empty());
  }
  EXPECT_EQ(testing::folder_contents(book.folder()), before);
  // The table still holds both lines unchanged.
  EXPECT_EQ(table().get_result(true), two_vouchers);
}

TEST_F(Daybook_posting_test, the_simulated_entries_show_running_balances_and_post_without_a_second_check) {
  Book& book = open_book_with_vouchers();
  show_daybook();
  testing::Shown_boxes boxes;
  boxes.answers["Talvero"] = 2;  // "&Nej" to the printout
  std::vector<std::vector<std::string>> rows;
  // The simulated entries are booked straight from their dialogue with its F10 button.
  testing::Modal_answers answers(std::map<std::string, std::string>{{"Talvero - Butik 2024 - Kassekladde posteret", "Bogfør kladden (F10)"}});
  answers.look = [&](Fl_Window& dialogue) {
    testing::save_screenshot(dialogue, "daybook_simulated_entries");
    auto* shown = dynamic_cast<Accounting_entries_dialogue*>(&dialogue);
    ASSERT_NE(shown, nullptr);
    for (int row = 0; row < shown->table().number_rows(); ++row) {
      std::vector<std::string> texts;
      // Reads 8 columns: bilag, date, text, account, account name, debit, credit and running
      // balance.
      for (int column = 0; column < 8; ++column) texts.push_back(shown->table().get_plain_text(row, column));
      rows.push_back(texts);
    }
  };
  testing::press_key(window(), FL_F + 8);
  // The sale of 1.250,00 with S25 splits into 1.000,00 income and 250,00 VAT (25 % of 1.000). The
  // rent of 800,00 with KFULD splits into 640,00 expense and 160,00 VAT (25 % of 640). The last
  // column is the running balance of the row's account, so the bank ends at D 1.250 - 800 = D
  // 450,00.
  const std::vector<std::vector<std::string>> expected = {
      {"1", "2024-03-05", "Salg", "1100", "Salg af ydelser, Danmark", "", "1.000,00", "K 1.000,00"},
      {"1", "2024-03-05", "Salg", "5810", "Salgsmoms", "", "250,00", "K 250,00"},
      {"1", "2024-03-05", "Salg", "5310", "Bank", "1.250,00", "", "D 1.250,00"},
      {"2", "2024-03-06", "Husleje", "2110", "Husleje", "640,00", "", "D 640,00"},
      {"2", "2024-03-06", "Husleje", "5820", "Købsmoms", "160,00", "", "D 160,00"},
      {"2", "2024-03-06", "Husleje", "5310", "Bank", "", "800,00", "D 450,00"},
  };
  EXPECT_EQ(rows, expected);
  // The dialogue's F10 posted all six entries.
  EXPECT_EQ(postings_in(book.journal()), 6u);
  EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Talvero"});
  // After booking, the table shows the emptied daybook as one blank row with nothing unsaved.
  EXPECT_EQ(table().number_rows(), 1);
  EXPECT_FALSE(table().dirty());
}

// The characters of a row of the table as drawn: the text of a cell fits the cell, margins
// included, in the cells' font.
bool fits_its_cell(Expanding_input_table& table, int row, int column) {
  const Ui_style& style = ui_style();
  // fl_width measures in the current font, so the cells' font and size are set first.
  fl_font(style.font, style.font_size);
  const std::string text = table.get_display_data(row, column, true).display_text();
  // The gap stands for the cell's margins: the text fits only if its width plus the gap is within
  // the column width.
  return static_cast<int>(fl_width(text.c_str())) + style.gap <= table.col_width(column);
}

// The largest amount the program takes is shown and printed whole, on screen and on paper in
// both printouts; one beyond it is marked in its cell at once, named in the balance lines in
// the words the posting then refuses it with.
TEST_F(Daybook_posting_test, amounts_up_to_the_largest_are_shown_whole_and_one_beyond_is_named_at_once) {
  // Credit starts empty, so the amount typed later is the line's only amount.
  open_book_with("Bog", {{"1", "2024-03-05", "Stort salg", "1100", "-", "", "", "5310"}});
  show_daybook();
  testing::Shown_boxes boxes;
  // Moves to the credit cell, types the amount key by key as a user would, and commits it with
  // Enter.
  const auto type_credit = [&](const std::string& amount) {
    table().cursor_to(0, Column::credit);
    for (const char key : amount) testing::press_key(window(), key);
    testing::press_key(window(), FL_Enter);
  };

  // Fourteen nines are 99.999.999.999.999, beyond the largest amount of 10.000.000.000.000,00.
  type_credit("99999999999999");
  const Display_element refused = table().get_display_data(0, Column::credit, true);
  EXPECT_FALSE(refused.valid());
  EXPECT_EQ(table().cell_colours(0, Column::credit, false, false, refused), ui_style().invalid_colours);
  const std::string named =
      "Kassekladde linje 1: \"99999999999999\" er ikke et gyldigt beløb - et beløb kan højst være "
      "10.000.000.000.000,00 kr. og mindst -10.000.000.000.000,00 kr.";
  // The refused amount takes the first balance line instead of "Kladden er i balance", and the
  // bank stays at 0,00 because the amount was not counted.
  EXPECT_EQ(balance_text(), named + "\n5300, Kasse: 0,00\n5310, Bank: 0,00\n");
  testing::show_and_wait(window());
  // The long line is read without scrolling sideways.
  testing::expect_readable_layout(window());
  testing::save_screenshot(window(), "daybook_amount_refused");
  testing::press_key(window(), FL_F + 8);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Kassekladden kunne ikke posteres");
  // The posting refuses with exactly the words already shown in the balance lines.
  EXPECT_EQ(boxes.boxes[0].message, "Fejl ved postering af kassekladde:\n" + named);

  // 9.999.999.999.999,99 is one øre below the largest amount, so it is taken.
  type_credit("9.999.999.999.999,99");
  EXPECT_TRUE(table().get_display_data(0, Column::credit, true).valid());
  EXPECT_EQ(balance_text(), "Kladden er i balance\n5300, Kasse: 0,00\n5310, Bank: D 9.999.999.999.999,99\n");
  // The negative limit is the widest amount text. It is put into debit only to measure it, then
  // cleared so the line keeps one amount.
  table().set_display_text(0, Column::debit, "-10000000000000");
  EXPECT_TRUE(fits_its_cell(table(), 0, Column::debit));
  table().set_display_text(0, Column::debit, "");
  EXPECT_TRUE(fits_its_cell(table(), 0, Column::credit));
  testing::show_and_wait(window());
  testing::save_screenshot(window(), "daybook_largest_amount");

  const testing::Temporary_folder out;
  const testing::Pdf_folder_scope last_folder(out.path());
  {
    // First printout: the daybook itself, printed from the panel.
    const testing::Chosen_file chooser((out / "kassekladde.pdf").string());
    const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
    panel().print();
  }
  {
    const testing::Chosen_file chooser((out / "simuleret.pdf").string());
    testing::Modal_answers answers(std::map<std::string, std::string>{
        {warnings_title, "&Ja, det er meningen!"}, {"Talvero - Bog - Kassekladde posteret", "Luk (Esc)"},
        {print_title, "Gem som PDF (Enter)"}});
    // Prints once, even if the callback is called again after the print dialogue.
    bool printed = false;
    answers.look = [&](Fl_Window& dialogue) {
      auto* entries = dynamic_cast<Accounting_entries_dialogue*>(&dialogue);
      if (!entries || printed) return;
      printed = true;
      for (int row = 0; row < entries->table().number_rows(); ++row)
        for (const int column : {5, 6, 7}) EXPECT_TRUE(fits_its_cell(entries->table(), row, column)) << row << column;
      // Ctrl+P prints the simulated entries; the print dialogue it opens is answered by
      // print_title.
      testing::press_key(dialogue, 'p', FL_CTRL);
    };
    testing::press_key(window(), FL_F + 8);
    EXPECT_TRUE(printed);
  }
  for (const char* printout : {"kassekladde.pdf", "simuleret.pdf"}) {
    SCOPED_TRACE(printout);
    const std::string text = testing::pdf_text(out / printout);
    EXPECT_NE(text.find("9.999.999.999.999,99"), std::string::npos) << text;
    EXPECT_EQ(text.find("$$"), std::string::npos) << text;
  }
  // Nothing was posted: the first printout only printed, and the entries dialogue was closed with
  // "Luk (Esc)".
  EXPECT_EQ(postings_in(book().journal()), 0u);
}

// Both windows give the room above their buttons to the list they show, the simulated entries
// as tall as the main window; the entries' table has the keys as the window opens.
TEST_F(Daybook_posting_test, the_posting_windows_give_their_room_to_their_lists_and_the_entries_the_keys) {
  open_book_with("Bog", two_vouchers);
  show_daybook();
  const Ui_style& style = ui_style();
  // The y-coordinate just below a widget.
  const auto bottom = [](const Fl_Widget& widget) { return widget.y() + widget.h(); };
  testing::Modal_answers answers(std::map<std::string, std::string>{
      {warnings_title, "&Ja, det er meningen!"}, {"Talvero - Bog - Kassekladde posteret", "Luk (Esc)"}});
  bool looked_at_entries = false;
  answers.look = [&](Fl_Window& dialogue) {
    if (auto* entries = dynamic_cast<Accounting_entries_dialogue*>(&dialogue)) {
      looked_at_entries = true;
      EXPECT_EQ(dialogue.h(), style.panel_height);
      const Fl_Button* close = testing::find_button(dialogue, "Luk (Esc)");
      ASSERT_NE(close, nullptr);
      // The table ends exactly one gap above the close button, so no room is left unused between
      // them.
      EXPECT_EQ(bottom(entries->table()) + style.gap, close->y());
      // The entries table shows at least 12 rows.
      EXPECT_GE(entries->table().h(), 12 * entries->table().row_height(0));
      // The table has focus as the dialogue opens, so keys reach it at once.
      EXPECT_EQ(Fl::focus(), &entries->table());
      // ctrl+K copies every entry, without a click first.
      EXPECT_EQ(testing::press_key(dialogue, 'k', FL_CTRL), 1);
    } else {
      const Fl_Button* go_on = testing::find_button(dialogue, "&Ja, det er meningen!");
      auto* list = testing::find_widget<Fl_Text_Display>(dialogue);
      ASSERT_NE(go_on, nullptr);
      ASSERT_NE(list, nullptr);
      // The warnings list likewise reaches down to one gap above its buttons.
      EXPECT_EQ(bottom(*list) + style.gap, go_on->y());
    }
  };
  testing::press_key(window(), FL_F + 8);
  // Both the warnings dialogue and the entries dialogue opened.
  EXPECT_EQ(answers.titles().size(), 2u);
  EXPECT_TRUE(looked_at_entries);
}

// At each text size the daybook, its list of accounts and both posting windows stay on the
// screen with nothing cut off or lying over anything else, and what is typed shows in its cell.
TEST_F(Daybook_posting_test, the_daybook_and_its_posting_windows_are_readable_at_every_text_size) {
  open_book_with("Bog", two_vouchers);
  for (const double zoom : {0.8, 1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    // Screenshot labels "8", "10" and "14" for the three zooms.
    const std::string size = std::to_string(static_cast<int>(zoom * 10));
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    show_daybook();
    table().cursor_to(1, Column::text);
    // The text is typed without Enter, so the layout is checked while the cell's editor is open.
    for (const char key : std::string("Ny tekst")) testing::press_key(window(), key);
    testing::expect_readable_layout(window());
    testing::save_screenshot(window(), "daybook_text_size_" + size);
    testing::press_key(window(), FL_Enter);
    // Enter committed the typed text to the cell.
    EXPECT_EQ(table().get_plain_text(1, Column::text), "Ny tekst");

    // "Vælg konto" from the account cell being edited.
    table().cursor_to(1, Column::account);
    const testing::Modal_answers choose([&](Fl_Window& list) {
      testing::expect_readable_layout(list);
      testing::save_screenshot(list, "daybook_choose_account_" + size);
      testing::press_key(list, FL_Escape);
    });
    // The first F2 starts editing the account cell; the second, pressed inside the editor, opens
    // the account list, which the callback closes with Escape.
    testing::press_key(window(), FL_F + 2);
    ASSERT_TRUE(table().is_editing());
    testing::press_key(window(), FL_F + 2);
    EXPECT_TRUE(choose.answered());
    // Escape then ends the editing begun by the first F2.
    testing::press_key(window(), FL_Escape);
    EXPECT_FALSE(table().is_editing());

    testing::Modal_answers answers(std::map<std::string, std::string>{
        {warnings_title, "&Ja, det er meningen!"}, {"Talvero - Bog - Kassekladde posteret", "Luk (Esc)"}});
    answers.look = [&](Fl_Window& dialogue) {
      testing::expect_readable_layout(dialogue);
      const bool entries = dynamic_cast<Accounting_entries_dialogue*>(&dialogue) != nullptr;
      testing::save_screenshot(dialogue, (entries ? "daybook_simulated_entries_" : "daybook_warnings_") + size);
    };
    testing::press_key(window(), FL_F + 8);
    EXPECT_EQ(answers.titles().size(), 2u);
  }
  EXPECT_EQ(postings_in(book().journal()), 0u);
}

TEST_F(Daybook_posting_test, the_warnings_dialogue_lists_the_possible_mistakes) {
  open_book_with("Bog", two_vouchers);
  show_daybook();
  testing::Shown_boxes boxes;
  testing::Modal_answers answers(std::map<std::string, std::string>{{warnings_title, "Hov - det er en fejl! (Esc)"}});
  answers.look = [](Fl_Window& dialogue) { testing::save_screenshot(dialogue, "daybook_warnings"); };
  testing::press_key(window(), FL_F + 8);
  ASSERT_EQ(answers.titles(), std::vector<std::string>{warnings_title});
  // The user reads every possible mistake, and the two ways on.
  const std::vector<std::string> texts = answers.all_texts().front();
  const auto shows = [&texts](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  // Both missing-file warnings appear in one text, each followed by a blank line.
  EXPECT_TRUE(shows("Der er ingen bilagsfil for bilag 1\n\nDer er ingen bilagsfil for bilag 2\n\n")) << texts.front();
  EXPECT_TRUE(shows("&Ja, det er meningen!"));
  EXPECT_TRUE(shows("Hov - det er en fejl! (Esc)"));
  // Going back posts nothing.
  EXPECT_EQ(postings_in(book().journal()), 0u);
  EXPECT_EQ(book().daybook(), two_vouchers);
}

// The posted lines were once printed outside the error handling: a failed printout left them
// in the table, and one edit saved them into the daybook to be posted a second time.
TEST_F(Daybook_posting_test, a_printout_that_fails_is_reported_and_the_emptied_daybook_is_shown) {
  Book& book = open_book_with_vouchers();
  show_daybook();
  const testing::Temporary_folder out;
  const testing::Pdf_folder_scope last_folder(out.path());
  // The subfolder "mangler" is never created, so saving the PDF there fails after the lines are
  // booked.
  const testing::Chosen_file chooser((out / "mangler" / "bogført.pdf").string());
  testing::Shown_boxes boxes;
  testing::Modal_answers answers(std::map<std::string, std::string>{{warnings_title, "&Ja, det er meningen!"}, {print_title, "Gem som PDF (Enter)"}});
  testing::press_key(window(), FL_F + 10);
  // The print question is followed by a box reporting the failed printout.
  EXPECT_EQ(boxes.titles(), (std::vector<std::string>{"Talvero", "Fejl ved udskrift"}));
  // Even though printing failed, the table shows the emptied daybook, not the posted lines.
  EXPECT_EQ(table().number_rows(), 1);
  EXPECT_TRUE(table().row_is_blank(0));
  // One edit followed by leaving the view saves the daybook; only the new line may end up in it.
  table().set_display_text(0, Column::text, "ny linje");
  testing::press_key(window(), FL_Right);
  leave_view();
  ASSERT_EQ(book.daybook().size(), 1u);
  EXPECT_EQ(book.daybook().front().tekst, "ny linje");
  // Still six postings: none of the booked lines was posted a second time.
  EXPECT_EQ(postings_in(book.journal()), 6u);
}

TEST_F(Daybook_posting_test, a_closed_book_that_allows_it_posts_and_keeps_post_close_lines) {
  Book& book = open_book_with("Bog", {two_vouchers[0]});
  // Closes the book, and the setting below lets it be changed all the same. The setting is shared,
  // so it is reset at the end of the test.
  book.set_closed();
  temporary_settings.allow_closed_book_changes = true;
  testing::Shown_boxes boxes;
  // Answer 2 declines the printout.
  boxes.answers["Talvero"] = 2;
  show_daybook();
  testing::Modal_answers answers(std::map<std::string, std::string>{{warnings_title, "&Ja, det er meningen!"}});
  testing::press_key(window(), FL_F + 10);
  EXPECT_EQ(postings_in(book.journal()), 3u);
  // The post-close lines repeat the three postings with their amounts, one account each, with no
  // VAT code or counter account.
  const std::vector<Daybook_entry> expected = {
      {"1", "2025-01-01", "Salg", "5620", "", "", "1.000,00", ""},
      {"1", "2025-01-01", "Salg", "5810", "", "", "250,00", ""},
      {"1", "2025-01-01", "Salg", "5310", "", "1.250,00", "", ""},
  };
  EXPECT_EQ(book.post_close_entries(), expected);
  // The posting tells of the entries to carry over, over the emptied daybook, and asks for the
  // view to be built again, which then tells nothing it has told already.
  EXPECT_EQ(boxes.titles(), (std::vector<std::string>{"Regnskabet er afsluttet", "Talvero",
                                                      "Efterposteringer skal overføres!"}));
  // The posting asked its host once to rebuild the daybook view.
  EXPECT_EQ(host.requests, std::vector<std::string>{"kassekladde"});
  // Clears the recorded boxes, so any box shown by the rebuilt view would be counted.
  boxes.boxes.clear();
  show_daybook();
  EXPECT_TRUE(boxes.titles().empty());
  temporary_settings.allow_closed_book_changes = false;
}

}  // namespace
}  // namespace valnor
