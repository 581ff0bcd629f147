/*
 * Drives the test's own X server through Xlib: it finds windows by listing the root's mapped
 * children and reading their titles, reads a window's pixels back into a PNG, and acts on windows
 * with synthetic events. The anonymous helpers do the listing, titling and event filling, and
 * every public method uses them with the single connection the constructor opens. The constructor
 * installs an error handler that ignores X errors, so a window that vanishes between listing and
 * query gives an empty answer instead of ending the process. Key, click and close events go
 * straight to the window with XSendEvent and are flushed at once.
 */
#include "gui_support/private_display.h"

#include "gui_support/png_file.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace valnor::testing {

namespace {

// Deleter for unique_ptr, so Xlib-allocated buffers are released with XFree on every return path.
struct X_free {
  void operator()(void* data) const { XFree(data); }
};

// The header spells the modifiers as plain bits so it needs no Xlib include; this check ties them
// to X's masks at compile time.
static_assert(Private_display::shift_held == ShiftMask && Private_display::alt_held == Mod1Mask);

// _NET_WM_NAME in UTF-8 when the window has it, else WM_NAME.
std::string title_of(Display* display, Window window) {
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so at most 4096 bytes of the title are read; a longer
  // one comes back cut.
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8_string, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    // Taken before the type check, so the buffer is also freed when the property has another type.
    const std::unique_ptr<unsigned char, X_free> owned(data);
    // With format 8, count is the number of bytes, so the string needs no terminating null.
    if (type == utf8_string && format == 8) return std::string(reinterpret_cast<char*>(data), count);
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    const std::unique_ptr<char, X_free> owned(name);
    // The std::string return value is built before owned frees the buffer.
    return name;
  }
  return {};
}

// The mapped windows right below the root: without a window manager, the top-level windows
// themselves and FLTK's menus.
std::vector<std::pair<Window, XWindowAttributes>> viewable_windows(Display* display) {
  std::vector<std::pair<Window, XWindowAttributes>> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Only the root's direct children are listed; a window nested deeper is never found.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
  // With no children the pointer may be null, and unique_ptr then calls no deleter.
  const std::unique_ptr<Window, X_free> owned(children);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // A window that vanished makes this call fail, and it is skipped.
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
      found.emplace_back(children[i], attributes);
  }
  return found;
}

// The top-level windows that carry a title.
std::vector<std::pair<Window, std::string>> titled_windows(Display* display) {
  std::vector<std::pair<Window, std::string>> found;
  for (const auto& [window, attributes] : viewable_windows(display)) {
    std::string title = title_of(display, window);
    // Untitled windows are dropped here, so window_titles, windows and wait_for_window never see
    // them.
    if (!title.empty()) found.emplace_back(window, std::move(title));
  }
  return found;
}

// The event as the server sends it when the user acts in the window: to the window itself,
// the pointer over it.
template <class Event>
void address(Display* display, Window window, Event& event) {
  event.display = display;
  event.window = window;
  event.root = DefaultRootWindow(display);
  event.subwindow = None;
  event.time = CurrentTime;
  event.same_screen = True;
}

void send(Display* display, Window window, XEvent& event, long mask) {
  // Only clients that selected the mask get the event; with propagate True it travels up to an
  // ancestor that did.
  XSendEvent(display, window, True, mask, &event);
  XFlush(display);
}

// The key symbol of a letter, a digit or a blank, and whether it needs Shift.
std::pair<std::string, bool> key_of(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // XStringToKeysym knows the blank only by its name "space".
  if (c == ' ') return {"space", false};
  // Letters and digits are their own keysym names; 'A' gives {"A", true}, the same key as 'a' with
  // Shift.
  if (std::isalnum(byte)) return {std::string(1, c), std::isupper(byte) != 0};
  throw std::runtime_error(std::string("tegnet kan ikke tastes: ") + c);
}

// A window can go between the listing of the windows and a question about it; Xlib's own
// handler would then end the test program, leaving the program under test behind. The
// question's answer is empty, and the window is passed over.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// Compares each later pixel with the first one; fewer than two whole pixels give false.
bool has_two_colours(const std::vector<unsigned char>& rgb) {
  for (std::size_t i = 3; i + 2 < rgb.size(); i += 3)
    if (!std::equal(rgb.begin() + static_cast<long>(i), rgb.begin() + static_cast<long>(i) + 3, rgb.begin()))
      return true;
  return false;
}

}  // namespace

Private_display::Private_display() {
  // server_ is constructed before this body runs, so name() already holds the display.
  display_ = XOpenDisplay(name().c_str());
  // If this throws, the already constructed server_ is still destroyed, ending the server.
  if (!display_) throw std::runtime_error("kunne ikke forbinde til " + name());
  // The handler is process-wide, not tied to this connection.
  XSetErrorHandler(ignore_errors);
}

Private_display::~Private_display() { XCloseDisplay(display_); }

std::vector<std::string> Private_display::window_titles() {
  std::vector<std::string> titles;
  for (const auto& [window, title] : titled_windows(display_)) titles.push_back(title);
  return titles;
}

std::vector<unsigned long> Private_display::windows(const std::string& title) {
  std::vector<unsigned long> found;
  for (const auto& [window, shown_title] : titled_windows(display_))
    if (shown_title == title) found.push_back(window);
  return found;
}

int Private_display::open_menus() {
  int count = 0;
  for (const auto& [window, attributes] : viewable_windows(display_))
    if (attributes.override_redirect) ++count;
  return count;
}

std::optional<unsigned long> Private_display::wait_for_window(const std::string& title, double bound_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound_seconds);
  // A do-while, so a bound of zero still makes one pass over the windows.
  do {
    for (const auto& [window, shown_title] : titled_windows(display_))
      if (shown_title == title) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

bool Private_display::has_property(unsigned long window, const std::string& name) {
  int count = 0;
  const std::unique_ptr<Atom, X_free> properties(XListProperties(display_, window, &count));
  // With False the atom is created if it is missing; a new atom is on no window, so the answer is
  // false.
  const Atom wanted = XInternAtom(display_, name.c_str(), False);
  for (int i = 0; i < count; ++i)
    if (properties.get()[i] == wanted) return true;
  return false;
}

std::filesystem::path Private_display::save_screenshot(unsigned long window, const std::string& name) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) throw std::runtime_error("vinduet findes ikke");
  std::vector<unsigned char> rgb;
  // A window is mapped before it is drawn: until then it shows one colour only.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Recaptures every 10 ms for up to 10 seconds; after that, the last single-colour image is saved
  // anyway.
  do {
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("vinduet kunne ikke aflæses");
    rgb.clear();
    rgb.reserve(static_cast<std::size_t>(attributes.width) * attributes.height * 3);
    for (int y = 0; y < attributes.height; ++y)
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        // Assumes red in bits 16–23 and green in bits 8–15, as on a 24-bit TrueColor screen: pixel
        // 0x336699 gives red 0x33, green 0x66 and blue 0x99.
        rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> 16));
        rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> 8));
        rgb.push_back(static_cast<unsigned char>(pixel & image->blue_mask));
      }
    XDestroyImage(image);
    if (has_two_colours(rgb)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  const std::filesystem::path folder = VALNOR_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / (name + ".png");
  write_png(path, attributes.width, attributes.height, rgb);
  std::cout << "skærmbillede: " << path.string() << std::endl;
  return path;
}

void Private_display::close_window(unsigned long window) {
  XEvent event{};
  // The ICCCM close request: WM_DELETE_WINDOW in l[0] and a timestamp in l[1]. The window closes
  // only if its program handles the message.
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty mask sends the event to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

void Private_display::press_key(unsigned long window, const std::string& key, unsigned int modifiers) {
  const KeySym symbol = XStringToKeysym(key.c_str());
  // XKeysymToKeycode gives 0 when no key of the keyboard map produces the symbol.
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
  if (code == 0) throw std::runtime_error("ukendt tast: " + key);
  XEvent event{};
  address(display_, window, event.xkey);
  event.xkey.keycode = code;
  event.xkey.state = modifiers;
  event.xkey.type = KeyPress;
  send(display_, window, event, KeyPressMask);
  // The release reuses the press event, with the same key and modifiers; only its type changes.
  event.xkey.type = KeyRelease;
  send(display_, window, event, KeyReleaseMask);
}

void Private_display::type_text(unsigned long window, const std::string& text) {
  for (const char c : text) {
    const auto [key, shift] = key_of(c);
    // Each character is pressed and released before the next; an untypable character throws after
    // the earlier ones were already typed.
    press_key(window, key, shift ? shift_held : 0);
  }
}

void Private_display::click(unsigned long window, int x, int y) {
  XEvent event{};
  address(display_, window, event.xbutton);
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.button = Button1;
  event.xbutton.type = ButtonPress;
  send(display_, window, event, ButtonPressMask);
  event.xbutton.type = ButtonRelease;
  // The release reports the button as held, as the server does, while the press carried an empty
  // state.
  event.xbutton.state = Button1Mask;
  send(display_, window, event, ButtonReleaseMask);
}

}  // namespace valnor::testing
