/*
 * Runs a modal window's nested event loop and counts, in one variable shared by every Modal_loop,
 * how many such loops run. Modal_scope clears FLTK's current group while a dialogue is built and
 * restores it afterwards.
 */
#include "ui_toolkit/windows/modal_run.h"

#include "core/checks.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace valnor {

namespace {
// User-interface thread only.
int loops_running = 0;
}  // namespace

Modal_scope::Modal_scope() : saved_group_(Fl_Group::current()) { Fl_Group::current(nullptr); }

Modal_scope::~Modal_scope() { Fl_Group::current(saved_group_); }

Modal_loop::Modal_loop() { ++loops_running; }

Modal_loop::~Modal_loop() { --loops_running; }

int running_modal_loops() { return loops_running; }

void run_modal(Fl_Window& window) {
  check_precondition(window.parent() == nullptr, "run_modal", "window.parent() == nullptr");
  const Modal_loop loop;
  window.show();
  while (window.shown()) Fl::wait();
}

}  // namespace valnor
