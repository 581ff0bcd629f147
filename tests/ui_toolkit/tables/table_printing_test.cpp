/*
 * Tests how a table's columns are sized and set out on a printed line of 132 characters, and that
 * whole tables print to PDF. The first tests call the layout functions directly: print_columns
 * gathers each column's layout and, when given, its widest text; print_line_width decides whether
 * the line must grow past 132; fit_print_widths shares the line out; giving_way tells which
 * columns cut their texts; and print_line sets one row. The later tests print a table, read the
 * PDF back as lines of fixed-width characters and compare whole lines, so every width and every
 * separator counts.
 */
#include "ui_toolkit/tables/table_print_layout.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "printing/pdf_driver.h"
#include "printing/print_line_layout.h"
#include "support/expect_error.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"
#include "ui_toolkit/tables/expanding_input_table.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Window.H>

#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using Style = Expanding_input_table::Style;

// A positive width makes a fixed column; fitting passes the width negated, which marks a column
// that takes what the line leaves.
Column_layout fixed(int width) { return make_column_layout("", "x", FL_ALIGN_LEFT, width, nullptr, 10); }
Column_layout fitting(int width) { return make_column_layout("", "x", FL_ALIGN_LEFT, -width, nullptr, 10); }

// Columns stand two characters apart, so a line holds the widths plus 2 for each gap: 8 + 107 + 13
// + 4 = 132 in the second case, and 125 + 5 + 2 = 132 in the last, where the fitting column is
// down to its least of 5.
TEST(table_print_layout_test, fitting_columns_fill_the_line_exactly) {
  struct Case {
    const char* what;
    std::vector<Column_layout> layouts;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"fixed columns only keep their widths", {fixed(10), fixed(20)}, {10, 20}},
      {"one fitting column takes the rest", {fixed(8), fitting(25), fixed(13)}, {8, 107, 13}},
      {"two share it, the first taking the odd one", {fixed(10), fitting(20), fitting(20)}, {10, 59, 59}},
      {"too wide, they share the line", {fixed(60), fitting(40), fitting(41)}, {60, 34, 34}},
      {"down to 5 characters, the fixed columns needing 127", {fixed(125), fitting(25)}, {125, 5}},
  };
  // In the third case, 132 - 10 - 4 = 118 is shared evenly as 59 and 59; in the fourth, 60 + 34 +
  // 34 + 4 = 132, below both fitting columns' own widths.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fit_print_widths(print_columns(c.layouts), 132), c.widths);
  }
  // 128 + 2 leaves only 2 characters, fewer than the 5 a fitting column keeps, so the layout
  // throws; the last test expects the same message in a box.
  testing::expect_runtime_error([] { fit_print_widths(print_columns({fixed(128), fitting(25)}), 132); },
                                "Intern fejl: kan ikke reducere feltbredde tilstrækkeligt");
}

// A fixed column widens to the longest text it holds, an amount's, and the fitting columns give
// up the room; only when they cannot, the line itself widens.
TEST(table_print_layout_test, fixed_columns_widen_to_their_texts_and_the_line_when_it_must) {
  struct Case {
    const char* what;
    std::vector<Column_layout> layouts;
    std::vector<int> widest;
    int line;
    std::vector<int> widths;
  };
  // Second case: the 26-character amount widens its column from 13 to 26 and the text gets 132 - 8
  // - 26 - 4 = 94. Fourth: 60 + 63 + 4 = 127, and the fitting column's 25 makes 152. Fifth: 70 +
  // 61 + 4 = 135, and a text of 12 needs only 12, so the line is 147.
  const Case cases[] = {
      {"texts within the widths change nothing", {fixed(8), fitting(25), fixed(13)}, {3, 40, 9}, 132, {8, 107, 13}},
      {"a longer amount widens its column", {fixed(8), fitting(25), fixed(13)}, {3, 40, 26}, 132, {8, 94, 26}},
      {"a fitting column is not widened by its text", {fixed(10), fitting(20)}, {10, 200}, 132, {10, 120}},
      {"a text keeps 25 characters: the line widens", {fixed(13), fixed(13), fitting(25)}, {60, 63, 30}, 152,
       {60, 63, 25}},
      {"a shorter one keeps all of them", {fixed(13), fixed(13), fitting(25)}, {70, 61, 12}, 147, {70, 61, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The line never goes below the 132 passed in; the widths are then fitted to the line it
    // returns.
    EXPECT_EQ(print_line_width(print_columns(c.layouts, c.widest), 132), c.line);
    EXPECT_EQ(fit_print_widths(print_columns(c.layouts, c.widest), c.line), c.widths);
  }
  // Columns laid out wider than the line are a fault of the table, which no text makes good.
  EXPECT_EQ(print_line_width(print_columns({fixed(128), fitting(25)}, {140, 3}), 132), 132);
}

// The journal's columns in debit and credit with the widest texts of its columns: the columns
// of numbers and amounts give up their blank before a text or a name is cut; the posting
// stamps print whole; where the line has no room for the texts, it widens for each to 25
// characters, and those cut their texts after whole words.
TEST(table_print_layout_test, no_text_is_cut_while_a_column_has_blank) {
  const auto heading = [](const char* text, int width) {
    return make_column_layout("", text, FL_ALIGN_LEFT, width, nullptr, 10);
  };
  // Ten columns, hence nine gaps, which take 18 characters of every line.
  std::vector<Column_layout> journal = {
      heading("bilagsnr", 8), heading("dato", 10),  heading("tekst", -25), heading("konto", 9),
      heading("kontonavn", -11), heading("(debet)", 13), heading("(kredit)", 13), heading("filer", 5),
      heading("post", 6),         heading("bogført", -15)};
  // Only the last column, the posting stamps, is marked to print its texts whole.
  journal.back().whole_texts = true;
  struct Case {
    const char* what;
    int text;
    int name;
    int stamp;
    int line;
    std::vector<int> widths;
    bool cut;
  };
  // Second case: 8 + 10 + 20 + 5 + 9 + 12 + 12 + 5 + 4 + 45 = 130, plus 18 is 148, with konto, the
  // amounts and post shrunk to texts of 5, 12 and 4. Third case: tekst and kontonavn get 25 each,
  // 151 + 18 = 169.
  const Case cases[] = {
      {"room for all: the texts fill the line", 20, 8, 20, 132, {8, 10, 21, 9, 9, 13, 13, 5, 6, 20}, false},
      {"a long stamp: the blank goes, the line widens", 20, 8, 45, 148, {8, 10, 20, 5, 9, 12, 12, 5, 4, 45}, false},
      {"long texts: 25 characters each", 60, 40, 45, 169, {8, 10, 25, 5, 25, 12, 12, 5, 4, 45}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Print_column_width> columns =
        print_columns(journal, {8, 10, c.text, 5, c.name, 12, 12, 5, 4, c.stamp});
    EXPECT_EQ(print_line_width(columns, 132), c.line);
    const std::vector<int> widths = fit_print_widths(columns, c.line);
    EXPECT_EQ(widths, c.widths);
    // Only in the last case, where texts of 60 and 40 meet widths of 25, do tekst and kontonavn
    // give way.
    EXPECT_EQ(giving_way(columns, widths),
              std::vector<bool>({false, false, c.cut, false, c.cut, false, false, false, false, false}));
  }
}

TEST(table_print_layout_test, cells_are_aligned_as_on_screen_and_too_long_ones_are_cut_or_filled) {
  const Column_layout right = make_column_layout("", "beløb", FL_ALIGN_RIGHT, 6, nullptr, 10);
  const Column_layout centre = make_column_layout("", "vis", FL_ALIGN_CENTER, 6, nullptr, 10);
  const Column_layout text = make_column_layout("", "tekst", FL_ALIGN_LEFT, -10, nullptr, 10);
  const std::vector<Print_cell_format> formats{print_cell_format(right, 6), print_cell_format(centre, 6),
                                               print_cell_format(text, 10)};
  // Right-aligned "1,00" in 6, two blanks, "Ja" centred in 6, two blanks, and the 15-character
  // text cut to 7 characters and "..." in 10: 6 + 2 + 6 + 2 + 10 = 26.
  EXPECT_EQ(print_line(formats, {"1,00", "Ja", "Husleje for maj"}), "  1,00    Ja    Husleje...");
  // An amount of 12 characters in a column of 6 is filled with "$"; "æøå" counts as three
  // characters, not as its bytes, and is padded with 7 blanks.
  EXPECT_EQ(print_line(formats, {"1.234.567,00", "", "æøå"}), "$$$$$$          æøå       ");
}

// A journal-like table: voucher, text that fits itself, amount.
struct Printed_table {
  Printed_table() : window(600, 300), table(0, 0, 600, 300, 3, Style::cell_cursor) {
    window.end();
    table.set_column_data(0, "bilags-", "nummer", FL_ALIGN_RIGHT, 8, nullptr);
    table.set_column_data(1, "", "tekst", FL_ALIGN_LEFT, -25, nullptr);
    table.set_column_data(2, "", "beløb", FL_ALIGN_RIGHT, 13, nullptr);
    // These rows are the ones first_row and second_row hold.
    table.add_rows({{"1", "Husleje for maj", "-12.500,00"}, {"2", "Salg af ydelser, faktura 17", "30.000,00"}});
  }
  Fl_Window window;
  Expanding_input_table table;
};

// The lines of a printout, character by character of the Courier font it is set in.
std::vector<std::string> lines_of(const fs::path& pdf) {
  // One character's width is the printable width in points divided by 132, so each printed line
  // reads back as at most 132 characters.
  return testing::fixed_width_lines(pdf, mm_to_points(Pdf_geometry::a4(false).print_width_mm) / 132);
}

// The body's lines of the journal-like table: 8, 2, 107, 2 and 13 characters.
const std::string first_row = "       1  Husleje for maj" + std::string(94, ' ') + "   -12.500,00";
const std::string second_row = "       2  Salg af ydelser, faktura 17" + std::string(82, ' ') + "    30.000,00";
const std::string page_stamp = "Side 1 af 1";

using Table_printing_test = testing::Gui_test;

TEST_F(Table_printing_test, a_table_without_print_headings_prints_two_empty_ones_over_its_column_headings) {
  const testing::Temporary_folder folder;
  Printed_table printed;
  {
    // The printer lives in its own scope, so it is destroyed before the file is read back.
    const std::unique_ptr<Text_printer> printer = make_pdf_text_printer(132, false, folder / "tabel.pdf");
    printed.table.write_to_printer(*printer, "Ialt 17.500,00");
    printer->finish();
  }
  testing::expect_valid_pdf(folder / "tabel.pdf");
  const std::vector<std::string> lines = lines_of(folder / "tabel.pdf");
  ASSERT_GE(lines.size(), 7u);
  // The page stamp is right-aligned: 121 + 11 = 132.
  EXPECT_EQ(lines[0], std::string(121, ' ') + page_stamp);
  EXPECT_EQ(lines[1].size(), 132u);  // the time of printing at the end
  // "bilags-" is 7 characters, right-aligned in the 8 of its column.
  EXPECT_EQ(lines[2], " bilags-");
  // "nummer" right in 8, a gap, "tekst" with 104 blanks filling its 107 and the next gap, and
  // "beløb" right-aligned in 13.
  EXPECT_EQ(lines[3], "  nummer  tekst" + std::string(104, ' ') + "        beløb");
  EXPECT_EQ(first_row.size(), 132u);
  EXPECT_EQ(lines[4], first_row);
  EXPECT_EQ(lines[5], second_row);
  EXPECT_EQ(lines[6], "Ialt 17.500,00");
}

TEST_F(Table_printing_test, a_table_is_printed_through_the_print_dialogue_as_a_pdf_file) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  const testing::Chosen_file chooser((folder / "posteringer.pdf").string());
  Printed_table printed;
  printed.table.add_print_heading("Talvero - Posteringsjournal");
  printed.table.add_print_heading("Regnskab 2024");
  printed.table.add_print_heading("Alle posteringer");
  // The print dialogue is answered with its PDF button when print() opens it.
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  printed.table.print();
  EXPECT_TRUE(answer.answered());
  EXPECT_EQ(answer.title(), "Talvero - udskrift");
  testing::expect_valid_pdf(folder / "posteringer.pdf");
  const std::vector<std::string> lines = lines_of(folder / "posteringer.pdf");
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Talvero - Posteringsjournal" + std::string(94, ' ') + page_stamp);
  EXPECT_EQ(lines[1].substr(0, 13), "Regnskab 2024");
  EXPECT_EQ(lines[2], "Alle posteringer");
  EXPECT_EQ(lines[3], " bilags-");
  EXPECT_EQ(lines[5], first_row);
  EXPECT_EQ(lines[6], second_row);
}

// An amount longer than its column's width is printed whole, on a line as long as the other
// rows', and never as "$$$".
TEST_F(Table_printing_test, amounts_longer_than_their_column_print_whole) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  const testing::Chosen_file chooser((folder / "store.pdf").string());
  Printed_table printed;
  printed.table.add_rows({{"3", "Indskud", "-92.233.720.368.547.758,08"}});
  printed.table.add_print_heading("Store beløb");
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  printed.table.print();
  ASSERT_TRUE(answer.answered());
  testing::expect_valid_pdf(folder / "store.pdf");
  const std::vector<std::string> lines = lines_of(folder / "store.pdf");
  ASSERT_GE(lines.size(), 7u);
  // The amount column has widened from 13 to 26 and the text column shrunk to 94, as in the second
  // layout case: 8 + 2 + 94 + 2 + 26 = 132.
  EXPECT_EQ(lines[4], "       1  Husleje for maj" + std::string(81, ' ') + "                -12.500,00");
  EXPECT_EQ(lines[6], "       3  Indskud" + std::string(89, ' ') + "-92.233.720.368.547.758,08");
  // No line uses print_line's "$" fill, so no amount was cut.
  for (const std::string& line : lines) EXPECT_EQ(line.find('$'), std::string::npos) << line;
}

// Rows a view computes, each cell when it is asked for; it knows its longest number, text and
// amount, as a source of many rows must.
class Computed_rows : public Row_source {
public:
  int row_count() const override { return 30; }
  int column_count() const override { return 3; }
  // cell is const, so its count of calls lives in the mutable field asked.
  Source_cell cell(int row, int column) const override {
    ++asked;
    if (column == 0) return {std::to_string(row + 1), Cell_alignment::right};
    if (column == 1) return {"Husleje for maj"};
    // Only row 15, printed as voucher 16, holds the long amount.
    return {row == 15 ? "-92.233.720.368.547.758,08" : "-12.500,00", Cell_alignment::right};
  }
  // The widest amount comes from here, so the amount column is sized without computing any cell.
  std::string widest_text(int column) const override { return column == 2 ? "-92.233.720.368.547.758,08" : "30"; }
  std::string widest_drawn_text(int, Text_measure&) const override { return "Husleje for maj"; }

  mutable int asked = 0;
};

// A table of computed rows sizes its printed columns from what the rows know: not one cell is
// computed before the print dialogue opens, and each once while it is printed.
TEST_F(Table_printing_test, computed_rows_are_each_asked_once_and_only_after_the_dialogue) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  const testing::Chosen_file chooser((folder / "beregnet.pdf").string());
  Computed_rows rows;
  Fl_Window window(600, 300);
  General_display_table table(0, 0, 600, 300, 3, Style::single_row);
  window.end();
  table.set_column_data(0, "bilags-", "nummer", FL_ALIGN_RIGHT, 8, nullptr);
  table.set_column_data(1, "", "tekst", FL_ALIGN_LEFT, -25, nullptr);
  table.set_column_data(2, "", "beløb", FL_ALIGN_RIGHT, 13, nullptr);
  table.show_rows(&rows);
  table.add_print_heading("Beregnede rækker");
  // Counting starts here, so cells asked for while the table was set up are not charged to
  // printing.
  rows.asked = 0;
  int asked_before_the_dialogue = -1;
  testing::Modal_answers answer(testing::clicking("Gem som PDF (Enter)"));
  // look runs while the dialogue is open and keeps the count at that moment.
  answer.look = [&](Fl_Window&) { asked_before_the_dialogue = rows.asked; };
  table.print();
  ASSERT_TRUE(answer.answered());
  EXPECT_EQ(asked_before_the_dialogue, 0);
  // 30 rows × 3 columns = 90, so each cell was computed exactly once.
  EXPECT_EQ(rows.asked, rows.row_count() * rows.column_count());
  testing::expect_valid_pdf(folder / "beregnet.pdf");
  const std::vector<std::string> lines = lines_of(folder / "beregnet.pdf");
  ASSERT_GE(lines.size(), 34u);
  EXPECT_EQ(lines[4], "       1  Husleje for maj" + std::string(81, ' ') + "                -12.500,00");
  EXPECT_EQ(lines[19], "      16  Husleje for maj" + std::string(81, ' ') + "-92.233.720.368.547.758,08");
}

TEST_F(Table_printing_test, a_table_that_cannot_be_laid_out_is_reported_and_nothing_is_printed) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  const testing::Chosen_file chooser((folder / "bred.pdf").string());
  Fl_Window window(300, 200);
  Expanding_input_table table(0, 0, 300, 200, 2, Style::cell_cursor);
  window.end();
  // 128 + 2 leaves 2 of 132 for the fitting column, below its least of 5, so the error is shown in
  // one box and no file is written.
  table.set_column_data(0, "", "tekst", FL_ALIGN_LEFT, 128, nullptr);
  table.set_column_data(1, "", "navn", FL_ALIGN_LEFT, -25, nullptr);
  const testing::Shown_boxes shown;
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  table.print();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Fejl ved udskrift");
  EXPECT_EQ(shown.boxes[0].message, "Intern fejl: kan ikke reducere feltbredde tilstrækkeligt");
  EXPECT_FALSE(fs::exists(folder / "bred.pdf"));
}

}  // namespace
}  // namespace valnor
