/*
 * Checks the simple selection table on its own and inside a selection window. An out-of-range
 * start row falls back to the first row. An empty list gives an empty, invalid result. Typing a
 * letter jumps to a matching text only when type-ahead is on. In the window, Down and Enter put
 * the chosen text into the caller's string and close the window.
 */
#include "talvero_gui/shell/simple_selection_table.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>

#include <gtest/gtest.h>

namespace valnor {
namespace {

using Simple_selection_table_test = testing::Gui_test;

const std::vector<std::string> charts = {"Servicevirksomhed, enkeltmand.csv", "Handelsvirksomhed ApS.csv",
                                         "Åbningsbalance.csv"};

TEST_F(Simple_selection_table_test, starts_on_the_chosen_row_or_the_first) {
  struct Case {
    const char* description;
    const std::vector<std::string>* texts;
    int start_row;
    std::string result;
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"the first", &charts, 0, "Servicevirksomhed, enkeltmand.csv"},
      {"the last", &charts, 2, "Åbningsbalance.csv"},
      {"past the end: the first", &charts, 3, "Servicevirksomhed, enkeltmand.csv"},
      {"negative: the first", &charts, -1, "Servicevirksomhed, enkeltmand.csv"},
      {"an empty list has no result", &none, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Fl_Window window(ui_style().dialogue_width, ui_style().dialogue_height);
    // The brace argument holds the texts, the start row and whether type-ahead is on.
    Simple_selection_table table(0, 0, window.w(), window.h(), {c.texts, c.start_row, false});
    window.end();
    EXPECT_EQ(table.number_rows(), static_cast<int>(c.texts->size()));
    EXPECT_EQ(table.get_result(), c.result);
    EXPECT_EQ(table.result_valid(), !c.texts->empty());
  }
}

TEST_F(Simple_selection_table_test, typing_a_letter_finds_a_text_only_with_type_ahead) {
  for (const bool type_ahead : {true, false}) {
    SCOPED_TRACE(type_ahead ? "type-ahead" : "none");
    Fl_Window window(ui_style().dialogue_width, ui_style().dialogue_height);
    // Made between the window's constructor and end(), so the window adopts the table and, as an
    // FLTK group, deletes it.
    auto* table = new Simple_selection_table(0, 0, window.w(), window.h(), {&charts, 0, type_ahead});
    window.end();
    // The window is shown and the table focused so the typed keys reach it.
    testing::show_and_wait(window);
    table->take_focus();
    // Lowercase "å" is expected to find "Åbningsbalance.csv", so the match ignores case.
    testing::type_into(*table, "å");
    EXPECT_EQ(table->get_result(), type_ahead ? "Åbningsbalance.csv" : "Servicevirksomhed, enkeltmand.csv");
    // "h" finds "Handelsvirksomhed ApS.csv" right after "å", so the test expects a fresh search
    // rather than one for "åh".
    testing::type_into(*table, "h");
    EXPECT_EQ(table->get_result(), type_ahead ? "Handelsvirksomhed ApS.csv" : "Servicevirksomhed, enkeltmand.csv");
  }
}

TEST_F(Simple_selection_table_test, the_selection_window_gives_the_chosen_text) {
  Modal_scope scope;
  std::string result;
  Selection_window<Simple_selection_table> window("Hvilken kontoplan?", {&charts, 0, true}, &result, {});
  testing::show_and_wait(window);
  // Down moves from row 0 to row 1, so Enter then accepts "Handelsvirksomhed ApS.csv".
  testing::press_key(window, FL_Down);
  testing::save_screenshot(window, "simpel_valgliste");
  testing::press_key(window, FL_Enter);
  EXPECT_EQ(result, "Handelsvirksomhed ApS.csv");
  EXPECT_FALSE(window.shown());
}

}  // namespace
}  // namespace valnor
