#pragma once
// The modal wait box behind which a background task runs.

#include <atomic>
#include <functional>
#include <string>

namespace valnor {

// Keeps a Wait_indicator_dialogue with the title and the message on screen until done()
// holds or the user closes it: with its button "Afbryd (Esc)" or Escape when it is
// cancellable. When done() holds already, nothing is shown. done() is asked after every
// event, so at once when a task's completion wakes the event loop and at least every 0.1
// second in any case (the modal window's tick). The caller asks it again afterwards to tell
// the two ends apart.
void wait_with_indicator(bool cancellable, const std::function<bool()>& done, const std::string& title,
                         const std::string& message);

// The same with an empty message, until the done flag that a task's completion sets is true.
void wait_with_indicator(const std::atomic<bool>& done, const std::string& title, bool cancellable);

}  // namespace valnor
