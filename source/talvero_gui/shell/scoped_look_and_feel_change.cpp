/*
 * Saves the UI style when made and, when destroyed, restores it and reapplies its colours,
 * ignoring any exception.
 */
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include "core/checks.h"

namespace valnor {

Scoped_look_and_feel_change::Scoped_look_and_feel_change() : saved_(ui_style()) {}

Scoped_look_and_feel_change::~Scoped_look_and_feel_change() {
  call_ignoring_exceptions([this] {
    set_ui_style(saved_);
    apply_ui_colours();
  });
}

}  // namespace valnor
