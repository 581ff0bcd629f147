/*
 * Wraps FLTK's own event handling in a try block, so that a std::exception escaping any handler is
 * logged with the event's name and number and then reported as a fatal internal error. A flag
 * stops any later exception from being reported again.
 */
#include "ui_toolkit/dispatch/event_dispatcher.h"

#include "core/checks.h"
#include "core/logging.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <array>
#include <exception>
#include <string>

namespace valnor {

namespace {

// Indexed by FLTK's event number, so the order must follow FLTK's numbering; numbers 27 to 30 get
// plain numbered names.
constexpr std::array<const char*, 31> event_names{
    "FL_NO_EVENT",    "FL_PUSH",     "FL_RELEASE",      "FL_ENTER",
    "FL_LEAVE",       "FL_DRAG",     "FL_FOCUS",        "FL_UNFOCUS",
    "FL_KEYDOWN",     "FL_KEYUP",    "FL_CLOSE",        "FL_MOVE",
    "FL_SHORTCUT",    "FL_DEACTIVATE", "FL_ACTIVATE",   "FL_HIDE",
    "FL_SHOW",        "FL_PASTE",    "FL_SELECTIONCLEAR", "FL_MOUSEWHEEL",
    "FL_DND_ENTER",   "FL_DND_DRAG", "FL_DND_LEAVE",    "FL_DND_RELEASE",
    "FL_SCREEN_CONFIGURATION_CHANGED", "FL_FULLSCREEN", "FL_ZOOM_GESTURE", "FL_EVENT_27",
    "FL_EVENT_28",    "FL_EVENT_29", "FL_EVENT_30"};

// Set by the first escaped exception and never cleared.
bool dispatcher_failed = false;

}  // namespace

// For example, event_name(5) gives "FL_DRAG", while -1 or 31 gives the out-of-range name.
const char* event_name(int event) {
  if (event >= 0 && event < static_cast<int>(event_names.size())) return event_names[event];
  return "FL_EVENT_OUT_OF_RANGE";
}

int my_dispatcher(int event, Fl_Window* window) {
  try {
    return Fl::handle_(event, window);
  } catch (const std::exception& error) {
    if (dispatcher_failed) return 1;
    dispatcher_failed = true;
    // Puts back the normal cursor, which a handler may have changed before it threw, so the box is
    // not shown under it.
    fl_cursor(FL_CURSOR_DEFAULT);
    logging::log_fatal() << "dispatcher: " << error.what() << ", event was " << event_name(event) << "(" << event
                         << ")";
    report_internal_error("my_dispatcher", std::string(error.what()));
  }
}

}  // namespace valnor
