#include "talvero_gui/vouchers/vouchers_panel.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "printing/pdf_printer.h"
#include "support/pdf_checks.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/voucher_files/posted_voucher_files_fixture.h"
#include "talvero_engine/voucher_files/recorded_opener.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/view_test.h"
#include "talvero_gui/vouchers/vouchers_table.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <FL/Fl.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::number;
using testing::press_key;

const std::vector<std::string>& stored_names = testing::posted_voucher_file_names;

// The view alone in a bare window over the test's host, on a book whose daybook was posted
// with one file for voucher 1 and two for voucher 2.
class Vouchers_view_test : public testing::View_test {
protected:
  void SetUp() override {
    View_test::SetUp();
    install_vouchers_view();
    temporary_settings.allow_old_vouchers = true;
  }

  void TearDown() override {
    View_test::TearDown();
    install_view(Now_showing_type::vouchers, {});
  }

  Book& open_posted_book() {
    Book& book = open_new_book("Bog");
    testing::post_daybook_with_voucher_files(book, sources.path());
    return book;
  }

  // The view as the host shows it after being asked for the voucher's files ("" for all).
  Vouchers_panel& show(const char* voucher) {
    host.voucher_to_show_ = number(voucher);
    return show_view<Vouchers_panel>(Now_showing_type::vouchers);
  }

  Vouchers_table& table() { return dynamic_cast<Vouchers_panel&>(panel()).table(); }
  Table_position cursor() { return table().cursor_position(); }
  fs::path stored(const std::string& name) { return host.book().vouchers().voucher_folder() / name; }

  testing::Program_temporary_folder temporary;
  testing::Temporary_folder sources;
  testing::Recorded_opener opener;
};

// Answers the export's questions in order, and keeps every box shown.
class Export_answers {
public:
  explicit Export_answers(std::deque<int> answers)
      : answers_(std::move(answers)), previous_(replace_message_box([this](const Message_box& box) {
          boxes.push_back(box);
          if (box.buttons[2] != "Overs&kriv") return 1;
          if (answers_.empty()) {
            ADD_FAILURE() << "uventet spørgsmål: " << box.message;
            return 0;
          }
          const int answer = answers_.front();
          answers_.pop_front();
          return answer;
        })) {}
  ~Export_answers() { replace_message_box(previous_); }
  Export_answers(const Export_answers&) = delete;
  Export_answers& operator=(const Export_answers&) = delete;

  std::vector<Message_box> boxes;

private:
  std::deque<int> answers_;
  Message_box_function previous_;
};

constexpr int abort_answer = 1;
constexpr int skip_answer = 2;
constexpr int overwrite_answer = 3;

TEST_F(Vouchers_view_test, every_posted_file_is_listed_and_the_cursor_starts_on_the_voucher_asked_for) {
  open_posted_book();
  show("2");
  ASSERT_EQ(table().number_rows(), 3);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(table().get_plain_text(row, 1), stored_names[row]);
  EXPECT_EQ(table().get_plain_text(1, 0), "2");
  EXPECT_EQ(cursor(), (Table_position{1, 0, Table_position::cell}));
  testing::save_screenshot(window(), "bilagsfiler_bogfoert");

  // The user moves: the view forgets the voucher and comes back to the cell.
  press_key(window(), FL_Down);
  press_key(window(), FL_Right);
  leave_view();
  EXPECT_FALSE(host.contexts().vouchers.transaction_number.is_valid());
  show("");
  EXPECT_EQ(cursor(), (Table_position{2, 1, Table_position::cell}));
  leave_view();
  // Another voucher goes to its own first file.
  show("1");
  EXPECT_EQ(cursor(), (Table_position{0, 0, Table_position::cell}));
  leave_view();
  host.contexts().vouchers.cursor_row = 2;
  // A voucher without files does not move the cursor, and "Vis fil (F4)" then opens the file
  // under it, not the one of the cell remembered.
  show("7");
  EXPECT_EQ(cursor(), (Table_position{0, 0, Table_position::cell}));
  press_key(window(), FL_F + 4);
  ASSERT_EQ(opener.opened().size(), 1u);
  EXPECT_EQ(opener.opened()[0].path.filename(), stored_names[0]);
}

// Only the cursor row's file is opened, as a copy in a folder of its own; the stored files
// stay as they were.
TEST_F(Vouchers_view_test, showing_opens_a_copy_of_the_cursor_rows_file_only) {
  open_posted_book();
  show("");
  const std::set<std::string> before = testing::names_in(host.book().vouchers().voucher_folder());
  table().cursor_to(0, 0);
  press_key(window(), FL_Down, FL_SHIFT);
  press_key(window(), FL_F + 4);
  ASSERT_EQ(opener.opened().size(), 1u);
  const fs::path opened = opener.opened()[0].path;
  EXPECT_EQ(opened.filename(), stored_names[1]);
  EXPECT_EQ(opened.parent_path().parent_path(), temporary.path());
  EXPECT_EQ(opener.opened()[0].bytes, testing::pdf_bytes + "bilag");
  EXPECT_EQ(testing::names_in(host.book().vouchers().voucher_folder()), before);

  // A double click opens the file too.
  const int y = table().col_header_height() + 2 * table().row_height(0) + table().row_height(0) / 2;
  testing::click_at(table(), 5, y);
  testing::click_at(table(), 5, y, FL_LEFT_MOUSE, true);
  ASSERT_EQ(opener.opened().size(), 2u);
  EXPECT_EQ(opener.opened()[1].path.filename(), stored_names[2]);

  // A stored file that has gone is told.
  fs::remove(stored(stored_names[2]));
  testing::Shown_boxes boxes;
  press_key(window(), FL_F + 4);
  EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Bilagsfilen kunne ikke vises"});
  EXPECT_EQ(opener.opened().size(), 2u);
}

// Exported files keep their stored names. A file already in the folder is asked about:
// overwrite, skip or abort; the folder is remembered however the export ends.
TEST_F(Vouchers_view_test, exporting_asks_about_each_existing_file_and_does_as_answered) {
  open_posted_book();
  show("");
  const testing::Temporary_folder target;
  const testing::Chosen_file chooser(target.path().string());
  {
    Export_answers answers({});
    press_key(window(), FL_F + 6);
    EXPECT_TRUE(answers.boxes.empty());
  }
  EXPECT_EQ(testing::names_in(target.path()), std::set<std::string>(stored_names.begin(), stored_names.end()));
  EXPECT_EQ(host.user_files().get_remembered_folder(voucher_copy_folder_key), target.path());
  for (const std::string& name : stored_names) testing::write_file(target / name, "ændret");

  struct Case {
    const char* what;
    std::deque<int> answers;
    // Which files hold the stored bytes again afterwards.
    std::vector<bool> copied;
    bool aborted;
  };
  const Case cases[] = {
      {"skip every file", {skip_answer, skip_answer, skip_answer}, {false, false, false}, false},
      {"overwrite the second, skip the others", {skip_answer, overwrite_answer, skip_answer}, {false, true, false}, false},
      {"abort at the first question", {abort_answer}, {false, false, false}, true},
      {"closing the question aborts too", {0}, {false, false, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : stored_names) testing::write_file(target / name, "ændret");
    Export_answers answers(c.answers);
    press_key(window(), FL_F + 6);
    ASSERT_GE(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].message, "Filen \"" + (target / stored_names[0]).string() + "\" findes allerede");
    EXPECT_EQ(answers.boxes[0].buttons,
              (std::array<std::string, 3>{"Afbryd (Esc)", "S&pring over", "Overs&kriv"}));
    EXPECT_EQ(answers.boxes.back().message == "Eksport af filer afbrudt", c.aborted);
    for (std::size_t file = 0; file < stored_names.size(); ++file)
      EXPECT_EQ(testing::read_file(target / stored_names[file]) != "ændret", c.copied[file]) << stored_names[file];
  }
}

// "Eksportér valgte filer (F5)" copies exactly the selected files; a copy that fails stops the
// export with the file's name.
TEST_F(Vouchers_view_test, exporting_the_selection_copies_those_files_and_a_failure_names_the_file) {
  open_posted_book();
  show("");
  const testing::Temporary_folder target;
  const testing::Chosen_file chooser(target.path().string());
  table().cursor_to(1, 0);
  press_key(window(), FL_Down, FL_SHIFT);
  press_key(window(), FL_F + 5);
  EXPECT_EQ(testing::names_in(target.path()), (std::set<std::string>{stored_names[1], stored_names[2]}));

  fs::remove(target / stored_names[1]);
  fs::create_directory(target / stored_names[1]);
  testing::write_file(target / stored_names[1] / "indhold", "x");
  Export_answers answers({overwrite_answer});
  press_key(window(), FL_F + 5);
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_EQ(answers.boxes[1].title, "Eksport af bilagsfiler mislykkedes");
  EXPECT_EQ(answers.boxes[1].message.rfind("Fejl ved kopiering af filen " + stored_names[1] + ": ", 0), 0u)
      << answers.boxes[1].message;
}

// A book without posted files: nothing to show, and an export asks for a folder and copies
// nothing. The menu offers what one row or several can do.
TEST_F(Vouchers_view_test, an_empty_list_shows_and_exports_nothing_and_the_menu_follows_the_selection) {
  open_new_book("Tom");
  show("");
  EXPECT_EQ(table().number_rows(), 0);
  press_key(window(), FL_F + 4);
  EXPECT_TRUE(opener.opened().empty());
  const testing::Temporary_folder target;
  {
    const testing::Chosen_file chooser(target.path().string());
    testing::Shown_boxes boxes;
    press_key(window(), FL_F + 6);
    EXPECT_EQ(chooser.start_folders.size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
  }
  EXPECT_TRUE(testing::names_in(target.path()).empty());
  leave_view();

  open_posted_book();
  show("1");
  const auto menu = [&] {
    std::vector<std::string> texts;
    for (const Fl_Menu_Item& item : table().context_menu_items(0, 0, 0, table().internal_get_selection()))
      texts.emplace_back(item.text);
    return texts;
  };
  EXPECT_EQ(menu(), (std::vector<std::string>{"&Vis fil", "&Eksportér fil", "Vælg alt", "Kopiér"}));
  press_key(window(), FL_Down, FL_SHIFT);
  EXPECT_EQ(menu(), (std::vector<std::string>{"&Vis fil", "&Eksportér valgte filer", "Vælg alt", "Kopiér"}));
}

// The printout carries the view's heading and the book's name over the rows.
TEST_F(Vouchers_view_test, ctrl_p_prints_the_list_under_its_heading) {
  open_posted_book();
  show("");
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  const testing::Chosen_file chooser((folder / "bilagsfiler.pdf").string());
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  press_key(window(), 'p', FL_CTRL);
  EXPECT_TRUE(answer.answered());
  testing::expect_valid_pdf(folder / "bilagsfiler.pdf");
  const std::string text = testing::pdf_text(folder / "bilagsfiler.pdf");
  EXPECT_LT(text.find("Oversigt over bilagsfiler"), text.find("Bog"));
  EXPECT_NE(text.find(stored_names[2]), std::string::npos) << text;
}

// At the largest text size every caption still fits its widget.
TEST_F(Vouchers_view_test, the_captions_fit_at_the_largest_text_size) {
  open_posted_book();
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  show("2");
  for (const char* caption : {"Vis fil (F4)", "Eksportér valgte filer (F5)", "Eksportér alle filer (F6)"}) {
    Fl_Button* button = testing::find_button(panel(), caption);
    ASSERT_NE(button, nullptr) << caption;
    int w = 0, h = 0;
    button->measure_label(w, h);
    EXPECT_LT(w, button->w()) << caption;
  }
  testing::save_screenshot(window(), "bilagsfiler_bogfoert_stor_tekst");
}

}  // namespace
}  // namespace valnor
