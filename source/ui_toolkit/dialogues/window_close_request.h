#pragma once
// Asking a top-level window of this process to close, as a window manager's close button
// asks, from any thread: for a desktop dialogue whose own event loop keeps the program's from
// running.

#include <string>

namespace valnor {

// Through a connection of its own to the named X display, finds the window that this process
// shows with this title (_NET_WM_PID, _NET_WM_NAME) and sends it WM_DELETE_WINDOW. False when
// no such window is on screen, or the display cannot be reached.
bool ask_own_window_to_close(const std::string& display_name, const std::string& title);

}  // namespace valnor
