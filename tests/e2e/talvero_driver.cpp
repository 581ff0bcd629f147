#include "e2e/talvero_driver.h"

#include "e2e/x_file_drop.h"
#include "support/run_program.h"
#include "ui_toolkit/style/screen_resolution.h"
#include "ui_toolkit/style/system_font.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
// After gtest: Xlib defines macros (None, Bool) that gtest's own names would meet.
#include "gui_support/x_selection.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

namespace valnor::testing {

namespace {

std::string window_id(unsigned long window) { return std::to_string(window); }

XErrorHandler earlier_error_handler = nullptr;

// A window the test means can go away between finding it and giving it the keyboard (a box
// that times out, a dialogue the program closes): that error is no fault of the test's.
int ignore_windows_gone(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadMatch) return 0;
  return earlier_error_handler ? earlier_error_handler(display, error) : 0;
}

std::string marker_of(const std::string& title) { return "message box \"" + title + "\": "; }

// The program whose end ends every wait.
Talvero_driver* driven = nullptr;

// A program that has ended takes its windows with it a moment later, once the X server has seen
// it go: a wait for that gets the moment before it gives up.
constexpr std::chrono::seconds windows_go_after_end{2};

// A failed ASSERT returns only from the function it is in: a journey whose helper failed would
// go on with steps that cannot succeed, each waiting out its bound. Thrown as GoogleTest's own
// exception, the failure, already reported, ends the test. An exception that ended the test
// GoogleTest reports itself, at no place in the source, while it handles it: that one has
// ended the test already, and thrown again it would end the whole run.
class Fatal_failure_ends_test : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (result.fatally_failed() && result.file_name()) throw ::testing::AssertionException(result);
  }
};

// The last lines of the text, at most the count.
std::string last_lines(const std::string& text, int count) {
  std::size_t start = text.size();
  if (start > 0 && text[start - 1] == '\n') --start;
  for (int found = 0; start > 0; --start)
    if (text[start - 1] == '\n' && ++found == count) break;
  return text.substr(start);
}

// The program's style as its start-up makes it, on the display. FLTK keeps the display it has
// opened for the rest of the process, and the test's X server goes with the test: so a child
// process of its own measures, and hands the record back through a pipe.
Ui_style program_style_on(const std::string& display_name) {
  static_assert(std::is_trivially_copyable_v<Ui_style>);
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe fejlede");
  // FLTK ends a process that cannot open its display with exit, which would write again what
  // the test had written but not yet flushed.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // Whatever happens, the child goes here: it must never return into the test.
    try {
      ::close(channel[0]);
      ::setenv("DISPLAY", display_name.c_str(), 1);
      use_system_font_for_helvetica();
      const Ui_style style = make_program_ui_style(screen_dpi_factor(), 1.0);
      ::_exit(::write(channel[1], &style, sizeof style) == static_cast<ssize_t>(sizeof style) ? 0 : 1);
    } catch (...) {
      ::_exit(1);
    }
  }
  ::close(channel[1]);
  Ui_style style;
  std::size_t got = 0;
  while (child > 0 && got < sizeof style) {
    const ssize_t count = ::read(channel[0], reinterpret_cast<char*>(&style) + got, sizeof style - got);
    if (count <= 0) break;
    got += static_cast<std::size_t>(count);
  }
  ::close(channel[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  if (got != sizeof style) throw std::runtime_error("programmets mål kunne ikke beregnes på " + display_name);
  return style;
}

// The server's keyboard is American. A letter it lacks xdotool types by binding a spare key
// to it for the moment, and a program that reads the key before it hears of the binding
// misses the letter; the binding also gives a capital its small letter. So the Danish
// letters get keys of their own, the capitals on the shift level, before the program starts.
void add_danish_letters(Display* display) {
  int first = 0, last = 0;
  XDisplayKeycodes(display, &first, &last);
  int per_key = 0;
  KeySym* const map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_key);
  if (!map) return;
  const auto spare = [&](int keycode) {
    for (int level = 0; level < per_key; ++level)
      if (map[(keycode - first) * per_key + level] != NoSymbol) return false;
    return true;
  };
  KeySym letters[][2] = {{XK_ae, XK_AE}, {XK_oslash, XK_Oslash}, {XK_aring, XK_Aring}, {XK_eacute, XK_Eacute}};
  int keycode = last;
  for (KeySym* letter : letters) {
    if (XKeysymToKeycode(display, letter[0]) != 0) continue;
    while (keycode >= first && !spare(keycode)) --keycode;
    if (keycode < first) break;
    XChangeKeyboardMapping(display, keycode--, 2, letter, 1);
  }
  XFree(map);
  XSync(display, False);
}

}  // namespace

bool wait_until(const std::function<bool()>& condition, double bound_seconds, const std::string& description) {
  using Clock = std::chrono::steady_clock;
  auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bound_seconds));
  bool ended = false;
  while (!condition()) {
    if (!ended && driven && !driven->running()) {
      ended = true;
      end = std::min(end, Clock::now() + windows_go_after_end);
    }
    if (Clock::now() > end) {
      const std::string failure = (ended ? "talvero sluttede, mens testen ventede på: " : "ventede forgæves på: ") +
                                  description;
      throw std::runtime_error(driven ? failure + "\n" + driven->status_report() : failure);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The desktop's file chooser (GTK's) opens in the folder the program runs in with its location
// field shown and holding the keyboard, as a user who types paths sets it up; in its first
// mode, "recently used", that field is hidden and a typed path is lost.
User_home::User_home() {
  std::filesystem::create_directories(folder_ / "tmp");
  std::filesystem::create_directories(folder_ / ".config/gtk-2.0");
  write_file(folder_ / ".config/gtk-2.0/gtkfilechooser.ini",
             "[Filechooser Settings]\nLocationMode=filename-entry\nStartupMode=cwd\n");
}

std::filesystem::path User_home::book_folder(const std::string& book_name) const {
  // index.csv: a heading, then "<folder number>";"<book name>" a book.
  std::istringstream index(read_file(data_folder() / "index.csv"));
  std::string line;
  const std::string name_field = ";\"" + book_name + "\"";
  while (std::getline(index, line)) {
    if (!line.ends_with(name_field)) continue;
    std::string folder = line.substr(0, line.size() - name_field.size());
    folder.erase(std::remove(folder.begin(), folder.end(), '"'), folder.end());
    return data_folder() / folder;
  }
  return {};
}

struct Talvero_driver::X_connection {
  explicit X_connection(const std::string& name) : display(XOpenDisplay(name.c_str())) {
    if (!display) throw std::runtime_error("kunne ikke forbinde til " + name);
    if (!earlier_error_handler) earlier_error_handler = XSetErrorHandler(ignore_windows_gone);
    add_danish_letters(display);
  }
  ~X_connection() { XCloseDisplay(display); }
  Display* display;
};

Talvero_driver::Talvero_driver(Private_display& display, const User_home& home)
    : display_(display), home_(home), x_(std::make_unique<X_connection>(display.name())) {
  if (driven) throw std::logic_error("en test styrer ét program ad gangen");
  std::error_code ignored;
  log_start_ = static_cast<std::size_t>(std::filesystem::file_size(home.log_file(), ignored));
  if (ignored) log_start_ = 0;
  // The data folder and the file chooser's settings come from HOME alone, and the remote backup is not
  // configured.
  program_ = std::make_unique<Started_program>(
      TALVERO_PROGRAM, std::vector<std::string>{"--log", home.log_file().string(), "--debug"},
      std::vector<Environment_change>{{"HOME", home.path().string()},
                                      {"APPDATA", std::nullopt},
                                      {"XDG_DATA_HOME", std::nullopt},
                                      {"XDG_CONFIG_HOME", std::nullopt},
                                      {"TMPDIR", (home.path() / "tmp").string()},
                                      {"DISPLAY", display.name()},
                                      {"TALVERO_BACKUP_CONFIG_HOST", std::nullopt},
                                      {"TALVERO_BACKUP_CONFIG_PORT", std::nullopt}});
  driven = this;
  static const bool failures_end_tests = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Fatal_failure_ends_test);
    return true;
  }();
  static_cast<void>(failures_end_tests);
}

Talvero_driver::~Talvero_driver() {
  if (driven == this) driven = nullptr;
}

void Talvero_driver::fail(const std::string& what) { throw std::runtime_error(what + "\n" + status_report()); }

std::string Talvero_driver::status_report() {
  std::string report;
  if (running()) {
    report = "vinduer:";
    for (const std::string& title : display_.window_titles()) report += " \"" + title + "\"";
  } else {
    report = "talvero er " + program_->how_it_ended();
  }
  // A program can end, or a step fail, before the program has written its log.
  report += std::filesystem::exists(home_.log_file()) ? "\nloggens sidste linjer:\n" + last_lines(log(), 20)
                                                       : "\nendnu ingen log";
  const std::string errors = program_->errors();
  if (!errors.empty()) report += "\nstandardfejls sidste linjer:\n" + last_lines(errors, 20);
  return report;
}

const Ui_style& Talvero_driver::style() {
  if (!style_) style_ = program_style_on(display_.name());
  return *style_;
}

unsigned long Talvero_driver::window(const std::string& title, double bound_seconds) {
  unsigned long found = 0;
  wait_until(
      [&] {
        const std::vector<unsigned long> shown = display_.windows(title);
        if (!shown.empty()) found = shown.front();
        return found != 0;
      },
      bound_seconds, "vinduet \"" + title + "\"");
  return found;
}

unsigned long Talvero_driver::window_starting(const std::string& title_start, double bound_seconds) {
  std::string found;
  wait_until(
      [&] {
        for (const std::string& title : display_.window_titles())
          if (title.starts_with(title_start)) found = title;
        return !found.empty();
      },
      bound_seconds, "et vindue \"" + title_start + "...\"");
  return window(found);
}

bool Talvero_driver::has_window(const std::string& title) {
  const std::vector<std::string> titles = display_.window_titles();
  return std::find(titles.begin(), titles.end(), title) != titles.end();
}

bool Talvero_driver::wait_until_gone(const std::string& title, double bound_seconds) {
  return wait_until([&] { return !has_window(title); }, bound_seconds, "vinduet \"" + title + "\" lukkes");
}

// xdotool reads the text it types in the encoding of its locale, and the journeys' texts are
// UTF-8 whatever locale the test runs in.
void Talvero_driver::xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"env", "DISPLAY=" + display_.name(), "LC_ALL=C.UTF-8", "xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const Temporary_folder folder;
  const int status = run_program(command, folder / "output");
  if (status != 0) fail("xdotool fejlede: " + read_file(folder / "output"));
}

// There is no window manager: the test gives the keyboard to the window it means, and waits
// until the server has done so, so no key reaches the window before.
void Talvero_driver::focus(unsigned long window) {
  ASSERT_NE(window, 0u);
  XSetInputFocus(x_->display, window, RevertToPointerRoot, CurrentTime);
  XSync(x_->display, False);
  wait_until(
      [&] {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(x_->display, &focused, &revert);
        return focused == window;
      },
      default_bound, "tastaturet til vinduet");
}

void Talvero_driver::keys(unsigned long window, const std::vector<std::string>& keys) {
  focus(window);
  std::vector<std::string> arguments{"key", "--clearmodifiers", "--delay", "20"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  xdotool(arguments);
}

void Talvero_driver::menu(unsigned long window, const std::vector<std::string>& keys) {
  focus(window);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int open = display_.open_menus();
    xdotool({"key", "--clearmodifiers", keys[i]});
    if (i + 1 < keys.size())
      wait_until([&] { return display_.open_menus() > open; }, default_bound, "menuen efter " + keys[i]);
  }
}

void Talvero_driver::type(unsigned long window, const std::string& text) {
  focus(window);
  xdotool({"type", "--clearmodifiers", "--delay", "15", "--", text});
}

void Talvero_driver::click(unsigned long window, int x, int y) {
  focus(window);
  xdotool({"mousemove", "--window", window_id(window), std::to_string(x), std::to_string(y), "click", "1"});
}

void Talvero_driver::drop_files(unsigned long window, int x, int y, const std::vector<std::filesystem::path>& files) {
  ASSERT_NE(window, 0u);
  // The files come from another program's window: the pointer has left this one.
  xdotool({"mousemove", "1279", "1023"});
  drags_.push_back(std::make_unique<File_drag>(x_->display, window));
  File_drag& drag = *drags_.back();
  drag.offer(x, y, files);
  wait_until([&] { return drag.dropped(); }, default_bound, "vinduet tager imod filerne");
}

// The clipboard is owned by a window of the test's own, unmapped, while the program asks for
// it: first for the types offered, then for the text in one of them.
void Talvero_driver::paste(unsigned long window, const std::string& text) {
  Display* display = x_->display;
  const auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
  const Selection_window owner_window(display);
  const Window owner = owner_window.id();
  const std::array<Atom, 4> text_targets{atom("UTF8_STRING"), atom("text/plain;charset=utf-8"),
                                         atom("text/plain"), XA_STRING};
  XSetSelectionOwner(display, atom("CLIPBOARD"), owner, CurrentTime);
  XSync(display, False);
  keys(window, {"ctrl+v"});
  bool taken = false;
  wait_until(
      [&] {
        while (!taken && XPending(display)) {
          XEvent event{};
          XNextEvent(display, &event);
          if (event.type != SelectionRequest || event.xselectionrequest.owner != owner) continue;
          const XSelectionRequestEvent& request = event.xselectionrequest;
          if (request.target == atom("TARGETS")) {
            std::array<Atom, 5> offered{atom("TARGETS")};
            std::copy(text_targets.begin(), text_targets.end(), offered.begin() + 1);
            answer_selection_request(display, request, XA_ATOM, 32, offered.data(), static_cast<int>(offered.size()));
          } else if (std::find(text_targets.begin(), text_targets.end(), request.target) != text_targets.end()) {
            answer_selection_request(display, request, request.target, 8, text.data(), static_cast<int>(text.size()));
            taken = true;
          } else {
            answer_selection_request(display, request, None, 8, nullptr, 0);
          }
        }
        if (!taken) {
          pollfd connection{ConnectionNumber(display), POLLIN, 0};
          ::poll(&connection, 1, 10);
        }
        return taken;
      },
      default_bound, "programmet henter udklipsholderen");
}

// The test holds the selection before the keys: it changes hands when the program copies.
std::string Talvero_driver::copied(unsigned long window, const std::vector<std::string>& keys) {
  Display* display = x_->display;
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Selection_window requestor(display);
  XSetSelectionOwner(display, clipboard, requestor.id(), CurrentTime);
  XSync(display, False);
  this->keys(window, keys);
  wait_until([&] { return XGetSelectionOwner(display, clipboard) != requestor.id(); }, default_bound,
             "programmet kopierer til udklipsholderen");
  const std::optional<std::string> text = selection_text(clipboard, requestor.id());
  if (!text) fail("programmet gav ikke teksten på udklipsholderen");
  return *text;
}

// ctrl+a in a field still empty selects nothing and leaves the test's window the selection's
// owner: it is sent again until the field takes it, after a pause long enough for a busy
// program to have handled the last one, so a slow program is not flooded with keys. A field
// whose text changes after it selected it gives the selection up, and nothing comes of asking
// for it: the test takes it back and selects again.
std::string Talvero_driver::selected_all(unsigned long window) {
  using Clock = std::chrono::steady_clock;
  constexpr auto pause = std::chrono::seconds(1);
  Display* display = x_->display;
  const Atom primary = XA_PRIMARY;
  const Selection_window requestor(display);
  Clock::time_point sent;
  const auto select_all = [&] {
    keys(window, {"ctrl+a"});
    sent = Clock::now();
  };
  const auto select = [&] {
    XSetSelectionOwner(display, primary, requestor.id(), CurrentTime);
    XSync(display, False);
    select_all();
  };
  select();
  std::optional<std::string> text;
  wait_until(
      [&] {
        if (XGetSelectionOwner(display, primary) == requestor.id()) {
          if (Clock::now() - sent >= pause) select_all();
          return false;
        }
        text = selection_text(primary, requestor.id());
        if (!text) select();
        return text.has_value();
      },
      default_bound, "feltet får tekst, der kan markeres");
  return *text;
}

std::optional<std::string> Talvero_driver::selection_text(unsigned long selection, unsigned long requestor) {
  Display* display = x_->display;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XConvertSelection(display, selection, utf8, utf8, requestor, CurrentTime);
  XFlush(display);
  XEvent answer{};
  wait_until([&] { return XCheckTypedWindowEvent(display, requestor, SelectionNotify, &answer) != False; },
             default_bound, "programmet giver den markerede tekst");
  if (answer.xselection.property == None) return std::nullopt;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, requestor, answer.xselection.property, 0, 1L << 24, True, AnyPropertyType, &type,
                     &format, &count, &after, &data);
  const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
  // A text too long for one property comes in parts (INCR), which no table of a journey needs.
  if (!data || type != utf8 || format != 8 || after != 0) fail("den markerede tekst kom ikke som UTF-8 i ét stykke");
  return std::string(reinterpret_cast<const char*>(data), count);
}

// A question box is titled "Talvero", as the main window is while it shows no view. Every
// dialogue is modal, and a modal window is transient for the main window: of the windows with
// the title, the dialogue is the one that says so.
unsigned long Talvero_driver::dialogue(const std::string& title) {
  unsigned long found = 0;
  wait_until(
      [&] {
        for (const unsigned long shown : display_.windows(title))
          if (display_.has_property(shown, "WM_TRANSIENT_FOR")) found = shown;
        return found != 0;
      },
      default_bound, "dialogen \"" + title + "\"");
  return found;
}

void Talvero_driver::answer(const std::string& title, const std::vector<std::string>& keys) {
  const unsigned long shown = dialogue(title);
  this->keys(shown, keys);
  wait_until(
      [&] {
        const std::vector<unsigned long> still = display_.windows(title);
        return std::find(still.begin(), still.end(), shown) == still.end();
      },
      default_bound, "dialogen \"" + title + "\" lukkes");
}

std::string Talvero_driver::log() const {
  const std::string whole = read_file(home_.log_file());
  return log_start_ < whole.size() ? whole.substr(log_start_) : std::string();
}

std::string Talvero_driver::last_message(const std::string& title) const {
  const std::string text = log();
  const std::size_t at = text.rfind(marker_of(title));
  if (at == std::string::npos) return {};
  const std::size_t start = at + marker_of(title).size();
  // Each log line ends with "[$]", so a message's own line feeds are told from its end.
  const std::size_t end = text.find("[$]", start);
  return text.substr(start, (end == std::string::npos ? text.size() : end) - start);
}

std::size_t Talvero_driver::message_count(const std::string& title) const {
  const std::string text = log();
  std::size_t count = 0;
  for (std::size_t at = text.find(marker_of(title)); at != std::string::npos; at = text.find(marker_of(title), at + 1))
    ++count;
  return count;
}

std::optional<int> Talvero_driver::close_and_wait(unsigned long window, double bound_seconds) {
  display_.close_window(window);
  return program_->wait(bound_seconds);
}

std::filesystem::path Talvero_driver::screenshot(unsigned long window, const std::string& name) {
  try {
    return display_.save_screenshot(window, name);
  } catch (const std::runtime_error& error) {
    fail("skærmbilledet \"" + name + "\": " + error.what());
  }
}

}  // namespace valnor::testing
