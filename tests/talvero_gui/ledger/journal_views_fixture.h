#pragma once
// The views of the journal's entries (account sheets, their printing, the journal) alone in a
// bare window over the test's host, on a small book whose journal the test writes as the program
// would have: a chart with posting, heading and sum accounts, entries in a known order with
// known posting stamps, and one invoice.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"
#include "talvero_engine/ledger/ledger_test_support.h"
#include "talvero_gui/ledger/ledger_views.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/view_test.h"
#include "ui_toolkit/tables/expanding_input_table.h"

#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace valnor::testing {

// One row of "posteringer.csv" after the first, the creation comment: voucher, date, text,
// account and amount as stored.
struct Stored_entry {
  std::string voucher;
  std::string date;
  std::string text;
  std::string account;
  std::string amount;
};

// The posting stamp of every entry.
inline const std::string stamp = "2024-12-01T08:00:00Z|bogholder|pc";

// Accounts of the ledger chart: 1000 Salg has no entries, 1020 Andet salg is where the
// sales go, 2000 Varekøb has entries in November only, 3000 Husleje one in February, 5000
// Bank the other sides, 5600 Debitorer is the debtor control account, which the invoice F3
// is posted on, and 6000 has none. Entry 1 is the creation comment; the invoice was posted
// after the purchase of November, and the rent's voucher is numbered after the purchase's.
inline const std::vector<Stored_entry> standard_entries = {
    {"1", "2024-01-15", "Salg januar", "1020", "-1.000,00"},  //  2
    {"1", "2024-01-15", "Salg januar", "5000", "1.000,00"},   //  3
    {"6", "2024-02-01", "Husleje februar", "3000", "500,00"}, //  4
    {"6", "2024-02-01", "Husleje februar", "5000", "-500,00"},//  5
    {"3", "2024-03-10", "Salg marts", "1020", "-250,50"},     //  6
    {"3", "2024-03-10", "Salg marts", "5000", "250,50"},      //  7
    {"4", "2024-03-10", "Returvare", "1020", "100,00"},       //  8
    {"4", "2024-03-10", "Returvare", "5000", "-100,00"},      //  9
    {"5", "2024-11-20", "Varekøb", "2000", "2.000,00"},       // 10
    {"5", "2024-11-20", "Varekøb", "5000", "-2.000,00"},      // 11
    {"F3", "2024-04-01", "Faktura 3", "F3", "625,00"},        // 12
    {"F3", "2024-04-01", "Faktura 3", "1020", "-625,00"},     // 13
};

// The standard entries and two purchases paid from the bank whose texts a table must measure
// as drawn: the second, in capitals, is the shorter text and the wider one.
inline std::vector<Stored_entry> entries_with_texts_in_capitals() {
  std::vector<Stored_entry> entries = standard_entries;
  for (const auto& [voucher, text] : {std::pair{"8", "Køb af kontorartikler"}, std::pair{"9", "DANKORT-KØB NETTO"}}) {
    entries.push_back({voucher, "2024-12-10", text, "2000", "149,00"});
    entries.push_back({voucher, "2024-12-10", text, "5000", "-149,00"});
  }
  return entries;
}

// A posting stamp of a computer with a long name, as Windows names them: the widest a stamp
// column must show whole.
inline const std::string long_stamp = "2026-12-14T21:30:05Z|bogholder|DESKTOP-7K2QH4F";

// The entries with texts in capitals, and sales on 1000, which so far has none: its sheet has
// only credit amounts and credit balances, and texts as long as a user writes them.
inline std::vector<Stored_entry> entries_with_an_empty_debit_side() {
  std::vector<Stored_entry> entries = entries_with_texts_in_capitals();
  for (const auto& [voucher, text] : {std::pair{"11", "Kontantsalg klipning uge 45"},
                                      std::pair{"12", "Husleje lager og kontor, dec. 2026"}}) {
    entries.push_back({voucher, "2024-12-12", text, "1000", "-1.350,00"});
    entries.push_back({voucher, "2024-12-12", text, "5000", "1.350,00"});
  }
  return entries;
}

// The standard entries and three of the largest amount the daybook takes, paid into the bank
// from 6000: the bank's balance grows beyond any amount a user can type.
inline std::vector<Stored_entry> entries_with_the_largest_amounts() {
  std::vector<Stored_entry> entries = standard_entries;
  for (int i = 0; i < 3; ++i) {
    entries.push_back({"7", "2024-06-01", "Indskud", "5000", "9.999.999.999.999,99"});
    entries.push_back({"7", "2024-06-01", "Indskud", "6000", "-9.999.999.999.999,99"});
  }
  return entries;
}

// The width in pixels in which the program's font draws the text, its widest line.
inline int font_width(const std::string& text) {
  fl_font(ui_style().font, ui_style().font_size);
  int widest = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, static_cast<int>(std::ceil(fl_width(text.c_str() + start, static_cast<int>(end - start)))));
    start = end + 1;
  }
  return widest;
}

// What a table shows of its cells, measured in pixels: for each column the width of its cells'
// widest text as the font draws it, against the room the column leaves for a text within the
// margins a cell keeps on either side of it; and for the cells of the rows on screen, what is
// drawn.
class Shown_texts {
public:
  // The table as it is drawn now. The cursor's row is not looked at on screen: its colours
  // fill its cells.
  explicit Shown_texts(Expanding_input_table& table) : table_(table), pixels_(read_pixels(table)) {}

  int widest(int column) const {
    int widest = 0;
    for (int row = 0; row < table_.number_rows(); ++row)
      widest = std::max(widest, font_width(table_.get_plain_text(row, column)));
    return widest;
  }
  int room(int column) const { return table_.col_width(column) - table_.cell_width_for(""); }
  bool whole(int column) const { return widest(column) <= room(column); }

  // The rule a table keeps: the columns of numbers, dates, amounts and posting stamps show
  // their texts whole, and so do those of texts and names (giving way) where the table has
  // room for them all. Where it has not, these fill the table and give way, each down to its
  // heading, cut with "…", and none is wider than its widest text while another is cut; where
  // even their headings do not fit, the table scrolls sideways. Every cell on screen is drawn
  // as measured.
  void expect_whole_where_there_is_room(const std::vector<int>& giving_way) const {
    bool cut = false;
    int columns_width = 0;
    for (int column = 0; column < table_.number_columns(); ++column) {
      columns_width += table_.col_width(column);
      if (std::find(giving_way.begin(), giving_way.end(), column) != giving_way.end())
        cut = cut || !whole(column);
      else
        EXPECT_TRUE(whole(column)) << table_.get_column_layout(column).one_line_heading << " er skåret af";
    }
    for (const int column : giving_way) {
      SCOPED_TRACE(table_.get_column_layout(column).one_line_heading);
      if (!cut) continue;
      EXPECT_LE(room(column), widest(column)) << "har plads, mens en anden skæres af";
      EXPECT_GE(room(column), font_width(table_.get_column_layout(column).heading)) << "overskriften er skåret af";
    }
    // What the widths leave over when the columns share them out is less than a pixel each.
    if (cut) {
      EXPECT_GE(columns_width, inner_width() - static_cast<int>(giving_way.size())) << "tabellen har plads";
    }
    EXPECT_EQ(columns_width > inner_width(), scroll_bar_shown(FL_HORIZONTAL));
    for (int column = 0; column < table_.number_columns(); ++column) {
      SCOPED_TRACE(table_.get_column_layout(column).one_line_heading);
      expect_drawn_as_measured(column);
    }
  }

  // Each cell of the column on screen shows its text whole: the pixels drawn in it are as wide
  // as the text, within the column's room. Or, where the text is wider than the room, it shows
  // what fits and an ellipsis: the last of the pixels drawn are on one low line, as dots are.
  void expect_drawn_as_measured(int column) const {
    int top = 0, bottom = 0, left = 0, right = 0;
    table_.visible_cells(top, bottom, left, right);
    const int inset = table_.cell_width_for("") / 2;
    int x = Fl::box_dx(table_.box());
    for (int c = 0; c < column; ++c) x += table_.col_width(c);
    // A column the table scrolls sideways out of view is not on screen to be looked at.
    if (x + table_.col_width(column) > Fl::box_dx(table_.box()) + inner_width()) return;
    for (int row = top; row <= bottom && row < table_.number_rows(); ++row) {
      if (row == table_.cursor_position().row) continue;
      const std::string text = table_.get_plain_text(row, column);
      if (text.empty()) continue;
      const int y = Fl::box_dy(table_.box()) + table_.col_header_height() + (row - top) * table_.row_height(row);
      const Ink ink = ink_in(x + inset, y + 2, room(column), table_.row_height(row) - 4);
      SCOPED_TRACE("\"" + text + "\" i række " + std::to_string(row + 1));
      ASSERT_GE(ink.last, ink.first) << "intet tegnet";
      EXPECT_LE(ink.last - ink.first + 1, room(column));
      if (font_width(text) <= room(column)) {
        // Glyphs may start or end a pixel or two inside their advance.
        EXPECT_GE(ink.last - ink.first + 1, font_width(text) - 4) << "vises ikke helt";
      } else {
        // The last dots of the ellipsis, not the letter its side bearing reaches to.
        const int dots = font_width("\u2026") / 2;
        const Ink end = ink_in(ink.last - dots + 1, y + 2, dots, table_.row_height(row) - 4);
        EXPECT_LE(end.bottom - end.top + 1, ui_style().font_size / 4) << "skåret af uden \"…\"";
      }
    }
  }

private:
  struct Ink {
    int first;
    int last;
    int top;
    int bottom;
  };

  // The pixels in the rectangle of another colour than most of them, the cell's background.
  Ink ink_in(int x, int y, int w, int h) const {
    // Only what the picture holds.
    const int right = std::min(x + w, pixels_.w);
    const int bottom = std::min(y + h, pixels_.h);
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = right - x;
    h = bottom - y;
    if (w <= 0 || h <= 0) return {x, x - 1, y, y - 1};
    std::map<std::tuple<int, int, int>, int> counts;
    for (int row = y; row < y + h; ++row)
      for (int column = x; column < x + w; ++column) {
        const Rgb colour = pixels_.at(column, row);
        ++counts[{colour.r, colour.g, colour.b}];
      }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const Rgb background{std::get<0>(most->first), std::get<1>(most->first), std::get<2>(most->first)};
    Ink ink{x + w, x - 1, y + h, y - 1};
    for (int row = y; row < y + h; ++row)
      for (int column = x; column < x + w; ++column)
        if (pixels_.at(column, row) != background) {
          ink = {std::min(ink.first, column), std::max(ink.last, column), std::min(ink.top, row),
                 std::max(ink.bottom, row)};
        }
    return ink;
  }

  // The table's own scroll bar of the direction, on screen. Fl_Table's children are the
  // widgets in its cells; its scroll bars are the group's own.
  bool scroll_bar_shown(int direction) const {
    for (int i = 0; i < table_.Fl_Group::children(); ++i)
      if (const auto* bar = dynamic_cast<const Fl_Scrollbar*>(table_.Fl_Group::child(i)); bar && bar->type() == direction)
        return bar->visible() != 0;
    return false;
  }

  // The width the columns can have without the table scrolling sideways.
  int inner_width() const {
    return table_.w() - Fl::box_dw(table_.box()) - (scroll_bar_shown(FL_VERTICAL) ? Fl::scrollbar_size() : 0);
  }

  Expanding_input_table& table_;
  Pixels pixels_;
};

class Journal_views_test : public View_test {
protected:
  void SetUp() override {
    View_test::SetUp();
    install_ledger_views();
  }

  void TearDown() override {
    View_test::TearDown();
    install_view(Now_showing_type::account, {});
    install_view(Now_showing_type::journal, {});
    install_menu_dialogue(Command::print_account_sheets, {});
  }

  // A book "Firma" of 2024 over the ledger chart, with debtor accounting, whose journal holds
  // the entries after its creation comment, open in the host.
  Book& open_book_with(const std::vector<Stored_entry>& entries = standard_entries,
                       const std::string& posting_stamp = stamp) {
    Book_content content;
    content.chart = ledger_chart();
    content.chart.update_account(account(5600, "Debitorer", Account_type::asset, "&deb"));
    content.debtor_settings = {true, Account_number(5600), Invoice_number(4)};
    { const Book made = new_book("Firma", content); }
    std::string journal = "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n"
                          "\"1\";\"" + stamp + "\";;\"2024-01-01\";\"Regnskab oprettet\";;\n";
    int sequence = 1;
    for (const Stored_entry& e : entries)
      journal += "\"" + std::to_string(++sequence) + "\";\"" + posting_stamp + "\";\"" + e.voucher + "\";\"" + e.date +
                 "\";\"" + e.text + "\";\"" + e.account + "\";\"" + e.amount + "\"\n";
    rewrite_book_file(folder() / "posteringer.csv", journal);
    host.book_ = open("Firma");
    return host.book_;
  }

  // The texts of a table's row, cell by cell.
  static std::vector<std::string> row_texts(const Expanding_input_table& table, int row) {
    std::vector<std::string> texts;
    for (int column = 0; column < table.number_columns(); ++column)
      texts.push_back(table.get_plain_text(row, column));
    return texts;
  }

  // The cell of the table as the user clicks it, or double-clicks it.
  static void click_cell(Expanding_input_table& table, int row, int column, bool double_click = false) {
    int x = 0;
    for (int c = 0; c < column; ++c) x += table.col_width(c);
    x += table.col_width(column) / 2;
    const int y = table.col_header_height() + row * table.row_height(row) + table.row_height(row) / 2;
    click_at(table, x, y);
    if (double_click) click_at(table, x, y, FL_LEFT_MOUSE, true);
  }

  std::string title() const { return host.title; }

  // The view, as show builds it, maximised on a screen 1280 pixels wide over the entries with
  // texts in capitals. At the normal and the largest text size every cell of its table shows
  // whole as the font draws it, the short text in capitals as well as the long one: at the
  // largest, the amounts give up the blank their columns are laid out with, so that the texts
  // have room. At both the table keeps the rule of Shown_texts.
  template <class View>
  void expect_texts_whole_at_1280(const std::function<View&()>& show, const std::vector<int>& giving_way,
                                  const std::string& name) {
    for (const double zoom : {1.0, 1.4}) {
      SCOPED_TRACE(zoom);
      const Scoped_look_and_feel_change trying_out;
      rescale_ui_style(ui_style(), zoom);
      Expanding_input_table& table = show().table();
      window().size(1280, window().h());
      const Shown_texts shown(table);
      for (int column = 0; column < table.number_columns(); ++column)
        EXPECT_TRUE(shown.whole(column)) << table.get_column_layout(column).one_line_heading;
      shown.expect_whole_where_there_is_room(giving_way);
      save_screenshot(window(), name + (zoom == 1.0 ? "" : "_stor_tekst"));
    }
  }

  // The view, as show builds it, shows every amount of its table whole in either form (its
  // box "beløb med fortegn (F12)") at the normal and the largest text size, and prints each
  // whole: no "$" in their place.
  template <class View>
  void expect_amounts_shown_and_printed_whole(const std::function<View&()>& show, const std::string& name) {
    const Temporary_folder folder;
    const Pdf_folder_scope last_folder(folder.path());
    for (const double zoom : {1.0, 1.4}) {
      SCOPED_TRACE(zoom);
      const Scoped_look_and_feel_change trying_out;
      rescale_ui_style(ui_style(), zoom);
      View& shown = show();
      for (const bool signed_amounts : {false, true}) {
        SCOPED_TRACE(signed_amounts);
        if ((shown.signed_box().value() != 0) != signed_amounts) click(shown.signed_box());
        expect_cells_whole(shown.table());
        const std::string form = name + (signed_amounts ? "_fortegn_" : "_") + std::to_string(static_cast<int>(zoom * 10));
        save_screenshot(window(), form);
        const std::filesystem::path printout = folder / (form + ".pdf");
        const Chosen_file chooser(printout.string());
        const Modal_answers answer = answer_modal_with("Gem som PDF (Enter)");
        shown.print();
        const std::string text = pdf_text(printout);
        EXPECT_EQ(text.find('$'), std::string::npos) << text;
        for (int row = 0; row < shown.table().number_rows(); ++row)
          for (int column = 0; column < shown.table().number_columns(); ++column) {
            if (shown.table().get_column_layout(column).auto_fit) continue;
            const std::string cell = shown.table().get_plain_text(row, column);
            EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << text;
          }
      }
    }
  }
};

}  // namespace valnor::testing
