#include "e2e/x_file_drop.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// After gtest: Xlib defines macros (None, Bool) that gtest's own names would meet.
#include "e2e/x_selection.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <string>

namespace valnor::testing {

namespace {

struct X_free {
  void operator()(void* data) const { XFree(data); }
};

// "file://" and the path with every byte but the unreserved ones and "/" percent-encoded.
std::string uri_of(const std::filesystem::path& path) {
  std::string uri = "file://";
  for (const unsigned char c : std::filesystem::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

}  // namespace

// The source side of one drag: an unmapped window of its own, which owns the dragged data.
class Drag_source {
public:
  Drag_source(Display* display, Window target)
      : display_(display),
        target_(target),
        source_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)) {}
  ~Drag_source() {
    XDestroyWindow(display_, source_);
    XSync(display_, False);
  }
  Drag_source(const Drag_source&) = delete;
  Drag_source& operator=(const Drag_source&) = delete;

  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

  // The version of XDND the target speaks, 0 when it takes no drops.
  long target_version() const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, target_, atom("XdndAware"), 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success ||
        !data)
      return 0;
    const std::unique_ptr<unsigned char, X_free> owned(data);
    return count == 1 ? static_cast<long>(*reinterpret_cast<unsigned long*>(data)) : 0;
  }

  void send(const char* message, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target_;
    event.xclient.message_type = atom(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source_);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, target_, False, NoEventMask, &event);
    XFlush(display_);
  }

  // Handles the events of the source window until the client message comes, or without a
  // message until the dragged data was asked for; false when that does not happen in time.
  // Requests for the dragged data are answered meanwhile.
  bool wait_for(const char* message, const std::string& data, std::chrono::steady_clock::time_point end,
                XEvent& received) {
    const Atom wanted = message ? atom(message) : None;
    while (std::chrono::steady_clock::now() < end) {
      if (!XPending(display_)) {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&connection, 1, 20);
        continue;
      }
      XEvent event{};
      XNextEvent(display_, &event);
      if (event.type == SelectionRequest) {
        answer_request(event.xselectionrequest, data);
        if (!message) return true;
      } else if (event.type == ClientMessage && event.xclient.window == source_ &&
                 event.xclient.message_type == wanted) {
        received = event;
        return true;
      }
    }
    return false;
  }

  Window source() const { return source_; }
  Window target() const { return target_; }
  Display* display() const { return display_; }

private:
  void answer_request(const XSelectionRequestEvent& request, const std::string& data) {
    const bool uri_list = request.target == atom("text/uri-list");
    answer_selection_request(display_, request, request.target, 8, uri_list ? data.data() : nullptr,
                             static_cast<int>(data.size()));
  }

  Display* display_;
  Window target_;
  Window source_;
};

File_drag::File_drag(_XDisplay* display, unsigned long window) : source_(std::make_unique<Drag_source>(display, window)) {}

File_drag::~File_drag() = default;

void File_drag::drop(int x, int y, const std::vector<std::filesystem::path>& files, double bound_seconds) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bound_seconds));
  std::string uri_list;
  for (const std::filesystem::path& file : files) uri_list += uri_of(file) + "\r\n";

  Drag_source& drag = *source_;
  const long version = std::min(drag.target_version(), 5L);
  ASSERT_GE(version, 3) << "vinduet tager ikke imod filer";
  int root_x = 0, root_y = 0;
  Window child = 0;
  XTranslateCoordinates(drag.display(), drag.target(), DefaultRootWindow(drag.display()), x, y, &root_x, &root_y,
                        &child);

  XSetSelectionOwner(drag.display(), drag.atom("XdndSelection"), drag.source(), CurrentTime);
  drag.send("XdndEnter", version << 24, static_cast<long>(drag.atom("text/uri-list")), None, None);
  drag.send("XdndPosition", 0, (static_cast<long>(root_x) << 16) | root_y, CurrentTime,
            static_cast<long>(drag.atom("XdndActionCopy")));
  XEvent status{};
  ASSERT_TRUE(drag.wait_for("XdndStatus", uri_list, end, status)) << "intet svar på XdndPosition";
  ASSERT_TRUE(status.xclient.data.l[1] & 1) << "vinduet afviste filerne";
  drag.send("XdndDrop", 0, CurrentTime, 0, 0);
  // The window takes the files and may then show a box before it reports the drop finished.
  XEvent none{};
  ASSERT_TRUE(drag.wait_for(nullptr, uri_list, end, none)) << "vinduet bad ikke om filerne";
}

}  // namespace valnor::testing
