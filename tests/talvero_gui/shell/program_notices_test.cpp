/*
 * Checks that program notices reach the user as message boxes titled "Talvero". A plain notice
 * keeps its text, gets the "i" icon and its timeout in seconds. The chart-of-accounts warning
 * appears only for a book whose chart gives a plausibility warning, and then uses the "!" icon and
 * that warning's text.
 */
#include "talvero_gui/shell/program_notices.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gui_session.h"
#include "talvero_engine/account_test_support.h"
#include "talvero_engine/book_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

// The boxes take their icon colours from the program's style.
using Program_notices_test = testing::Gui_test;

TEST_F(Program_notices_test, a_notice_is_titled_talvero_and_closes_by_itself) {
  const testing::Shown_boxes shown;
  show_program_notice("Ingen regnskaber blev sikkerhedskopierede", 5.0);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Talvero");
  EXPECT_EQ(shown.boxes[0].message, "Ingen regnskaber blev sikkerhedskopierede");
  EXPECT_EQ(shown.boxes[0].icon, "i");
  EXPECT_EQ(shown.boxes[0].timeout_seconds, 5.0);
}

TEST_F(Program_notices_test, only_an_implausible_chart_is_warned_about) {
  testing::Book_environment environment;
  const Book plausible = environment.new_book("Rigtig");
  testing::Book_content content;
  // An income account after the balance accounts.
  content.chart.add_account(testing::account(9500, "Ekstra salg", Account_type::income));
  const Book implausible = environment.new_book("Skæv", content);

  // Made after both books, so only the boxes from the two warning calls below are counted.
  const testing::Shown_boxes shown;
  show_chart_of_accounts_warning(plausible);
  // A plausible chart makes no box at all.
  EXPECT_TRUE(shown.boxes.empty());
  show_chart_of_accounts_warning(implausible);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Talvero");
  EXPECT_EQ(shown.boxes[0].icon, "!");
  EXPECT_EQ(shown.boxes[0].message, implausible.chart_of_accounts().plausibility_warning());
  // A non-empty message shows that the equality above compares a real warning, not two empty
  // strings.
  EXPECT_FALSE(shown.boxes[0].message.empty());
}

}  // namespace
}  // namespace valnor
