#include "ui_toolkit/dispatch/deferred_calls.h"

#include "core/checks.h"
#include "core/fatal_internal_error.h"
#include "core/logging.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace valnor {

namespace {

std::deque<std::function<void()>> deferred_calls;
bool deferred_call_failed = false;

void timeout_handler(void*) {
  if (deferred_calls.empty()) fatal_internal_error("Extended dispatcher: nothing queued");
  const std::function<void()> call = std::move(deferred_calls.front());
  deferred_calls.pop_front();
  try {
    call();
  } catch (const std::exception& error) {
    if (deferred_call_failed) return;
    deferred_call_failed = true;
    fl_cursor(FL_CURSOR_DEFAULT);
    logging::log_fatal() << "dispatcher, timeout_handler: " << error.what();
    report_internal_error("dispatcher timeout_handler", std::string(error.what()));
  }
}

// On the user-interface thread, woken by a worker.
void awake_handler(void* data) {
  const std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(data));
  dispatch_later(std::move(*call));
}

}  // namespace

void dispatch_later(std::function<void()> call) {
  deferred_calls.push_back(std::move(call));
  Fl::add_timeout(0.0, timeout_handler);
}

void give_keyboard(Fl_Widget& widget) {
  widget.take_focus();
  // After a box has closed, FLTK gives the window the keyboard again on the way, which can
  // leave it elsewhere, or with a field's group instead of the input inside; a second time
  // the widget takes it.
  if (!widget.contains(Fl::focus()) || (Fl::focus() == &widget && widget.as_group())) widget.take_focus();
}

void keep_keyboard(Fl_Widget& widget) {
  give_keyboard(widget);
  const auto tracker = std::make_shared<Fl_Widget_Tracker>(&widget);
  dispatch_later([tracker] {
    Fl_Widget* const target = tracker->widget();
    if (!target || !target->visible_r()) return;
    if (Fl::modal() && Fl::modal() != target->top_window()) return;
    give_keyboard(*target);
  });
}

void dispatch_from_any_thread(std::function<void()> call) {
  auto queued = std::make_unique<std::function<void()>>(std::move(call));
  if (Fl::awake(awake_handler, queued.get()) != 0) {
    logging::log_error() << "dispatch_from_any_thread: FLTK's queue of wake-ups is full; the call is dropped";
    return;
  }
  // The handler owns it from here.
  static_cast<void>(queued.release());
}

}  // namespace valnor
