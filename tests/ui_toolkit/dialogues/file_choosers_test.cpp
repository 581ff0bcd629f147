#include "ui_toolkit/dialogues/file_choosers.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <array>
#include <memory>
#include <string>
#include <vector>

// Xlib's macros last.
#include "gui_support/x_selection.h"
#include <X11/Xatom.h>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Temporary_folder;

// Answers every chooser with a prepared answer and keeps what it was asked.
class Prepared_chooser {
public:
  explicit Prepared_chooser(File_chooser_answer answer)
      : previous_(replace_file_chooser([this, answer](const File_chooser_request& request) {
          requests.push_back(request);
          open_while_asked = open_file_chooser_count();
          return answer;
        })) {}
  ~Prepared_chooser() { replace_file_chooser(previous_); }
  Prepared_chooser(const Prepared_chooser&) = delete;
  Prepared_chooser& operator=(const Prepared_chooser&) = delete;

  std::vector<File_chooser_request> requests;
  int open_while_asked = 0;

private:
  File_chooser_function previous_;
};

File_chooser_answer chosen(std::vector<std::string> paths) {
  return {File_chooser_answer::Outcome::chosen, std::move(paths), {}};
}

using File_choosers_test = testing::Gui_test;

TEST_F(File_choosers_test, the_save_chooser_adds_the_default_extension) {
  Temporary_folder folder;
  struct Case {
    std::string picked;
    std::string result;
  };
  const Case cases[] = {
      {"rapport", "rapport.csv"},         // no extension: the default one
      {"rapport.txt", "rapport.txt"},     // the user's own extension stays
      {"mappe.d/rapport", "mappe.d/rapport.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    Prepared_chooser chooser(chosen({(folder / c.picked).string()}));
    const fs::path path = choose_file_to_save("Gem rapport", "csv-fil\t*.csv", "forslag.csv", ".csv", folder.path());
    EXPECT_EQ(path, folder / c.result);
    ASSERT_EQ(chooser.requests.size(), 1u);
    const File_chooser_request& request = chooser.requests[0];
    EXPECT_EQ(request.kind, File_chooser_kind::save_file);
    EXPECT_EQ(request.title, "Gem rapport");
    EXPECT_EQ(request.filter, "csv-fil\t*.csv");
    EXPECT_EQ(request.preset_file, "forslag.csv");
    EXPECT_EQ(request.start_folder, folder.path());
    EXPECT_EQ(chooser.open_while_asked, 1);
  }
  EXPECT_EQ(open_file_chooser_count(), 0);
}

// The extension is added before the test for an existing file, so "rapport" asks about
// "rapport.csv".
TEST_F(File_choosers_test, the_save_chooser_asks_before_it_replaces_a_file) {
  Temporary_folder folder;
  testing::write_file(folder / "rapport.csv", "gammel");
  const std::string question =
      "Filen \"" + (folder / "rapport.csv").string() + "\" findes allerede\nSkal den eksisterende fil slettes?";
  struct Case {
    const char* answer;  // a button's caption, or "Escape"
    bool replaced;
  };
  const Case cases[] = {{"Sle&t", true}, {"Nej, fortryd", false}, {"Escape", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Prepared_chooser chooser(chosen({(folder / "rapport").string()}));
    const testing::Modal_answers answer = std::string(c.answer) == "Escape"
                                             ? testing::answer_modal_with_key(FL_Escape)
                                             : testing::answer_modal_with(c.answer);
    const fs::path path = choose_file_to_save("Gem", "", "", ".csv", {});
    EXPECT_EQ(path, c.replaced ? folder / "rapport.csv" : fs::path());
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Talvero");
    EXPECT_NE(std::find(answer.texts().begin(), answer.texts().end(), question), answer.texts().end());
    // The file is the caller's to replace.
    EXPECT_EQ(testing::read_file(folder / "rapport.csv"), "gammel");
  }
}

TEST_F(File_choosers_test, a_cancelled_or_failed_chooser_gives_nothing) {
  {
    Prepared_chooser chooser({File_chooser_answer::Outcome::cancelled, {}, {}});
    EXPECT_EQ(choose_file_to_save("Gem", "", "", ".csv", {}), fs::path());
    EXPECT_EQ(choose_file_to_open("Åbn", "", {}), fs::path());
    EXPECT_TRUE(choose_files_to_open("Åbn", "", {}).empty());
    EXPECT_EQ(choose_folder("Mappe", {}), fs::path());
  }
  {
    Prepared_chooser chooser({File_chooser_answer::Outcome::failed, {}, "ingen skærm"});
    testing::expect_runtime_error([] { (void)choose_file_to_save("Gem", "", "", ".csv", {}); },
                                  "Fejl ved valg af fil: ingen skærm");
    EXPECT_EQ(open_file_chooser_count(), 0);
    EXPECT_EQ(choose_file_to_open("Åbn", "", {}), fs::path());
    EXPECT_TRUE(choose_files_to_open("Åbn", "", {}).empty());
    EXPECT_EQ(choose_folder("Mappe", {}), fs::path());
  }
}

TEST_F(File_choosers_test, open_choosers_give_the_chosen_paths_as_their_bytes) {
  Temporary_folder folder;
  // Not UTF-8: a name on disk is used as it is, never repaired into another name.
  const std::string latin1_name = (folder / "k\xf8" "b.pdf").string();
  {
    Prepared_chooser chooser(chosen({latin1_name}));
    EXPECT_EQ(choose_file_to_open("Vælg bilag", "pdf\t*.pdf", folder.path()).string(), latin1_name);
    EXPECT_EQ(chooser.requests.at(0).kind, File_chooser_kind::open_file);
  }
  {
    Prepared_chooser chooser(chosen({"/a/1.pdf", "/a/2.pdf"}));
    EXPECT_EQ(choose_files_to_open("Vælg bilag", "", {}), (std::vector<fs::path>{"/a/1.pdf", "/a/2.pdf"}));
    EXPECT_EQ(chooser.requests.at(0).kind, File_chooser_kind::open_files);
  }
  {
    // A start folder that does not exist is not passed on.
    Prepared_chooser chooser(chosen({folder.path().string()}));
    EXPECT_EQ(choose_folder("Vælg mappe", folder / "findes ikke"), folder.path());
    EXPECT_EQ(chooser.requests.at(0).kind, File_chooser_kind::folder);
    EXPECT_EQ(chooser.requests.at(0).start_folder, fs::path());
  }
}

// Another program, a second client of the X server, that copies a text to the clipboard and
// hands it over when asked.
class Other_program {
public:
  Other_program() : display_(XOpenDisplay(DisplayString(fl_display))) {
    EXPECT_NE(display_, nullptr);
    window_ = std::make_unique<testing::Selection_window>(display_);
  }
  ~Other_program() {
    window_.reset();
    XCloseDisplay(display_);
  }
  Other_program(const Other_program&) = delete;
  Other_program& operator=(const Other_program&) = delete;

  void copy(std::string text) {
    text_ = std::move(text);
    XSetSelectionOwner(display_, atom("CLIPBOARD"), window_->id(), CurrentTime);
    XSync(display_, False);
  }

  // Answers what the server has brought of the requests for the text.
  void answer_requests() {
    while (XPending(display_)) {
      XEvent event{};
      XNextEvent(display_, &event);
      if (event.type != SelectionRequest) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      if (request.target == atom("TARGETS")) {
        const std::array<Atom, 3> offered{atom("TARGETS"), atom("UTF8_STRING"), XA_STRING};
        testing::answer_selection_request(display_, request, XA_ATOM, 32, offered.data(), 3);
      } else if (request.target == atom("UTF8_STRING") || request.target == XA_STRING) {
        testing::answer_selection_request(display_, request, request.target, 8, text_.data(),
                                          static_cast<int>(text_.size()));
      } else {
        testing::answer_selection_request(display_, request, None, 8, nullptr, 0);
      }
    }
  }

private:
  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

  Display* display_;
  std::unique_ptr<testing::Selection_window> window_;
  std::string text_;
};

// The program copied a table; while a chooser of its own was open, another program took the
// clipboard, and the chooser's own event loop kept the notice of it from FLTK; the chooser was
// cancelled, and the other program copied again. A paste pastes what the other program copied
// last, not the table.
TEST_F(File_choosers_test, a_paste_after_a_chooser_pastes_what_another_program_copied_meanwhile) {
  Fl_Window window(300, 60);
  auto* field = new Fl_Input(80, 15, 200, 25, "Navn:");
  window.end();
  testing::show_and_wait(window);
  const std::string table = "konto;kontonavn;saldo\n1100;Salg;-1.000,00\n";
  Fl::copy(table.data(), static_cast<int>(table.size()), 2);
  // The copy reaches the server before the other program does anything.
  XSync(fl_display, False);

  Other_program other;
  const testing::Chosen_file cancelled("", [&other] {
    other.copy("ABC");
    // What the desktop's chooser does with FLTK's events while it runs: the notice that the
    // clipboard changed hands never reaches FLTK.
    XSync(fl_display, False);
    XEvent lost{};
    while (XCheckTypedEvent(fl_display, SelectionClear, &lost)) {
    }
  });
  EXPECT_TRUE(choose_file_to_open("Vælg fil", "", {}).empty());
  other.copy("XYZ");

  field->take_focus();
  testing::press_key(window, 'v', FL_CTRL);
  EXPECT_TRUE(testing::run_until([&] {
    other.answer_requests();
    return std::string(field->value()) == "XYZ";
  })) << field->value();
}

}  // namespace
}  // namespace valnor
