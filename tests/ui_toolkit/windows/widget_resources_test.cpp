#include "ui_toolkit/windows/widget_resources.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "ui_toolkit/windows/dialogue_window.h"
#include "ui_toolkit/windows/panel.h"
#include "ui_toolkit/windows/window.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace valnor {
namespace {

using Widget_resources_test = testing::Gui_test;

// What reached an owner, kept outside it: the texts its fields reported while it was whole,
// and "efter" for every call that came once it had begun to go.
struct Owner_log {
  std::vector<std::string> calls;
  bool owner_whole = true;
};

// Two fields that report every change and every loss of the focus into the owner's own
// members, and a display of the owner's text.
template <class Base>
class Reporting_owner : public Base {
public:
  template <class... Arguments>
  explicit Reporting_owner(Owner_log& log, Arguments&&... arguments)
      : Base(std::forward<Arguments>(arguments)...), log_(log) {
    Callback& report = this->hold_callback([this, &log] {
      if (!log.owner_whole) {
        log.calls.push_back("efter");
        return;
      }
      last_text_ = first_->value();
      log.calls.push_back(last_text_);
    });
    first_ = new Fl_Input(10, 10, 100, 25);
    second_ = new Fl_Input(10, 40, 100, 25);
    for (Fl_Input* input : {first_, second_}) {
      set_callback(*input, &report);
      input->when(FL_WHEN_CHANGED | FL_WHEN_RELEASE_ALWAYS);
    }
    Fl_Text_Buffer& buffer = this->hold_text_buffer();
    buffer.text("Saldo");
    auto* display = new Fl_Text_Display(10, 70, 100, 50);
    display->buffer(buffer);
    this->end();
  }
  ~Reporting_owner() override { log_.owner_whole = false; }

  Fl_Input& first() { return *first_; }

private:
  Owner_log& log_;
  std::string last_text_;
  Fl_Input* first_ = nullptr;
  Fl_Input* second_ = nullptr;
};

// A view destroyed while one of its fields has the focus, as the main window replaces its
// view or closes: the fields lose the focus or are hidden as the widgets go, and what they
// report reaches the view only while it is whole.
TEST_F(Widget_resources_test, a_panel_going_with_a_focused_field_calls_nothing_in_it_once_it_is_half_gone) {
  for (const bool window_goes : {false, true}) {
    SCOPED_TRACE(window_goes ? "the window goes" : "the view is replaced");
    Owner_log log;
    auto window = std::make_unique<Window>(300, 200, "Visning");
    auto* panel = new Reporting_owner<Panel>(log);
    window->end();
    testing::show_and_wait(*window);
    testing::type_into(panel->first(), "a");
    ASSERT_EQ(log.calls, std::vector<std::string>{"a"});
    if (window_goes) {
      window.reset();
    } else {
      window->clear();
      testing::run_until([] { return false; }, 0.1);
    }
    EXPECT_FALSE(log.owner_whole);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "efter"), 0);
  }
}

TEST_F(Widget_resources_test, a_dialogue_destroyed_while_shown_calls_nothing_in_it_once_it_is_half_gone) {
  Owner_log log;
  {
    Reporting_owner<Dialogue_window> dialogue(log, 300, 200, false, "Dialog", -1.0);
    testing::show_and_wait(dialogue);
    testing::type_into(dialogue.first(), "b");
    ASSERT_EQ(log.calls, std::vector<std::string>{"b"});
  }
  EXPECT_FALSE(log.owner_whole);
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "efter"), 0);
}

TEST(widget_resources_test, a_held_callback_keeps_its_place_and_is_silenced_with_the_others) {
  Widget_resources resources;
  int calls = 0;
  Callback& first = resources.hold_callback([&calls] { ++calls; });
  std::vector<Callback*> more;
  for (int i = 0; i < 100; ++i) more.push_back(&resources.hold_callback([&calls] { ++calls; }));
  first();
  (*more.back())();
  EXPECT_EQ(calls, 2);
  resources.silence_callbacks();
  EXPECT_FALSE(first);
  EXPECT_FALSE(*more.front());
}

}  // namespace
}  // namespace valnor
