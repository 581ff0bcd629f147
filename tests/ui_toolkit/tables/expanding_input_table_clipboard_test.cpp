/*
 * Tests copying a table's cells as text, pasting text into the table, dropping files on it, and
 * the reader of dropped file lists. Copied text has one line per row, each cell in double quotes
 * and TABs between the cells. A paste is parsed and written through each column's editor; when the
 * paste is refused the table is left as it was and one "Sæt ind mislykkedes" box appears. Most
 * tests use testing::Table_window with text, amount and balance columns, and Shown_boxes records
 * the message boxes shown while it exists.
 */
#include "ui_toolkit/tables/expanding_input_table.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "support/closed_path.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"
#include "ui_toolkit/tables/clipboard_text.h"
#include "ui_toolkit/tables/dropped_files.h"
#include "ui_toolkit/tables/table_fixture.h"

#include <FL/Fl.H>

#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using Style = Expanding_input_table::Style;
using Rows = std::vector<std::vector<std::string>>;
using Table_clipboard_test = testing::Gui_test;

TEST_F(Table_clipboard_test, the_selection_is_copied_as_tab_separated_quoted_cells) {
  testing::Table_window fixture(Style::expanding, 0);
  Expanding_input_table& table = *fixture.table;
  table.add_rows({{"a1", "1", "x"}, {"Sagt \"ja\"", "", "y"}, {"a\tb", "3", "z"}});
  table.cursor_to(0, 0);
  table.cursor_to(2, 1);
  // The two cursor_to calls set the corners (0,0) and (2,1). Extending to the start selects the
  // block between them, which is three rows of the first two columns.
  table.extend_selection_to_start();
  // Every cell is quoted, an empty one too; an inner quote is doubled, a TAB in a cell becomes
  // a space.
  EXPECT_EQ(table.selection_as_text(), "\"a1\"\t\"1,00\"\n\"Sagt \"\"ja\"\"\"\t\"\"\n\"a b\"\t\"3,00\"\n");
  // table_as_text adds the column titles as a first line and takes every column. The amount column
  // shows "1" as "1,00" and leaves an empty amount empty.
  EXPECT_EQ(table.table_as_text(),
            "\"tekst\"\t\"beløb\"\t\"saldo\"\n\"a1\"\t\"1,00\"\t\"x\"\n\"Sagt \"\"ja\"\"\"\t\"\"\t\"y\"\n"
            "\"a b\"\t\"3,00\"\t\"z\"\n");
  // What is copied reads back as it was.
  EXPECT_EQ(read_clipboard_text(table.selection_as_text()),
            (std::vector<csv::Row>{{"a1", "1,00"}, {"Sagt \"ja\"", ""}, {"a b", "3,00"}}));
}

TEST_F(Table_clipboard_test, cells_copied_with_ctrl_c_are_pasted_with_ctrl_v_through_the_clipboard) {
  testing::Table_window fixture(Style::expanding, 2);
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  table.take_focus();
  table.cursor_to(0, 0);
  table.cursor_to(1, 1);
  table.extend_selection_to_start();
  // Ctrl+C puts the 2×2 block on the clipboard. Ctrl+V at (1,0) writes it from row 1 down, which
  // needs a third row, and the appended row gets no balance.
  testing::press_key(fixture.window, 'c', FL_CTRL);
  table.cursor_to(1, 0);
  testing::press_key(fixture.window, 'v', FL_CTRL);
  // The pasted text comes back from the clipboard as a later event, so the event loop runs until
  // the third row is there.
  ASSERT_TRUE(testing::run_until([&] { return table.number_rows() == 3; }));
  EXPECT_EQ(fixture.plain_rows(), (Rows{{"linje 1", "100,00", "saldo"},
                                        {"linje 1", "100,00", "saldo"},
                                        {"linje 2", "200,00", ""}}));
  EXPECT_GT(table.data_changes, 0);
}

// The paste cases, each from the same three rows; the cursor block is given by two corners.
TEST_F(Table_clipboard_test, a_paste_fits_the_selection_or_grows_the_table_or_changes_nothing) {
  struct Case {
    const char* what;
    Style style;
    int anchor_row, anchor_column, cursor_row, cursor_column;
    std::string text;
    Rows expected;  // empty: the table is as it was
    std::string error;
  };
  const Rows before{{"linje 1", "100,00", "saldo"}, {"linje 2", "200,00", "saldo"}, {"linje 3", "300,00", "saldo"}};
  const std::string block = "\"a\"\t\"1\"\n\"b\"\t\"2\"\n\"c\"\t\"3\"\n";  // three rows of two
  // Worked first case: three rows of two pasted at (2,0) of a three-row table overwrite row 2 and
  // append two rows. Row 2 keeps its balance, and the new rows get none.
  const Case cases[] = {
      {"a block from one cell near the end appends rows", Style::expanding, 2, 0, 2, 0, block,
       {{"linje 1", "100,00", "saldo"}, {"linje 2", "200,00", "saldo"}, {"a", "1,00", "saldo"}, {"b", "2,00", ""},
        {"c", "3,00", ""}},
       ""},
      {"a table that cannot grow refuses it", Style::editable_cells, 2, 0, 2, 0, block, {},
       "Dimensioner passer ikke sammen"},
      {"a block onto a block of its shape", Style::editable_cells, 0, 0, 2, 1, block,
       {{"a", "1,00", "saldo"}, {"b", "2,00", "saldo"}, {"c", "3,00", "saldo"}},
       ""},
      {"a block onto another shape", Style::expanding, 0, 0, 1, 2, block, {}, "Dimensioner passer ikke sammen"},
      {"past the last column nothing is written", Style::expanding, 0, 2, 0, 2, "\"1\"\t\"2\"\n", {},
       "Dimensioner passer ikke sammen"},
      {"one value fills every selected cell", Style::expanding, 0, 0, 1, 1, "\"7\"\n",
       {{"7", "7,00", "saldo"}, {"7", "7,00", "saldo"}, {"linje 3", "300,00", "saldo"}},
       ""},
      {"a column without editor is never written", Style::expanding, 0, 0, 0, 0, "\"a\"\t\"1\"\t\"x\"\n",
       {{"a", "1,00", "saldo"}, {"linje 2", "200,00", "saldo"}, {"linje 3", "300,00", "saldo"}},
       ""},
      {"a control character refuses the whole paste", Style::expanding, 0, 0, 0, 0, "\"a\"\t\"1\"\n\"b\x07\"\n", {},
       "Uventet kontroltegn i filen, linje 2: 7H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Table_window fixture(c.style, 3);
    // Setting the anchor, extending and setting the anchor again leaves a one-cell block there,
    // and a second corner then extends it. Every two-corner case anchors in row 0, so the block is
    // cursor_row + 1 rows high.
    fixture.table->cursor_to(c.anchor_row, c.anchor_column);
    fixture.table->extend_selection_to_start();
    fixture.table->cursor_to(c.anchor_row, c.anchor_column);
    if (c.cursor_row != c.anchor_row || c.cursor_column != c.anchor_column) {
      fixture.table->cursor_to(c.cursor_row, c.cursor_column);
      fixture.table->extend_selection_to_start();
      EXPECT_EQ(fixture.table->internal_get_selection().rows(), c.cursor_row + 1);
    }
    const testing::Shown_boxes shown;
    fixture.table->paste_text(c.text);
    EXPECT_EQ(fixture.plain_rows(), c.expected.empty() ? before : c.expected);
    if (c.error.empty()) {
      EXPECT_TRUE(shown.boxes.empty());
    } else {
      ASSERT_EQ(shown.boxes.size(), 1u);
      EXPECT_EQ(shown.boxes[0].title, "Sæt ind mislykkedes");
      EXPECT_EQ(shown.boxes[0].message, c.error);
    }
  }
}

TEST_F(Table_clipboard_test, a_pasted_value_the_editor_rejects_is_kept_and_shown_in_the_error_colour) {
  testing::Table_window fixture(Style::expanding, 1);
  testing::Recording_table& table = *fixture.table;
  table.cursor_to(0, 1);
  const testing::Shown_boxes shown;
  // "tolv" is no amount, yet no box appears: the text is stored as it stands and only its display
  // is marked invalid.
  table.paste_text("\"tolv\"\n");
  EXPECT_TRUE(shown.boxes.empty());
  EXPECT_FALSE(table.get_display_data(0, 1, true).valid());
  EXPECT_EQ(table.get_plain_text(0, 1), "tolv");
  table.cursor_to(0, 0);
  testing::show_and_wait(fixture.window);
  const std::array<int, 4> r = table.cell_rectangle(0, 1);
  // The pixel 4 to the right of the cell's left edge, halfway down, lies inside the cell, where
  // its background colour shows.
  EXPECT_EQ(testing::read_pixels(table).at(r[0] + 4, r[1] + r[3] / 2), ui_style().invalid_colours.background);
}

// An editor that fails on one text, as an editor with a fault would.
class Failing_field : public Any_input_field {
public:
  using Any_input_field::Any_input_field;
  // Throwing from check stands for an editor that fails; every other text passes.
  bool check(const std::string& text) const override {
    if (text == "fejl") throw std::logic_error("feltet kunne ikke læse teksten");
    return true;
  }
};

// The mended fault: the editor's exception used to end the program through the fatal box,
// after some cells had been written.
TEST_F(Table_clipboard_test, an_editor_that_fails_refuses_the_whole_paste_and_the_program_goes_on) {
  Fl_Window window(400, 200);
  Expanding_input_table table(0, 0, 400, 200, 1, Style::expanding);
  auto* editor = add_widget<Failing_field>(0, 0, 10, 10, nullptr);
  table.set_column_data(0, "", "tekst", FL_ALIGN_LEFT, 10, editor);
  window.end();
  table.add_row({"før"});
  table.cursor_to(0, 0);
  const testing::Shown_boxes shown;
  // The second of three rows fails. Neither the first row nor any appended row remains: the table
  // keeps its one row "før", and the box shows the exception's message.
  table.paste_text("\"a\"\n\"fejl\"\n\"c\"\n");
  EXPECT_EQ(table.number_rows(), 1);
  EXPECT_EQ(table.get_plain_text(0, 0), "før");
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Sæt ind mislykkedes");
  EXPECT_EQ(shown.boxes[0].message, "feltet kunne ikke læse teksten");
}

TEST_F(Table_clipboard_test, dropped_files_reach_the_table_and_the_user_hears_of_the_others) {
  const testing::Temporary_folder folder;
  testing::write_file(folder / "a b.pdf", "%PDF-1.4");
  fs::create_directory(folder / "mappe");
  const std::string base = folder.path().string();
  // The list comes as a file manager sends it: separated by CRLF, with %20 for the space and one
  // URI that names localhost as its host.
  const std::string uri_list = "file://" + base + "/a%20b.pdf\r\nfile://" + base + "/mangler.pdf\r\nfile://localhost" +
                               base + "/mappe\r\n";

  testing::Table_window fixture(Style::expanding, 1);
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  // Only a table that asks for files accepts the drag.
  EXPECT_EQ(table.handle(FL_DND_ENTER), 0);
  table.set_accepts_file_drops(true);
  EXPECT_EQ(table.handle(FL_DND_ENTER), 1);
  EXPECT_EQ(table.handle(FL_DND_RELEASE), 1);

  const testing::Shown_boxes shown;
  std::string event_text = uri_list;
  // FL_PASTE reads Fl::e_text and Fl::e_length, so the test sets them itself. They are cleared at
  // the end so that no later event sees the local string after it is gone.
  Fl::e_text = event_text.data();
  Fl::e_length = static_cast<int>(event_text.size());
  EXPECT_EQ(table.handle(FL_PASTE), 1);
  // Only the existing file is handed on. The missing file and the folder go to one box, with a
  // reason for each, and that box appears later, hence the wait.
  ASSERT_EQ(table.dropped.size(), 1u);
  EXPECT_EQ(table.dropped[0], (std::vector<fs::path>{folder / "a b.pdf"}));
  EXPECT_EQ(fixture.plain_rows()[0][0], "linje 1");  // a drop is no paste
  ASSERT_TRUE(testing::run_until([&] { return !shown.boxes.empty(); }));
  EXPECT_EQ(shown.boxes[0].title, "Filer sprunget over");
  EXPECT_EQ(shown.boxes[0].message, "Disse filer blev ikke taget med:\n" + base + "/mangler.pdf: filen findes ikke\n" +
                                        base + "/mappe: det er en mappe");
  Fl::e_text = nullptr;
  Fl::e_length = 0;
}

TEST(dropped_files_test, reads_the_uri_list_of_a_file_manager_and_plain_paths) {
  const testing::Temporary_folder folder;
  testing::write_file(folder / "æ%.pdf", "x");
  const std::string base = folder.path().string();
  const Dropped_files dropped = read_dropped_files("# kommentar\n\nfile://" + base + "/%C3%A6%25.pdf\n" + base +
                                                   "/æ%.pdf\nfile://andenmaskine/x.pdf\nfile:///C:/data/a.pdf");
  EXPECT_EQ(dropped.paths, (std::vector<fs::path>{folder / "æ%.pdf", folder / "æ%.pdf"}));
  ASSERT_EQ(dropped.skipped.size(), 2u);
  EXPECT_EQ(dropped.skipped[0].name, "file://andenmaskine/x.pdf");
  EXPECT_EQ(dropped.skipped[0].reason, "det er ikke en fil på denne computer");
  EXPECT_EQ(dropped.skipped[1].name, "/C:/data/a.pdf");
  EXPECT_EQ(dropped.skipped[1].reason, "filen findes ikke");
}

// A dropped file its user may not read, or one in a folder that may not be searched, is left
// out with the reason for reading it; a file that is there is never said to be missing.
TEST(dropped_files_test, a_file_that_may_not_be_read_is_left_out_with_the_reason) {
  const testing::Temporary_folder folder;
  fs::create_directory(folder / "lukket");
  testing::write_file(folder / "lukket" / "a.pdf", "x");
  testing::write_file(folder / "b.pdf", "x");
  const testing::Without_file_privileges user;
  // Where the file modes cannot be made to hold, the test is skipped rather than passed.
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  const testing::Closed_path closed_folder(folder / "lukket");
  const testing::Closed_path closed_file(folder / "b.pdf");
  // The file under the closed folder and the closed file itself give the same two-line reason,
  // never "filen findes ikke".
  const Dropped_files dropped = read_dropped_files((folder / "lukket" / "a.pdf").string() + "\n" +
                                                   (folder / "b.pdf").string());
  EXPECT_TRUE(dropped.paths.empty());
  ASSERT_EQ(dropped.skipped.size(), 2u);
  for (const Skipped_file& skipped : dropped.skipped) {
    SCOPED_TRACE(skipped.name);
    EXPECT_EQ(skipped.reason, "filen kan ikke læses\nDer er ikke adgang til at læse filen eller mappen.");
  }
}

}  // namespace
}  // namespace valnor
