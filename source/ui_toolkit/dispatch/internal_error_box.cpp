/*
 * Builds the modal internal-error box, a copyable text display above an OK button, and the two
 * ways to reach it. One is the fatal path, installed as the core's display for
 * fatal_internal_error; the other is a continue path that reports only the first error of the run.
 * Both put the same apology before the fault's description.
 */
#include "ui_toolkit/dispatch/internal_error_box.h"

#include "core/checks.h"
#include "core/fatal_internal_error.h"
#include "core/logging.h"
#include "platform/process.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <atomic>

namespace valnor {

namespace {

constexpr const char* apology =
    "Vi beklager!\n\nDu er blevet offer for en håndkodet, intern fejl i Talvero\n\nKontakt meget gerne - på "
    "forhånd tak!\n";

void show_fatal_error_box(const std::string& text) {
  run_error_dialogue(fatal_error_title, std::string(apology) + "\nFejlbeskrivelse:\n" + text);
}

// Atomic because the continue path may be called from worker threads; exchange lets exactly one
// caller, on any thread, see false.
std::atomic<bool> continued_error_reported{false};

}  // namespace

Error_dialogue::Error_dialogue(const std::string& title, const std::string& text)
    : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height, true, title, -1.0) {
  // The callback is kept by hold_callback and the button receives its address, so it must outlive
  // the button.
  Callback& ok_call = hold_callback([this] { hide(); });
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // The text takes the inner area minus one button row, and the row is placed in that strip at the
  // bottom.
  display_ = add_widget<Fl_Text_Display>(area.x, area.y, area.w, area.h - style.button_row_height);
  Button_group* row =
      add_widget<Button_group>(area.x, area.y + area.h - style.button_row_height, area.w, style.button_row_height);
  add_widget<OK_button>(row->x(), row->y(), style.width_15, style.widget_height, &ok_call);
  row->end();
  resizable(display_);
  end();
  // The buffer is kept the same way, since Fl_Text_Display only points to the buffer it shows.
  Fl_Text_Buffer& buffer = hold_text_buffer();
  buffer.text(text.c_str());
  display_->buffer(buffer);
}

void run_error_dialogue(const std::string& title, const std::string& text) {
  Modal_scope scope;
  Error_dialogue dialogue(title, text);
  run_modal(dialogue);
}

void install_internal_error_box() { set_internal_error_display(show_fatal_error_box); }

void report_internal_error_and_continue(const std::string& text) {
  if (continued_error_reported.exchange(true)) return;
  logging::log_error() << "Internal error: " << text;
  // Off the user-interface thread no box is opened, so the error is only logged. The flag is
  // already spent, so a later call from the main thread shows nothing either.
  if (!platform::is_main_thread()) return;
  run_error_dialogue(continued_error_title,
                     std::string(apology) +
                         "Talvero vil prøve at rette op på problemet og fortsætte - men der kan være problemer "
                         "forbundet hermed.\n\nFejlbeskrivelse:\n" +
                         text);
}

}  // namespace valnor
