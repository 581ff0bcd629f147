#include "talvero_gui/vouchers/daybook_vouchers_dialogue.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "support/closed_path.h"
#include "support/file_faults.h"
#include "support/pdf_checks.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/voucher_files/recorded_opener.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/view_test.h"
#include "talvero_gui/vouchers/daybook_vouchers_table.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::number;
using testing::press_key;

const char* const daybook_title = "Talvero - Bog - Bilagsfiler hørende til kassekladden";
const char* const invoice_title = "Talvero - Bog - Bilagsfiler hørende til fakturaen";

// The dialogue as the daybook opens it, on a book in the test's data folder, shown without
// its modal loop so the test can act as the user between its steps.
class Daybook_vouchers_dialogue_test : public testing::View_test {
protected:
  void TearDown() override {
    dialogue_.reset();
    View_test::TearDown();
  }

  Book& book() { return host.book(); }

  // The book's own files, or with a list the files of an invoice being written.
  Daybook_vouchers_dialogue& open_dialogue(Daybook_vouchers* list = nullptr,
                                           const Transaction_or_invoice_number& fixed = {}) {
    dialogue_.reset();
    {
      const Modal_scope scope;
      if (!list && !fixed.is_valid())
        dialogue_ = std::make_unique<Daybook_vouchers_dialogue>(book());
      else
        dialogue_ = std::make_unique<Daybook_vouchers_dialogue>(book(), list, invoice_title, fixed,
                                                                "Esc: tilbage til fakturaen");
    }
    testing::show_and_wait(*dialogue_);
    table().take_focus();
    return *dialogue_;
  }

  Daybook_vouchers_dialogue& dialogue() { return *dialogue_; }
  Daybook_vouchers_table& table() { return dialogue_->table(); }

  // A file of the user's to attach.
  fs::path source(const std::string& name, const std::string& bytes = testing::pdf_bytes) {
    testing::write_file(sources / name, bytes);
    return sources / name;
  }

  // Files dropped from a file manager on the table, as FLTK delivers them: the drop, then
  // its paths as a text/uri-list in a paste event.
  void drop(const std::vector<fs::path>& paths) {
    static std::string uri_list;
    uri_list.clear();
    for (const fs::path& path : paths) uri_list += "file://" + path.string() + "\r\n";
    table().handle(FL_DND_ENTER);
    table().handle(FL_DND_RELEASE);
    Fl::e_text = uri_list.data();
    Fl::e_length = static_cast<int>(uri_list.size());
    table().handle(FL_PASTE);
  }

  // The user types the text over the cell and presses Enter; an empty text is the Delete key
  // on the cell. The typed text is in the cell's editor before Enter, but for a blank it
  // begins with, which the field does not take.
  void type_in_cell(int row, int column, std::string_view text) {
    table().cursor_to(row, column);
    table().take_focus();
    if (text.empty()) {
      press_key(dialogue(), FL_Delete);
      return;
    }
    for (const char character : text) press_key(dialogue(), static_cast<unsigned char>(character));
    const auto* editor = dynamic_cast<Fl_Input*>(Fl::focus());
    ASSERT_NE(editor, nullptr) << "cellen redigeres ikke";
    EXPECT_EQ(editor->value(), text.substr(text.find_first_not_of(' ')));
    press_key(dialogue(), FL_Enter);
  }

  // Every row as its cells show them, joined by "|".
  std::vector<std::string> rows() {
    std::vector<std::string> shown;
    for (int row = 0; row < table().number_rows(); ++row) {
      std::string line;
      for (int column = 0; column < table().number_columns(); ++column)
        line += (column ? "|" : "") + table().get_plain_text(row, column);
      shown.push_back(line);
    }
    return shown;
  }

  // The list's entries as "<number> <original name>".
  static std::vector<std::string> entries(const Daybook_vouchers& list) {
    std::vector<std::string> listed;
    for (const Daybook_voucher_record& record : list.voucher_list())
      listed.push_back(record.transaction_number.to_text() + " " + record.original_filename.string());
    return listed;
  }

  testing::Program_temporary_folder temporary;
  testing::Temporary_folder sources;
  testing::Recorded_opener opener;

private:
  std::unique_ptr<Daybook_vouchers_dialogue> dialogue_;
};

// What each kind of file dropped becomes, and the boxes that tell of a cut name and of a file
// that could not be attached; the other files come in all the same.
TEST_F(Daybook_vouchers_dialogue_test, dropped_files_come_in_without_a_number_and_each_refusal_is_told) {
  open_new_book("Bog");
  open_dialogue();
  EXPECT_STREQ(dialogue().label(), daybook_title);
  EXPECT_TRUE(rows().empty());

  const std::string long_stem(70, 'k');
  testing::Shown_boxes boxes;
  drop({source("kvittering.pdf"), source("billede.pdf", testing::png_bytes), source("noter.txt", testing::text_bytes),
        source(long_stem + ".jpeg", testing::jpeg_bytes), source("scan\xFF.pdf")});

  ASSERT_EQ(boxes.titles(), (std::vector<std::string>{"Fejl ved tilføjelse af bilag", "Filnavnet var for langt"}));
  EXPECT_EQ(boxes.boxes[0].message,
            "Filen " + (sources / "noter.txt").string() + " er ikke af typen pdf, tiff, jpg, png eller webp");
  EXPECT_EQ(boxes.boxes[1].message, "Filnavnet \"" + long_stem + ".jpeg\"\ner blevet forkortet til \"" +
                                        std::string(66, 'k') + "\"");
  // The type comes from the content, whatever the name said.
  // A name that is not UTF-8 comes in repaired.
  EXPECT_EQ(rows(), (std::vector<std::string>{"|billede|.png", "|" + std::string(66, 'k') + "|.jpg",
                                              "|kvittering|.pdf", "|scan\xEF\xBF\xBD|.pdf"}));
  EXPECT_EQ(entries(book().daybook_vouchers()).size(), 4u);
  testing::save_screenshot(dialogue(), "bilagsfiler_kassekladde");
}

// Each cell as the user types into it, one after the other on the same file: what the list
// refuses is told with the line, and the cell shows the file's entry again.
TEST_F(Daybook_vouchers_dialogue_test, typed_numbers_and_names_reach_the_list_and_refused_ones_leave_the_old_text) {
  open_new_book("Bog");
  book().add_daybook_voucher(number(""), source("scan.pdf"));
  open_dialogue();
  const std::set<std::string> stored = testing::names_in(book().daybook_vouchers().voucher_folder());
  struct Case {
    const char* what;
    int column;
    std::string typed;
    std::vector<std::string> titles;
    std::string message;
    // What the row and the list hold afterwards.
    std::string number;
    std::string stem;
  };
  const std::string long_stem(70, 'x');
  const std::string cut_stem(66, 'x');
  const Case cases[] = {
      {"a number with a letter after it", 0, "12x", {"Fejl ved ændring af bilagsnummer"},
       "Linje 1: \"12x\" er ikke et gyldigt bilagsnummer", "", "scan"},
      {"no voucher is numbered 0", 0, "0", {"Fejl ved ændring af bilagsnummer"},
       "Linje 1: \"0\" er ikke et gyldigt bilagsnummer", "", "scan"},
      {"a voucher number", 0, "7", {}, "", "7", "scan"},
      {"an invoice number in small letters", 0, "f3", {}, "", "F3", "scan"},
      {"a cleared number cell", 0, "", {}, "", "", "scan"},
      {"the number again", 0, "7", {}, "", "7", "scan"},
      {"a new stem keeps the type", 1, "faktura juni", {}, "", "7", "faktura juni"},
      {"a cleared name cell", 1, "", {"Fejl ved ændring af navn"}, "Linje 1: Navnet må ikke være tomt", "7",
       "faktura juni"},
      {"a colon", 1, "a:b", {"Problematisk filnavn"},
       "Linje 1:\n\"a:b\"\ner ikke et anvendeligt filnavn\nkun disse specialtegn samt mellemrum kan anvendes:\n"
       "!#$%&'()+,-.;=@[]_`{}",
       "7", "faktura juni"},
      {"a leading blank is dropped without a box", 1, " forud", {}, "", "7", "forud"},
      {"a stem too long is cut and told", 1, long_stem, {"Filnavnet var for langt"},
       "Filnavnet \"" + long_stem + ".pdf\"\ner blevet forkortet til \"" + cut_stem + ".pdf\"", "7", cut_stem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Shown_boxes boxes;
    type_in_cell(0, c.column, c.typed);
    EXPECT_EQ(boxes.titles(), c.titles);
    if (!boxes.boxes.empty()) {
      EXPECT_EQ(boxes.boxes[0].message, c.message);
    }
    EXPECT_EQ(rows(), std::vector<std::string>{c.number + "|" + c.stem + "|.pdf"});
    EXPECT_EQ(entries(book().daybook_vouchers()), std::vector<std::string>{c.number + " " + c.stem + ".pdf"});
    // The stored file keeps its name whatever the list calls it.
    EXPECT_EQ(testing::names_in(book().daybook_vouchers().voucher_folder()), stored);
  }

  // The same stem again writes nothing.
  const fs::path list_file = book().daybook_vouchers().list_file();
  const std::string list_before = testing::read_file(list_file);
  const auto written = fs::last_write_time(list_file);
  testing::Shown_boxes boxes;
  type_in_cell(0, 1, cut_stem);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(fs::last_write_time(list_file), written);
  EXPECT_EQ(testing::read_file(list_file), list_before);

  // What the book refuses is told too, and the rows are read anew.
  book().set_read_only(true);
  type_in_cell(0, 0, "8");
  type_in_cell(0, 1, "ny");
  EXPECT_EQ(boxes.titles(), (std::vector<std::string>{"Fejl ved ændring af bilagsnummer", "Fejl ved ændring af navn"}));
  EXPECT_EQ(boxes.boxes[0].message, "Linje 1: Regnskabet er skrivebeskyttet");
  EXPECT_EQ(boxes.boxes[1].message, "Linje 1: Regnskabet er skrivebeskyttet");
  EXPECT_EQ(rows(), std::vector<std::string>{"7|" + cut_stem + "|.pdf"});
}

// Removing asks first, naming each file on its own line; "Nej, fortryd (Esc)" keeps them.
TEST_F(Daybook_vouchers_dialogue_test, removing_asks_with_a_line_per_file_and_only_sle_t_removes) {
  open_new_book("Bog");
  book().add_daybook_voucher(number("1"), source("husleje.pdf"));
  book().add_daybook_voucher(number(""), source("kvittering.pdf"));
  book().add_daybook_voucher(number("2"), source("varer.pdf"));
  open_dialogue();
  ASSERT_EQ(rows(), (std::vector<std::string>{"|kvittering|.pdf", "1|husleje|.pdf", "2|varer|.pdf"}));
  table().cursor_to(0, 1);
  press_key(dialogue(), FL_Down, FL_SHIFT);
  const char* const question = "Bekræft fjernelse af disse kladdebilag:\nkvittering.pdf\nbilag 1, husleje.pdf\n";
  Fl_Button* remove = testing::find_button(dialogue(), "Sle&t valgte");
  ASSERT_NE(remove, nullptr);
  {
    testing::Shown_boxes boxes;
    boxes.answers["Talvero"] = 1;
    testing::click(*remove);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].message, question);
    EXPECT_EQ(boxes.boxes[0].buttons[0], "Nej, fortryd (Esc)");
    EXPECT_EQ(boxes.boxes[0].buttons[1], "Sle&t");
    EXPECT_EQ(rows().size(), 3u);
  }
  // The rows were read anew, the selection with them.
  EXPECT_EQ(table().internal_get_selection().rows(), 1);
  table().take_focus();
  table().cursor_to(0, 1);
  press_key(dialogue(), FL_Down, FL_SHIFT);
  {
    testing::Shown_boxes boxes;
    boxes.answers["Talvero"] = 2;
    testing::click(*remove);
    EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Talvero"});
    EXPECT_EQ(boxes.boxes[0].message, question);
  }
  EXPECT_EQ(rows(), std::vector<std::string>{"2|varer|.pdf"});
  EXPECT_EQ(entries(book().daybook_vouchers()), std::vector<std::string>{"2 varer.pdf"});
  EXPECT_EQ(testing::names_in(book().daybook_vouchers().voucher_folder()).size(), 1u);

  // A removal the book refuses is told, and the file stays listed.
  book().set_read_only(true);
  testing::Shown_boxes boxes;
  boxes.answers["Talvero"] = 2;
  testing::click(*remove);
  EXPECT_EQ(boxes.titles(), (std::vector<std::string>{"Talvero", "Fejl ved sletning af bilagsfiler"}));
  EXPECT_EQ(boxes.boxes[1].message, "Regnskabet er skrivebeskyttet");
  EXPECT_EQ(rows(), std::vector<std::string>{"2|varer|.pdf"});
}

// Exported files keep their original names; a name already taken gets the next free "(N)".
// Showing opens copies in folders of their own, never the stored files.
TEST_F(Daybook_vouchers_dialogue_test, exporting_twice_numbers_the_copies_and_showing_opens_copies) {
  open_new_book("Bog");
  book().add_daybook_voucher(number("1"), source("kvittering.pdf", testing::pdf_bytes + "første"));
  book().add_daybook_voucher(number("2"), source("kvittering.pdf", testing::pdf_bytes + "anden"));
  open_dialogue();
  const testing::Temporary_folder exported;
  {
    const testing::Chosen_file chooser(exported.path().string());
    for (int round = 0; round < 2; ++round) testing::click(*testing::find_button(dialogue(), "&Eksportér filer"));
  }
  EXPECT_EQ(testing::names_in(exported.path()), (std::set<std::string>{"kvittering.pdf", "kvittering(1).pdf",
                                                                       "kvittering(2).pdf", "kvittering(3).pdf"}));
  EXPECT_EQ(testing::read_file(exported / "kvittering(3).pdf"), testing::pdf_bytes + "anden");
  EXPECT_EQ(user_files.get_remembered_folder(voucher_copy_folder_key), exported.path());

  const fs::path voucher_folder = book().daybook_vouchers().voucher_folder();
  const std::set<std::string> stored = testing::names_in(voucher_folder);
  table().take_focus();
  table().cursor_to(0, 0);
  press_key(dialogue(), FL_Down, FL_SHIFT);
  testing::click(*testing::find_button(dialogue(), "&Vis fil (nyt vindue)"));
  ASSERT_EQ(opener.opened().size(), 2u);
  for (const auto& opened : opener.opened()) {
    EXPECT_EQ(opened.path.filename(), "kvittering.pdf");
    EXPECT_EQ(opened.path.parent_path().parent_path(), temporary.path());
  }
  EXPECT_NE(opener.opened()[0].path.parent_path(), opener.opened()[1].path.parent_path());
  EXPECT_EQ(opener.opened()[0].bytes, testing::pdf_bytes + "første");
  EXPECT_EQ(testing::names_in(voucher_folder), stored);
}

// A stored file gone from the disk, or one its user may not read: showing it names the file by
// the name the list shows, not the name it is stored under, and tells why it could not be read.
TEST_F(Daybook_vouchers_dialogue_test, showing_a_file_that_cannot_be_read_names_it_and_says_why) {
  open_new_book("Bog");
  book().add_daybook_voucher(number("1"), source("kvittering.pdf"));
  const Daybook_vouchers& list = book().daybook_vouchers();
  const fs::path stored = list.voucher_folder() / list.voucher_list().begin()->stored_filename;
  open_dialogue();
  const auto shown = [&] {
    const testing::Shown_boxes boxes;
    table().take_focus();
    table().cursor_to(0, 0);
    testing::click(*testing::find_button(dialogue(), "&Vis fil (nyt vindue)"));
    EXPECT_TRUE(opener.opened().empty());
    std::vector<std::string> texts;
    for (const Message_box& box : boxes.boxes) texts.push_back(box.title + " " + box.message);
    return texts;
  };
  const std::string box = "Bilagsfilen kunne ikke vises Kunne ikke læse bilagsfilen \"kvittering.pdf\"\n";
  const std::string bytes = testing::read_file(stored);
  fs::remove(stored);
  EXPECT_EQ(shown(), std::vector<std::string>{box + "Filen eller mappen findes ikke."});

  testing::write_file(stored, bytes);
  const testing::Without_file_privileges user;
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  const testing::Closed_path closed(stored);
  EXPECT_EQ(shown(), std::vector<std::string>{box + "Der er ikke adgang til at læse filen eller mappen."});
}

// "Tilføj fil(er) (F4)" attaches what the chooser gives and remembers its folder.
TEST_F(Daybook_vouchers_dialogue_test, f4_attaches_the_chosen_files_and_remembers_their_folder) {
  open_new_book("Bog");
  open_dialogue();
  {
    const testing::Chosen_file chooser(source("husleje.pdf").string());
    press_key(dialogue(), FL_F + 4);
    EXPECT_EQ(chooser.start_folders, std::vector<fs::path>{fs::path()});
  }
  EXPECT_EQ(rows(), std::vector<std::string>{"|husleje|.pdf"});
  EXPECT_EQ(user_files.get_remembered_folder(voucher_source_folder_key), sources.path());
}

// A chosen file that cannot be read is named with the reason: a missing one is told apart from
// one its user may not read, and a named pipe is refused at once instead of freezing the window.
TEST_F(Daybook_vouchers_dialogue_test, f4_tells_why_a_chosen_file_cannot_be_read_and_attaches_nothing) {
  open_new_book("Bog");
  open_dialogue();
  ASSERT_EQ(::mkfifo((sources / "kanal.pdf").c_str(), 0600), 0);
  const fs::path closed_file = source("lukket.pdf");
  const testing::Without_file_privileges user;
  const testing::Closed_path closed(closed_file);
  struct Case {
    fs::path chosen;
    std::string reason;
  };
  std::vector<Case> cases = {
      {sources / "mangler.pdf", "Filen eller mappen findes ikke."},
      {sources / "kanal.pdf", "Det er ikke en almindelig fil, men fx en navngiven kanal eller en enhed."},
  };
  if (user.in_force())
    cases.push_back({closed_file, "Der er ikke adgang til at læse filen eller mappen."});
  else
    std::cout << "not tried, a file without read access: " << user.why_not() << "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    const testing::Shown_boxes boxes;
    {
      const testing::Chosen_file chooser(c.chosen.string());
      press_key(dialogue(), FL_F + 4);
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Fejl ved tilføjelse af bilag");
    EXPECT_EQ(boxes.boxes[0].message, "Filen \"" + c.chosen.string() + "\" kunne ikke åbnes til læsning\n" + c.reason);
    EXPECT_TRUE(rows().empty());
  }
}

// "Tilføj notat (F8)": the typed note becomes "notat.pdf"; an empty note and one that cannot
// be written attach nothing.
TEST_F(Daybook_vouchers_dialogue_test, f8_attaches_a_typed_note_as_a_pdf_and_nothing_when_there_is_none) {
  open_new_book("Bog");
  open_dialogue();
  const auto write_note = [&](const std::string& text) {
    testing::Modal_answers answers({{"Opret notat", [&text](Fl_Window& window) {
                                       auto* editor = testing::find_widget<Fl_Text_Editor>(window);
                                       ASSERT_NE(editor, nullptr);
                                       testing::type_into(*editor, text);
                                       char* typed = editor->buffer()->text();
                                       EXPECT_EQ(typed, text);
                                       std::free(typed);
                                       if (!text.empty()) testing::save_screenshot(window, "opret_notat");
                                       testing::click_button_or_close(window, "&Gem notat");
                                     }}});
    press_key(dialogue(), FL_F + 8);
    EXPECT_TRUE(answers.answered());
  };

  {
    testing::Shown_boxes boxes;
    write_note("");
    EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Talvero"});
    EXPECT_EQ(boxes.boxes[0].message, "Ingen tekst? - Ingen note oprettet");
    EXPECT_TRUE(rows().empty());
  }
  {
    testing::Shown_boxes boxes;
    testing::Faulty_file_calls calls([](const fs::path& path) { return path.filename() == "notat.pdf"; });
    const platform::Scoped_file_calls in_place(calls);
    write_note("Kvittering bortkommet");
    EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Fejl under oprettelse af notat"});
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(temporary.is_empty());
  }
  testing::Shown_boxes boxes;
  write_note("Kvittering bortkommet, betalt kontant i Ærø Å");
  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_EQ(rows(), std::vector<std::string>{"|notat|.pdf"});
  const fs::path stored = book().daybook_vouchers().voucher_folder() /
                          book().daybook_vouchers().voucher_list().begin()->stored_filename;
  testing::expect_valid_pdf(stored);
  EXPECT_NE(testing::pdf_text(stored).find("Kvittering bortkommet, betalt kontant i Ærø Å"), std::string::npos);
}

// An invoice's own list: every file goes under the invoice's number, without a number column,
// and the book's own list is not touched.
TEST_F(Daybook_vouchers_dialogue_test, a_fixed_number_takes_every_file_and_shows_no_number_column) {
  open_new_book("Bog");
  const testing::Temporary_folder invoice;
  Daybook_vouchers list(invoice / "fakturabilag.csv", invoice / "fakturabilag", 0);
  open_dialogue(&list, number("F7"));
  EXPECT_STREQ(dialogue().label(), invoice_title);
  EXPECT_EQ(table().number_columns(), 2);
  drop({source("ordre.pdf")});
  EXPECT_EQ(rows(), std::vector<std::string>{"ordre|.pdf"});
  EXPECT_EQ(entries(list), std::vector<std::string>{"F7 ordre.pdf"});
  EXPECT_TRUE(book().daybook_vouchers().voucher_list().empty());
  type_in_cell(0, 0, "faktura");
  EXPECT_EQ(entries(list), std::vector<std::string>{"F7 faktura.pdf"});

  std::vector<std::string> menu;
  for (const Fl_Menu_Item& item : table().context_menu_items(0, 0, 0, table().internal_get_selection()))
    menu.emplace_back(item.text);
  EXPECT_EQ(menu, (std::vector<std::string>{"&Vis fil", "Om&døb fil", "Sle&t fil"}));
}

// The whole daybook's menu offers the number too, and several rows only their removal.
TEST_F(Daybook_vouchers_dialogue_test, the_menu_offers_a_rows_commands_or_the_removal_of_several) {
  open_new_book("Bog");
  open_dialogue();
  const auto menu = [&] {
    std::vector<std::string> texts;
    for (const Fl_Menu_Item& item : table().context_menu_items(0, 0, 0, table().internal_get_selection()))
      texts.emplace_back(item.text);
    return texts;
  };
  EXPECT_EQ(menu(), std::vector<std::string>{"Sle&t valgte filer"});
  drop({source("a.pdf"), source("b.pdf")});
  table().cursor_to(0, 1);
  EXPECT_EQ(menu(), (std::vector<std::string>{"&Vis fil", "&Ret bilagsnummer", "Om&døb fil", "Sle&t fil"}));
  press_key(dialogue(), FL_Down, FL_SHIFT);
  EXPECT_EQ(menu(), std::vector<std::string>{"Sle&t valgte filer"});

  // "&Ret bilagsnummer" and "Om&døb fil" open the row's cell with its text; what the user
  // types there is stored.
  const auto choose = [&](const std::string& entry, const std::string& shown, std::string_view typed) {
    table().cursor_to(1, 2);
    for (const Fl_Menu_Item& item : table().context_menu_items(1, 2, 0, table().internal_get_selection()))
      if (item.text == entry) item.do_callback(&table());
    auto* editor = dynamic_cast<Fl_Input*>(Fl::focus());
    ASSERT_NE(editor, nullptr) << entry;
    EXPECT_EQ(editor->value(), shown) << entry;
    editor->value("");
    for (const char character : typed) press_key(dialogue(), static_cast<unsigned char>(character));
    EXPECT_EQ(editor->value(), typed) << entry;
    press_key(dialogue(), FL_Enter);
  };
  choose("&Ret bilagsnummer", "", "9");
  choose("Om&døb fil", "b", "bilag fra banken");
  EXPECT_EQ(rows(), (std::vector<std::string>{"|a|.pdf", "9|bilag fra banken|.pdf"}));
  EXPECT_EQ(entries(book().daybook_vouchers()), (std::vector<std::string>{" a.pdf", "9 bilag fra banken.pdf"}));
}

// A daybook without voucher files: a right click in the empty table and the menu key each
// open the table's menu. Its one entry, the removal, is greyed: choosing it does nothing.
TEST_F(Daybook_vouchers_dialogue_test, the_empty_tables_menu_offers_the_removal_greyed) {
  open_new_book("Bog");
  open_dialogue();
  ASSERT_EQ(table().number_rows(), 0);
  const testing::Shown_boxes boxes;
  const auto menu_opened = [&](const std::function<void()>& gesture, const std::string& screenshot) {
    const testing::Modal_answers menu([&screenshot](Fl_Window& window) {
      testing::save_screenshot(window, screenshot);
      press_key(window, FL_Enter);
    });
    gesture();
    return menu.answered();
  };
  EXPECT_TRUE(menu_opened([&] { testing::click_at(table(), table().w() / 2, table().h() / 2, FL_RIGHT_MOUSE); },
                          "bilagsfiler_tom_tabel_menu"));
  EXPECT_TRUE(menu_opened(
      [&] {
        table().take_focus();
        press_key(dialogue(), FL_Menu);
      },
      "bilagsfiler_tom_tabel_menutast"));

  std::vector<std::string> entries;
  for (const Fl_Menu_Item& item : table().empty_table_menu_items())
    entries.push_back(std::string(item.text) + (item.active() ? "" : " (inaktiv)"));
  EXPECT_EQ(entries, std::vector<std::string>{"Sle&t valgte filer (inaktiv)"});
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(table().number_rows(), 0);
}

// A renumbered file keeps its row until F5 orders the rows by number again.
TEST_F(Daybook_vouchers_dialogue_test, f5_orders_the_rows_by_number_again) {
  open_new_book("Bog");
  book().add_daybook_voucher(number("1"), source("a.pdf"));
  book().add_daybook_voucher(number("2"), source("b.pdf"));
  open_dialogue();
  type_in_cell(0, 0, "3");
  EXPECT_EQ(rows(), (std::vector<std::string>{"3|a|.pdf", "2|b|.pdf"}));
  press_key(dialogue(), FL_F + 5);
  EXPECT_EQ(rows(), (std::vector<std::string>{"2|b|.pdf", "3|a|.pdf"}));
}

// The boxes say the names as they are, "@" included, at each text size: the characters a name
// may hold, after a refused name, and a file named by an e-mail address on its way out, which
// "Sle&t valgte" and "Sle&t" remove with their Alt keys.
TEST_F(Daybook_vouchers_dialogue_test, the_boxes_show_names_with_at_signs_whole) {
  open_new_book("Bog");
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const std::string size = std::to_string(static_cast<int>(zoom * 10));
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    book().add_daybook_voucher(number(""), source("kvit@firma.pdf"));
    open_dialogue();
    const auto looked_at = [&size](const std::string& screenshot) {
      return [&size, screenshot](Fl_Window& window) {
        testing::expect_captions_drawn_whole(window);
        testing::save_screenshot(window, screenshot + "_" + size);
      };
    };
    {
      testing::Modal_answers refusal({{"Problematisk filnavn", testing::clicking("Luk")}});
      refusal.look = looked_at("problematisk_filnavn");
      type_in_cell(0, 1, "faktura: juni");
      ASSERT_TRUE(refusal.answered());
      const std::vector<std::string> texts = refusal.texts();
      EXPECT_NE(std::ranges::find(texts, "Linje 1:\n\"faktura: juni\"\ner ikke et anvendeligt filnavn\n"
                                                   "kun disse specialtegn samt mellemrum kan anvendes:\n"
                                                   "!#$%&'()+,-.;=@[]_`{}"),
                texts.end());
    }
    table().cursor_to(0, 1);
    testing::Modal_answers question({{"Talvero", testing::pressing('t', FL_ALT)}});
    question.look = looked_at("slet_valgte");
    press_key(dialogue(), 't', FL_ALT);
    ASSERT_TRUE(question.answered());
    const std::vector<std::string> texts = question.texts();
    EXPECT_NE(std::ranges::find(texts, "Bekræft fjernelse af disse kladdebilag:\nkvit@firma.pdf\n"), texts.end());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(book().daybook_vouchers().voucher_list().empty());
  }
}

// At the largest text size the dialogue and the note's editor still fit the screen.
TEST_F(Daybook_vouchers_dialogue_test, both_dialogues_fit_the_screen_at_the_largest_text_size) {
  open_new_book("Bog");
  book().add_daybook_voucher(number("12"), source("kvittering for husleje marts.pdf"));
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  open_dialogue();
  EXPECT_LE(dialogue().w(), 1280);
  EXPECT_LE(dialogue().h(), 1024);
  testing::save_screenshot(dialogue(), "bilagsfiler_kassekladde_stor_tekst");
  testing::Modal_answers answers({{"Opret notat", [](Fl_Window& window) {
                                     EXPECT_LE(window.w(), 1280);
                                     testing::type_into(*testing::find_widget<Fl_Text_Editor>(window),
                                                        "Kontant betaling, ingen kvittering");
                                     testing::save_screenshot(window, "opret_notat_stor_tekst");
                                     testing::click_button_or_close(window, "Fortryd (Esc)");
                                   }}});
  press_key(dialogue(), FL_F + 8);
  EXPECT_TRUE(answers.answered());
  EXPECT_EQ(rows(), std::vector<std::string>{"12|kvittering for husleje marts|.pdf"});
}

}  // namespace
}  // namespace valnor
