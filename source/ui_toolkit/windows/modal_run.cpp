#include "ui_toolkit/windows/modal_run.h"

#include "core/checks.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace valnor {

Modal_scope::Modal_scope() : saved_group_(Fl_Group::current()) { Fl_Group::current(nullptr); }

Modal_scope::~Modal_scope() { Fl_Group::current(saved_group_); }

void run_modal(Fl_Window& window) {
  check_precondition(window.parent() == nullptr, "run_modal", "window.parent() == nullptr");
  window.show();
  while (window.shown()) Fl::wait();
}

}  // namespace valnor
