#include "ui_toolkit/windows/modal_run.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/dialogue_window.h"
#include "ui_toolkit/windows/panel.h"

#include <FL/Fl_Window.H>

namespace valnor {
namespace {

using Modal_run_test = testing::Gui_test;

TEST_F(Modal_run_test, a_dialogue_built_inside_a_view_is_not_added_to_the_view) {
  Fl_Window main_window(800, 600);
  Panel* view = new Panel();
  const int children_before = view->children();
  {
    Modal_scope scope;
    Dialogue_window dialogue(300, 200, true, "Dialog", -1.0);
    dialogue.end();
    EXPECT_EQ(dialogue.parent(), nullptr);
    const testing::Modal_answers answer = testing::answer_modal_with_key(FL_Escape);
    run_modal(dialogue);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Dialog");
  }
  // The view is current again and gained nothing.
  EXPECT_EQ(Fl_Group::current(), view);
  EXPECT_EQ(view->children(), children_before);
  view->end();
  main_window.end();
}

TEST_F(Modal_run_test, a_dialogue_and_a_panel_lay_out_inside_the_margins) {
  const Ui_style& style = ui_style();
  Modal_scope scope;
  Dialogue_window dialogue(300, 200, false, "Dialog", -1.0);
  EXPECT_EQ(dialogue.inner_area(), (Area{style.margin_x, style.margin_y, 300 - 2 * style.margin_x, 200}));
  dialogue.end();

  Fl_Window main_window(800, 600);
  Fl_Group client(10, 40, 780, 550);
  const Panel* view = new Panel();
  EXPECT_EQ(view->x(), 10);
  EXPECT_EQ(view->y(), 40);
  // It fills the area it is built in, not the style's panel size, so nothing of it lies below
  // the window's edge.
  EXPECT_EQ(view->w(), 780);
  EXPECT_EQ(view->h(), 550);
  EXPECT_EQ(view->inner_area().x, 10 + style.margin_x);
  client.end();
  main_window.end();
}

}  // namespace
}  // namespace valnor
