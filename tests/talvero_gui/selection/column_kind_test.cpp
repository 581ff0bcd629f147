#include "talvero_gui/selection/column_kind.h"

#include "core/money.h"
#include "gui_support/gui_session.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/tables/expanding_input_table.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

using Column_kind_test = testing::Gui_test;

// The widest texts a column of each kind of fixed width shows: the largest numbers, dates and
// amounts a book holds, and the installation's VAT codes in capitals.
struct Fixed_kind {
  Column_kind kind;
  std::vector<std::string> texts;
};

std::vector<Fixed_kind> fixed_kinds() {
  return {
      {Column_kind::date, {"2024-12-31", "2099-08-28"}},
      {Column_kind::account_number, {"99999", "9999"}},
      {Column_kind::amount, {(-Money(Money::largest_kroner)).to_signed_text(), "9.999.999.999.999,99"}},
      {Column_kind::transaction_number, {"99999999", "F9999999"}},
      {Column_kind::vat_code, {"KHALV", "KFULD", "KREST", "IMPV", "SEKY"}},
  };
}

// A column of each kind, laid out in a table as the daybook lays its columns out, at the normal
// and the largest text size: one of fixed width shows each of its widest texts whole, and one
// that fits itself takes the room the others leave.
TEST_F(Column_kind_test, a_column_of_each_kind_holds_what_it_shows) {
  const Ui_style normal = ui_style();
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    rescale_ui_style(ui_style(), zoom);
    for (const Fixed_kind& fixed : fixed_kinds()) {
      SCOPED_TRACE(static_cast<int>(fixed.kind));
      Fl_Window window(800, 200);
      Expanding_input_table table(0, 0, window.w(), window.h(), 1, Expanding_input_table::Style::cell_cursor);
      window.end();
      table.set_column_data(0, "", "", FL_ALIGN_RIGHT, column_chars(fixed.kind), nullptr);
      EXPECT_FALSE(table.get_column_layout(0).auto_fit);
      EXPECT_EQ(table.col_width(0), column_width(fixed.kind)) << "a field beside the column is as wide";
      for (const std::string& text : fixed.texts) EXPECT_LE(table.cell_width_for(text), table.col_width(0)) << text;
    }
    for (const Column_kind fitting : {Column_kind::text, Column_kind::account_entry, Column_kind::account_type}) {
      SCOPED_TRACE(static_cast<int>(fitting));
      Fl_Window window(800, 200);
      Expanding_input_table table(0, 0, window.w(), window.h(), 2, Expanding_input_table::Style::cell_cursor);
      window.end();
      table.set_column_data(0, "", "dato", FL_ALIGN_RIGHT, column_chars(Column_kind::date), nullptr);
      table.set_column_data(1, "", "tekst", FL_ALIGN_LEFT, column_chars(fitting), nullptr);
      EXPECT_TRUE(table.get_column_layout(1).auto_fit);
      EXPECT_EQ(table.col_width(0) + table.col_width(1), window.w() - Fl::box_dw(table.box()));
    }
  }
  set_ui_style(normal);
}

}  // namespace
}  // namespace valnor
