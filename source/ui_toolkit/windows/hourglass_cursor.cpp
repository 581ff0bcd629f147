/*
 * Sets FLTK's mouse cursor: the wait cursor while a Hourglass_cursor lives, and the default one
 * when it goes or on request.
 */
#include "ui_toolkit/windows/hourglass_cursor.h"

#include "core/checks.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

namespace valnor {

void show_default_cursor() noexcept {
  call_ignoring_exceptions([] { fl_cursor(FL_CURSOR_DEFAULT); });
}

Hourglass_cursor::Hourglass_cursor() noexcept {
  call_ignoring_exceptions([] { fl_cursor(FL_CURSOR_WAIT); });
}

Hourglass_cursor::~Hourglass_cursor() { show_default_cursor(); }

}  // namespace valnor
