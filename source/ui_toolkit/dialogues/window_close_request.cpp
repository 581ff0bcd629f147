/*
 * Opens its own XCB connection and looks up five atoms without creating them. It then walks the
 * window tree from every screen's root, comparing each window's _NET_WM_PID with this process's id
 * and its _NET_WM_NAME with the title. The first viewable match gets a WM_PROTOCOLS client message
 * carrying WM_DELETE_WINDOW. Connection owns the xcb connection and frees each reply through
 * Owned. Every query waits for its reply, so the walk is synchronous.
 */
#include "ui_toolkit/dialogues/window_close_request.h"

#include "platform/process.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace valnor {

namespace {

// What xcb hands out is released with free.
struct Free {
  void operator()(void* data) const { std::free(data); }
};
template <class Reply>
using Owned = std::unique_ptr<Reply, Free>;

class Connection {
public:
  // xcb_connect returns a connection object even when it fails, so usable must be checked before
  // any request.
  explicit Connection(const std::string& display_name) : connection_(xcb_connect(display_name.c_str(), nullptr)) {}
  ~Connection() { xcb_disconnect(connection_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool usable() const { return xcb_connection_has_error(connection_) == 0; }

  // XCB_ATOM_NONE when no window has ever used the name.
  xcb_atom_t existing_atom(const char* name) const {
    // The 1 asks the server not to create the atom.
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  // The property's bytes when the window has it with this type; a window that has gone has
  // none. Errors are left in the event queue, which is never read.
  std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
    // The length counts 32-bit words, so at most 4096 bytes are read.
    constexpr std::uint32_t longest_in_words = 1024;
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, name, type, 0, longest_in_words), nullptr));
    // A property of another type comes back with its real type and no value, so the type check
    // turns it into the empty string.
    if (!reply || reply->type != type) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  }

  bool viewable(xcb_window_t window) const {
    const Owned<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  std::vector<xcb_window_t> roots() const {
    std::vector<xcb_window_t> found;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screen.rem;
         xcb_screen_next(&screen))
      found.push_back(screen.data->root);
    return found;
  }

  std::vector<xcb_window_t> children(xcb_window_t window) const {
    const Owned<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!reply) return {};
    const xcb_window_t* first = xcb_query_tree_children(reply.get());
    return {first, first + xcb_query_tree_children_length(reply.get())};
  }

  void send_protocol_message(xcb_window_t window, xcb_atom_t protocols, xcb_atom_t message) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes data32 the payload: the protocol atom first, then the time.
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = message;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Propagate 0 with no event mask delivers the event to the client that created the window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
  }

private:
  xcb_connection_t* connection_;
};

}  // namespace

bool ask_own_window_to_close(const std::string& display_name, const std::string& title) {
  const Connection display(display_name);
  if (!display.usable()) return false;
  const xcb_atom_t process = display.existing_atom("_NET_WM_PID");
  const xcb_atom_t name = display.existing_atom("_NET_WM_NAME");
  const xcb_atom_t utf8_string = display.existing_atom("UTF8_STRING");
  const xcb_atom_t protocols = display.existing_atom("WM_PROTOCOLS");
  const xcb_atom_t delete_window = display.existing_atom("WM_DELETE_WINDOW");
  // A missing atom means no window has ever used that name, so no window can match.
  if (process == XCB_ATOM_NONE || name == XCB_ATOM_NONE || utf8_string == XCB_ATOM_NONE ||
      protocols == XCB_ATOM_NONE || delete_window == XCB_ATOM_NONE)
    return false;

  const auto own_id = static_cast<std::uint32_t>(platform::current_process_id());
  // Format 32 values arrive in the client's byte order, so the id's own four bytes compare equal
  // to the property's bytes.
  const std::string own_process(reinterpret_cast<const char*>(&own_id), sizeof own_id);
  // With a window manager the program's windows are not the root's children but further down.
  std::vector<xcb_window_t> pending = display.roots();
  // pending is a stack: a checked window's children are pushed after it, so the search goes
  // depth-first.
  while (!pending.empty()) {
    const xcb_window_t window = pending.back();
    pending.pop_back();
    if (display.property(window, process, XCB_ATOM_CARDINAL) == own_process &&
        display.property(window, name, utf8_string) == title && display.viewable(window)) {
      display.send_protocol_message(window, protocols, delete_window);
      return true;
    }
    const std::vector<xcb_window_t> below = display.children(window);
    pending.insert(pending.end(), below.begin(), below.end());
  }
  return false;
}

}  // namespace valnor
