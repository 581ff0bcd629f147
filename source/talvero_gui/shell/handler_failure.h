#pragma once
// The one way a handler that meets the user shows that its work failed: the error box in
// Danish, after which the window stays usable.

#include <functional>
#include <string>

namespace valnor {

// The error box of a failed handler: titled by the operation, its text the lead-in (often
// "Fejl ved …:\n") followed by the exception's message, one button "Luk".
struct Failure_box {
  std::string title;
  std::string lead_in{};
};

// Runs the handler. A failure it throws for the user shows in the box, and is logged; one
// whose box the engine composed (Command_error) shows as it is; a stop the user asked for
// (user_cancel) passes without one. Broken contracts never arrive here: they end the program
// through the fatal box. Returns whether the handler ran to its end, so the caller can undo
// what it began or give the focus where the user goes on.
bool run_guarded(const Failure_box& box, const std::function<void()>& handler);

}  // namespace valnor
