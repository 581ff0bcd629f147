/*
 * Tests the dialogue that shows a book's ERST overview, built on the shared balance-view fixture.
 * show_report opens a book, builds the overview with erst_overview, keeps its records in the
 * fixture and shows the dialogue on them under a Modal_scope. TearDown destroys the dialogue
 * before the fixture's own teardown. The tests press F12 or Escape, then check the clipboard, the
 * message boxes, the chosen file and its contents, and the table's layout at two text sizes and
 * with long account names.
 */
#include "talvero_gui/ledger/erst_report_dialogue.h"

#include "gui_support/pixels.h"
#include "talvero_engine/ledger/erst_report_file.h"
#include "talvero_gui/ledger/balance_view_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/modal_run.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;

// Every written report must begin with this line; the tests compare with rfind(header, 0) == 0,
// which checks only that the text starts with it.
const std::string report_header = "KONTONUMMER_20230131;KONTONAVN_20230131;VAERDI_20230131\n";

// The report of the small book over its year, in a dialogue of its own on screen.
class Erst_report_dialogue_test : public testing::Balance_view_test {
protected:
  // closed marks the book closed before the overview is built, so F12 in the resulting dialogue
  // skips the question about an open book. The overview must have no refusals; an ASSERT failure
  // returns from this helper before a dialogue is made.
  void show_report(const std::string& book_name, bool closed,
                   const Chart_of_accounts& chart = testing::balance_chart()) {
    open_balance_book(book_name, chart);
    if (closed) book().set_closed();
    Erst_overview overview =
        erst_overview(book().journal(), book().book_accounts(), book().end_date(), host.erst_chart());
    ASSERT_EQ(overview.refusals, "");
    // The dialogue is given a reference to these records, so the fixture holds them in rows_
    // rather than in a local.
    rows_.emplace(std::move(overview.records));
    const Modal_scope scope;
    dialogue_ = std::make_unique<ERST_report_dialogue>(book(), "Talvero - " + book_name + " - ERST format", *rows_);
    testing::show_and_wait(*dialogue_);
  }

  // The dialogue goes first, while the book it was given still exists; the base TearDown follows.
  void TearDown() override {
    dialogue_.reset();
    testing::Balance_view_test::TearDown();
  }

  ERST_report_dialogue& dialogue() { return *dialogue_; }

  // Every name of the overview, the book's and the standard chart's, shows whole.
  void expect_names_whole() {
    // Each name in columns 1 and 3 is measured with the table's own cell_width_for and must not
    // exceed its column's width.
    ERST_reporting_table& table = dialogue().table();
    for (int row = 0; row < table.number_rows(); ++row)
      for (const int column : {1, 3}) {
        const std::string name = table.get_plain_text(row, column);
        EXPECT_LE(table.cell_width_for(name), table.col_width(column)) << name;
      }
  }
  const Erst_report_rows& rows() const { return *rows_; }

  testing::Temporary_folder folder;

private:
  // Empty until show_report has built an overview.
  std::optional<Erst_report_rows> rows_;
  std::unique_ptr<ERST_report_dialogue> dialogue_;
};

// F12 in each answer to the question and each name chosen: what is copied, asked, warned of
// and written. The file holds the report in the authority's layout.
TEST_F(Erst_report_dialogue_test, f12_copies_the_overview_and_writes_the_report_where_the_user_says) {
  struct Case {
    const char* what;
    bool closed;
    // To "Du er ved at oprette en indberetningsfil ...": 3 "Ja", 2 "Nej hov", 0 closed.
    int answer;
    const char* chosen;
    // Empty: nothing written.
    const char* written;
    bool warned;
  };
  // The answer is 0 for a closed book because no question is shown, so nothing reads it.
  const Case cases[] = {
      {"a closed book is not asked about", true, 0, "rapport.csv", "rapport.csv", false},
      {"an open book, and the user means it", false, 3, "rapport.csv", "rapport.csv", false},
      {"an open book, \"Nej hov\"", false, 2, "rapport.csv", "", false},
      {"an open book, the box closed with Escape", false, 0, "rapport.csv", "", false},
      {"a name without extension gets \".csv\"", true, 0, "rapport", "rapport.csv", false},
      {"\".CSV\" is warned of and kept", true, 0, "rapport.CSV", "rapport.CSV", true},
      {"so is \".txt\"", true, 0, "rapport.txt", "rapport.txt", true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own book name and folder, so the folder listing below sees only that
    // case's file.
    const std::string name = "Bog " + std::to_string(++number);
    show_report(name, c.closed);
    const fs::path target = folder / name;
    fs::create_directories(target);
    testing::Shown_boxes boxes;
    // Boxes are answered by their title; every question here is titled "Talvero".
    boxes.answers["Talvero"] = c.answer;
    testing::Chosen_file chosen((target / c.chosen).string());
    // The clipboard is given a known value first, so a case that stops can show it untouched. The
    // length 8 counts bytes: "æ" takes two in UTF-8, so u(1) + æ(2) + ndret(5) = 8.
    Fl::copy("uændret", 8, 1);

    testing::press_key(dialogue(), FL_F + 12);

    // Only an open book asks; it goes on when the book is closed or the answer is 3. With "Nej
    // hov" (2), the chooser never opens, the clipboard keeps "uændret" and no file is written.
    const bool asked = !c.closed;
    const bool goes_on = c.closed || c.answer == 3;
    // One box for the question on an open book plus one for a warned extension; ".CSV" on a closed
    // book gives 0 + 1 = 1.
    EXPECT_EQ(boxes.titles().size(), (asked ? 1u : 0u) + (c.warned ? 1u : 0u));
    EXPECT_EQ(chosen.start_folders.size(), goes_on ? 1u : 0u);
    const std::vector<csv::Row> copied = testing::clipboard_rows();
    if (goes_on) {
      ASSERT_FALSE(copied.empty());
      EXPECT_EQ(copied[0], (csv::Row{"ERST konto", "ERST kontonavn", "konto", "kontonavn", "saldo", "ERST saldo"}));
      // One clipboard row per record, plus the header row.
      EXPECT_EQ(static_cast<int>(copied.size()), rows().row_count() + 1);
    } else {
      EXPECT_EQ(copied, (std::vector<csv::Row>{{"uændret"}}));
    }
    if (c.warned) {
      EXPECT_EQ(boxes.boxes.back().title, "Uhensigtsmæssigt filnavn");
      // The warning starts with the full path of the kept name, such as ".../rapport.CSV", and is
      // checked as a prefix only.
      EXPECT_EQ(boxes.boxes.back().message.rfind("Du har valgt filnavnet '" + (target / c.written).string() + "'\n", 0),
                0u);
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(target)) files.push_back(entry.path().filename().string());
    // An empty expected name means the folder must stay empty.
    if (*c.written == '\0') {
      EXPECT_TRUE(files.empty());
    } else {
      EXPECT_EQ(files, std::vector<std::string>{c.written});
      const std::string text = testing::read_file(target / c.written);
      EXPECT_EQ(text.rfind(report_header, 0), 0u);
      EXPECT_EQ(text, erst_report_text(rows().records()));
    }
    // Writing, refusing or being warned never closes the dialogue.
    EXPECT_TRUE(dialogue().shown());
  }
}

// What the small book's year gives: two result accounts, two assets and the VAT; the rounding
// row takes what the rounding to whole kroner left.
TEST_F(Erst_report_dialogue_test, the_report_file_holds_whole_kroner_that_add_up_to_zero) {
  show_report("Bog", true);
  testing::Shown_boxes boxes;
  testing::Chosen_file chosen((folder / "rapport.csv").string());
  testing::press_key(dialogue(), FL_F + 12);
  // The rows sum to zero: -2100 + 300 + 0 + 750 + 1300 + 0 - 250 = 0.
  EXPECT_EQ(testing::read_file(folder / "rapport.csv"), report_header +
                                                   "1010;Salg af varer og ydelser;-2100\n"
                                                   "1610;Varekøb;300\n"
                                                   "2720;Øreafrunding/kassedifferencer;0\n"
                                                   "6190;Tilgodehavender fra salg;750\n"
                                                   "6480;Likvide beholdninger;1300\n"
                                                   "7330;Gæld til pengeinstitutter;0\n"
                                                   "7680;Skyldig moms, salg;-250\n");
}

// A write that fails is told with its reason, leaves no file and no half of one, and the
// dialogue stays for another try.
TEST_F(Erst_report_dialogue_test, a_folder_that_cannot_take_the_file_gives_the_error_and_no_file) {
  struct Case {
    const char* what;
    const char* chosen;
    // When set, something is put at the file's own path before F12, so the write meets it.
    bool obstacle;
    const char* reason;
  };
  const Case cases[] = {
      {"the folder does not exist", "mangler/rapport.csv", false, "Filen eller mappen findes ikke."},
      {"a folder stands where the file goes, and the user lets it be replaced", "rapport.csv", true,
       "Der står en mappe med samme navn."},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Bog " + std::to_string(++number);
    show_report(name, true);
    const fs::path target = folder / name;
    fs::create_directories(target);
    std::optional<testing::Obstacle> obstacle;
    if (c.obstacle) obstacle.emplace(target / c.chosen);
    // Taken before F12, so that after the failure the folder must match exactly, with no partial
    // file left behind.
    const auto before = testing::folder_contents(target);
    testing::Shown_boxes boxes;
    // "Sle&t" to the chooser's question whether to replace what is there.
    boxes.answers["Talvero"] = 2;
    testing::Chosen_file chosen((target / c.chosen).string());

    testing::press_key(dialogue(), FL_F + 12);

    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().title, "Fejl ved oprettelse af indberetningsfil");
    EXPECT_EQ(boxes.boxes.back().message.rfind("Fejl ved oprettelse af indberetningsfil:\n", 0), 0u);
    EXPECT_NE(boxes.boxes.back().message.find((target / c.chosen).string()), std::string::npos)
        << boxes.boxes.back().message;
    // The message must end with the reason on its own line after the heading and the path.
    EXPECT_TRUE(boxes.boxes.back().message.ends_with(std::string("\n") + c.reason)) << boxes.boxes.back().message;
    EXPECT_EQ(testing::folder_contents(target), before);
    // The file's path exists afterwards only when the obstacle was there, so the failed write did
    // not remove it.
    EXPECT_EQ(fs::exists(target / c.chosen), c.obstacle);
    EXPECT_TRUE(dialogue().shown());
  }
}

// At the normal and the largest text size the overview shows every row of the small book and
// every name whole, "Øreafrunding/kassedifferencer" among them, fits the screen and closes
// with Escape.
TEST_F(Erst_report_dialogue_test, the_dialogue_shows_every_row_and_name_fits_and_closes_with_escape) {
  // 1.4 is the largest text size; each pass uses its own book name.
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    show_report(zoom == 1.0 ? "Bog" : "Bog stor", true);
    // The dialogue must fit a screen of 1280 by 1024 pixels.
    EXPECT_LE(dialogue().w(), 1280);
    EXPECT_LE(dialogue().h(), 1024);
    ERST_reporting_table& table = dialogue().table();
    EXPECT_EQ(table.number_columns(), 6);
    int top = 0, bottom = 0, left = 0, right = 0;
    table.visible_cells(top, bottom, left, right);
    // Every row is visible at once, so nothing has to scroll.
    EXPECT_EQ(bottom - top + 1, table.number_rows());
    EXPECT_EQ(table.get_plain_text(4, 1), "Øreafrunding/kassedifferencer");
    expect_names_whole();
    Fl_Button* back = testing::find_button(dialogue(), "Tilbage (Esc)");
    ASSERT_NE(back, nullptr);
    EXPECT_LE(back->y() + back->h(), dialogue().h());
    // The button sits below the table and inside the dialogue.
    EXPECT_GT(back->y(), dialogue().table().y() + dialogue().table().h());
    testing::save_screenshot(dialogue(), zoom == 1.0 ? "erst_report_dialogue" : "erst_report_dialogue_largest");
    testing::press_key(dialogue(), FL_Escape);
    // Escape hides the dialogue rather than leaving it shown.
    EXPECT_FALSE(dialogue().shown());
  }
}

// Names longer than a dialogue has room for: the overview widens as far as the screen allows
// and shows them whole.
TEST_F(Erst_report_dialogue_test, long_names_widen_the_overview_within_the_screen) {
  Chart_of_accounts chart = testing::balance_chart();
  const Account_description power = chart.find_account(Account_number(1160));
  // Account 1160 gets a long name and ERST account 1910; every other field is copied from it
  // unchanged.
  chart.update_account(Account_description(power.number(), "El, vand og varme til butikken og lageret i Nørregade",
                                           power.type(), power.shortcut(), power.vat_code(), power.sum_from(),
                                           power.show_balance(), Erst_account_number(1910)));
  // The full ERST chart from the resources supplies the long standard name of 1910 shown in row 3.
  host.erst_chart_ = Erst_chart(testing::resources_folder() / "ERST_kontoplan.csv");
  show_report("Bog", true, chart);
  EXPECT_EQ(dialogue().table().get_plain_text(3, 1), "Repræsentationsomkostninger, skattemæssigt begrænset fradrag");
  int screen_x = 0, screen_y = 0, screen_w = 0, screen_h = 0;
  // Work area of screen 0, used as the bound on the dialogue's position and width.
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h, 0);
  // Wider than the default dialogue width, yet still within the work area.
  EXPECT_GT(dialogue().w(), ui_style().dialogue_width);
  EXPECT_GE(dialogue().x(), screen_x);
  EXPECT_LE(dialogue().x() + dialogue().w(), screen_x + screen_w);
  expect_names_whole();
  testing::save_screenshot(dialogue(), "erst_report_dialogue_long_names");
}

}  // namespace
}  // namespace valnor
