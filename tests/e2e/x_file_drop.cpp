#include "e2e/x_file_drop.h"

#include "gui_support/x_selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>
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
  Drag_source(Display* display, Window target) : display_(display), target_(target), source_(display) {}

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
    event.xclient.data.l[0] = static_cast<long>(source_.id());
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, target_, False, NoEventMask, &event);
    XFlush(display_);
  }

  // The steps of a drop as the source sees them.
  enum class Stage { offered, dropped, taken };

  void offer(const std::string& uri_list) {
    uri_list_ = uri_list;
    stage_ = Stage::offered;
  }

  // Handles the events of the source window that have come: the target's status after the
  // offer, its requests for the dragged data (answered at any stage). The stage after them.
  Stage handle_events() {
    while (XPending(display_)) {
      XEvent event{};
      XNextEvent(display_, &event);
      if (event.type == SelectionRequest && event.xselectionrequest.owner == source_.id()) {
        answer_request(event.xselectionrequest);
        if (stage_ == Stage::dropped) stage_ = Stage::taken;
      } else if (stage_ == Stage::offered && event.type == ClientMessage && event.xclient.window == source_.id() &&
                 event.xclient.message_type == atom("XdndStatus")) {
        if (!(event.xclient.data.l[1] & 1)) throw std::runtime_error("vinduet afviste filerne");
        send("XdndDrop", 0, CurrentTime, 0, 0);
        stage_ = Stage::dropped;
      }
    }
    return stage_;
  }

  Window source() const { return source_.id(); }
  Window target() const { return target_; }
  Display* display() const { return display_; }

private:
  void answer_request(const XSelectionRequestEvent& request) {
    const bool uri_list = request.target == atom("text/uri-list");
    answer_selection_request(display_, request, request.target, 8, uri_list ? uri_list_.data() : nullptr,
                             static_cast<int>(uri_list_.size()));
  }

  Display* display_;
  Window target_;
  Selection_window source_;
  std::string uri_list_;
  Stage stage_ = Stage::offered;
};

File_drag::File_drag(_XDisplay* display, unsigned long window) : source_(std::make_unique<Drag_source>(display, window)) {}

File_drag::~File_drag() = default;

void File_drag::offer(int x, int y, const std::vector<std::filesystem::path>& files) {
  std::string uri_list;
  for (const std::filesystem::path& file : files) uri_list += uri_of(file) + "\r\n";

  Drag_source& drag = *source_;
  const long version = std::min(drag.target_version(), 5L);
  if (version < 3) throw std::runtime_error("vinduet tager ikke imod filer");
  int root_x = 0, root_y = 0;
  Window child = 0;
  XTranslateCoordinates(drag.display(), drag.target(), DefaultRootWindow(drag.display()), x, y, &root_x, &root_y,
                        &child);

  drag.offer(uri_list);
  XSetSelectionOwner(drag.display(), drag.atom("XdndSelection"), drag.source(), CurrentTime);
  drag.send("XdndEnter", version << 24, static_cast<long>(drag.atom("text/uri-list")), None, None);
  drag.send("XdndPosition", 0, (static_cast<long>(root_x) << 16) | root_y, CurrentTime,
            static_cast<long>(drag.atom("XdndActionCopy")));
}

// The window takes the files and may then show a box before it reports the drop finished.
bool File_drag::dropped() { return source_->handle_events() == Drag_source::Stage::taken; }

}  // namespace valnor::testing
