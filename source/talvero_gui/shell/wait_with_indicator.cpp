/*
 * Runs a nested event loop behind a wait dialogue until a completion test holds or the dialogue is
 * closed.
 */
#include "talvero_gui/shell/wait_with_indicator.h"

#include "ui_toolkit/dialogues/wait_indicator_dialogue.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>

namespace valnor {

void wait_with_indicator(bool cancellable, const std::function<bool()>& done, const std::string& title,
                         const std::string& message) {
  Modal_scope scope;
  Wait_indicator_dialogue indicator(title, message, cancellable);
  // The test runs before the dialogue is shown, so a task that has already finished never makes
  // the box flash.
  if (done()) return;
  const Modal_loop loop;
  indicator.show();
  while (indicator.shown()) {
    Fl::wait();
    // Hiding ends the loop at its next test; a close by the user ends it the same way.
    if (done()) indicator.hide();
  }
}

void wait_with_indicator(const std::atomic<bool>& done, const std::string& title, bool cancellable) {
  wait_with_indicator(cancellable, [&done] { return done.load(); }, title, {});
}

}  // namespace valnor
