/*
 * Tests the print dialogue's three ways out: Escape, saving as PDF and sending to a printer. Each
 * modal window is driven by a Modal_answers callback that runs once the window is up, and the test
 * then checks what run_print_dialogue returns. Offered_printers swaps in the printer list,
 * Pdf_folder_scope sets the remembered PDF folder, and Shown_boxes catches message boxes. The
 * printer-choice window opens only after "&Udskriv" is clicked, so its answer is armed from inside
 * the first callback. A returned printer must be written to and finished before its output can be
 * checked.
 */
#include "ui_toolkit/dialogues/print_dialogue.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "support/cups_server_scope.h"
#include "support/pdf_checks.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "support/test_ipp_printer.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hold_Browser.H>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Chosen_file;
using testing::Pdf_folder_scope;
using testing::Shown_boxes;
using testing::Temporary_folder;

// The printers "&Udskriv" offers, in place of the CUPS service's.
class Offered_printers {
public:
  // Installs the given list function and keeps the one replace_printer_list hands back, so the
  // destructor restores it even when an assertion returns early; copying is deleted so that
  // restore happens once.
  explicit Offered_printers(Printer_list_function list) : previous_(replace_printer_list(std::move(list))) {}
  ~Offered_printers() { replace_printer_list(previous_); }
  Offered_printers(const Offered_printers&) = delete;
  Offered_printers& operator=(const Offered_printers&) = delete;

private:
  Printer_list_function previous_;
};

// Searches only the group's direct children, not nested groups, and returns null when none is a
// check button; callers assert non-null before use.
Fl_Check_Button* orientation_box(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i)
    if (auto* box = dynamic_cast<Fl_Check_Button*>(group.child(i))) return box;
  return nullptr;
}

// The driver's line count is how the tests see which orientation took effect: 44 lines in
// landscape and 101 in portrait in the cases below.
int lines_per_page(const Text_printer& printer) {
  return printer.implementation().driver().lines_per_page();
}

// "Gem som PDF (Enter)" gives a printer that writes the file chosen.
void expect_pdf_printout_works(const fs::path& file) {
  // The chooser and the answer must exist before run_print_dialogue, because the dialogue is modal
  // and the file chooser runs inside it; both live until the function returns.
  Chosen_file chooser(file.string());
  auto answer = testing::answer_modal_with("Gem som PDF (Enter)");
  auto printer = run_print_dialogue(132);
  ASSERT_NE(printer, nullptr);
  *printer << "Nu virker det\n";
  // The PDF is checked only after finish, since finish is what ends the printout.
  printer->finish();
  testing::expect_valid_pdf(file);
}

using Print_dialogue_test = testing::Gui_test;

// Escape must give no printer. The answer checks the title and the captions in the order the
// dialogue shows them, and saves a screenshot along the way.
TEST_F(Print_dialogue_test, escape_closes_the_dialogue_without_a_printer) {
  auto answer = testing::Modal_answers([](Fl_Window& window) {
    testing::save_screenshot(window, "print_dialogue");
    testing::press_key(window, FL_Escape);
  });
  EXPECT_EQ(run_print_dialogue(132), nullptr);
  EXPECT_TRUE(answer.answered());
  EXPECT_EQ(answer.title(), "Talvero - udskrift");
  EXPECT_EQ(answer.texts(), (std::vector<std::string>{"Stående papirorientering", "Fortryd (Esc)", "&Udskriv",
                                                      "Gem som PDF (Enter)"}));
}

TEST_F(Print_dialogue_test, enter_saves_as_pdf_in_the_chosen_orientation_and_the_next_printout_starts_in_its_folder) {
  const Temporary_folder folder;
  fs::create_directories(folder / "regnskab");
  fs::create_directories(folder / "udskrifter");
  // The remembered folder starts at "regnskab". The first case saves into "udskrifter", so the
  // second must start there: each case's start folder is the previous save's folder.
  const Pdf_folder_scope last_folder(folder / "regnskab");
  struct Case {
    const char* chosen;  // in the test folder; the chooser adds ".pdf" to a name without it
    bool portrait;
    int lines_per_page;
    const char* page_size;
    const char* started_in;
  };
  // The first name has no extension, so the chooser adds ".pdf". Its box stays unchecked, giving
  // landscape with 44 lines and an 841.89-point width. The second case clicks portrait and gets
  // 101 lines.
  const Case cases[] = {
      {"udskrifter/kontokort", false, 44, "841.89 x 595.276 pts (A4)", "regnskab"},
      {"regnskab/balance.pdf", true, 101, "595.276 x 841.89 pts (A4)", "udskrifter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Chosen_file chooser((folder / c.chosen).string());
    auto answer = testing::Modal_answers([&](Fl_Window& window) {
      Fl_Check_Button* portrait = orientation_box(window);
      ASSERT_NE(portrait, nullptr);
      // The box is unchecked whenever the dialogue opens, so landscape is the default and only the
      // portrait case clicks it.
      EXPECT_EQ(portrait->value(), 0);
      if (c.portrait) testing::click(*portrait);
      testing::press_key(window, FL_Enter);
    });
    auto printer = run_print_dialogue(132);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(chooser.start_folders, std::vector<fs::path>{folder / c.started_in});
    EXPECT_EQ(lines_per_page(*printer), c.lines_per_page);
    *printer << "Udskrift til " << c.chosen << "\n";
    printer->finish();
    // replace_extension turns "kontokort" into "kontokort.pdf" and leaves "balance.pdf" as it is,
    // so this is the name the chooser saved under in both cases.
    const fs::path file = fs::path(folder / c.chosen).replace_extension(".pdf");
    testing::expect_valid_pdf(file);
    EXPECT_EQ(testing::pdf_info(file, "Page size"), c.page_size);
    // After a save, pdf_print_folder holds the saved file's folder; the next case's start_folders
    // check depends on this.
    EXPECT_EQ(pdf_print_folder, file.parent_path());
  }
}

// The target lies in a folder that does not exist, so one error box with a "Luk" button is shown
// and no printer is returned. The inner block ends the chooser, box capture and answer before the
// follow-up printout installs its own.
TEST_F(Print_dialogue_test, a_pdf_file_that_cannot_be_made_is_shown_and_gives_no_printer) {
  const Temporary_folder folder;
  const Pdf_folder_scope last_folder(folder.path());
  const fs::path target = folder / "findes-ikke" / "udskrift.pdf";
  {
    Chosen_file chooser(target.string());
    Shown_boxes shown;
    auto answer = testing::answer_modal_with("Gem som PDF (Enter)");
    EXPECT_EQ(run_print_dialogue(132), nullptr);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Fejl ved udskrift");
    EXPECT_EQ(shown.boxes[0].message, "Filen '" + target.string() +
                                          "' kunne ikke åbnes\nFilen eller mappen findes ikke.");
    EXPECT_EQ(shown.boxes[0].buttons[0], "Luk");
    // A failed save leaves the remembered folder where it was.
    EXPECT_EQ(pdf_print_folder, folder.path());
  }

  // The program goes on: the next printout works.
  expect_pdf_printout_works(folder / "udskrift.pdf");
}

// A local IPP printer stands behind the CUPS server scope, and the list offers it next to an entry
// on a path that does not exist. The entry whose fourth field is true is the one selected when the
// list opens.
TEST_F(Print_dialogue_test, print_sends_the_printout_to_the_printer_chosen_in_the_list) {
  const testing::Program_temporary_folder temporary_folder;
  const testing::Test_ipp_printer ipp_printer;
  const testing::Cups_server_scope server(ipp_printer.server());
  const Offered_printers printers([&] {
    return std::vector<Print_destination>{{"Kontoret", "ipp://" + ipp_printer.server() + "/findes-ikke", "", false},
                                          {"Talvero testprinter", ipp_printer.uri(), "", true}};
  });
  // Kept in an optional and emplaced inside the first callback, so the list window's answer is
  // armed while the print dialogue is up and before the click opens the list.
  std::optional<testing::Modal_answers> printer_list;
  std::vector<std::string> offered;
  std::string chosen_at_start;
  auto answer = testing::Modal_answers([&](Fl_Window& window) {
    printer_list.emplace([&](Fl_Window& list_window) {
      testing::save_screenshot(list_window, "printer_choice_dialogue");
      EXPECT_EQ(std::string(list_window.label()), "Talvero - vælg printer");
      for (int i = 0; i < list_window.children(); ++i) {
        if (auto* list = dynamic_cast<Fl_Hold_Browser*>(list_window.child(i))) {
          for (int line = 1; line <= list->size(); ++line) offered.push_back(list->text(line));
          // Fl_Hold_Browser lines count from 1 and value() is 0 when nothing is selected; that
          // case is recorded as an empty string.
          chosen_at_start = list->value() > 0 ? list->text(list->value()) : "";
        }
      }
      // Enter accepts the preselected printer without any click in the list.
      testing::press_key(list_window, FL_Enter);
    });
    testing::click(*testing::find_button(window, "&Udskriv"));
  });
  auto printer = run_print_dialogue(132);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(offered, (std::vector<std::string>{"Kontoret", "Talvero testprinter"}));
  EXPECT_EQ(chosen_at_start, "Talvero testprinter");
  *printer << "Til printeren: æøå\n";
  printer->finish();
  // Exactly one document must arrive; it is checked to be a valid PDF whose text keeps the Danish
  // letters.
  const auto documents = ipp_printer.documents(1);
  ASSERT_EQ(documents.size(), 1u);
  testing::expect_valid_pdf(documents[0]);
  EXPECT_NE(testing::pdf_text(documents[0]).find("Til printeren: æøå"), std::string::npos);
  // The temporary folder must be empty afterwards, so no file of the printout is left behind.
  EXPECT_TRUE(temporary_folder.is_empty());
}

// Without a print service "&Udskriv" says so in Danish and points to "Gem som PDF", which then
// works as ever; the printers are offered by their descriptions, as the system's own printer
// dialogues show them.
TEST_F(Print_dialogue_test, without_a_print_service_the_user_is_told_so_and_a_pdf_file_still_works) {
  const Temporary_folder folder;
  const Pdf_folder_scope last_folder(folder.path());
  // Nothing answers; or a printer answers where the service was looked for, and CUPS's reason
  // is English ("Missing required attributes.").
  const testing::Test_ipp_printer ipp_printer;
  // The first address is a port nothing listens on; the second is the IPP printer, which answers
  // but is not a print service. Both must give the same Danish message.
  for (const std::string& address : {"127.0.0.1:" + std::to_string(testing::unused_port()), ipp_printer.server()}) {
    SCOPED_TRACE(address);
    const testing::Cups_server_scope server(address);
    Shown_boxes shown;
    auto answer = testing::answer_modal_with("&Udskriv");
    EXPECT_EQ(run_print_dialogue(132), nullptr);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Fejl ved udskrift");
    // The Danish sentence and its advice, and nothing after them.
    EXPECT_EQ(shown.boxes[0].message,
              "Der kører ingen udskriftstjeneste (CUPS), som udskriften kan sendes til, så der kan ikke udskrives på "
              "en printer.\n\nUdskriften kan stadig gemmes som PDF-fil med \"Gem som PDF\"; det kræver ingen printer.");
  }
  // After both failures, saving as PDF still gives a working printer.
  expect_pdf_printout_works(folder / "udskrift.pdf");

  // An entry with a fifth-field description is offered by that description; "lager" has an empty
  // one, so its name is shown instead.
  const Offered_printers printers([] {
    return std::vector<Print_destination>{{"HP_LaserJet_M15w", "", "", false, "Printeren på kontoret"},
                                          {"lager", "", "", true, ""}};
  });
  std::vector<std::string> offered;
  std::optional<testing::Modal_answers> printer_list;
  auto dialogue = testing::Modal_answers([&](Fl_Window& window) {
    printer_list.emplace([&](Fl_Window& list_window) {
      if (auto* list = testing::find_widget<Fl_Hold_Browser>(list_window))
        for (int line = 1; line <= list->size(); ++line) offered.push_back(list->text(line));
      // Escape cancels the choice, so run_print_dialogue returns no printer.
      testing::press_key(list_window, FL_Escape);
    });
    testing::click(*testing::find_button(window, "&Udskriv"));
  });
  EXPECT_EQ(run_print_dialogue(132), nullptr);
  EXPECT_EQ(offered, (std::vector<std::string>{"Printeren på kontoret", "lager"}));
}

// At each text size the print dialogue and the list of printers stay on the screen with every
// caption whole and nothing lying over anything else.
TEST_F(Print_dialogue_test, the_dialogue_and_the_printer_list_are_readable_at_every_text_size) {
  const Offered_printers printers([] {
    return std::vector<Print_destination>{{"HP_LaserJet_M15w", "", "", true, "Printeren på kontoret"}};
  });
  // Kept so that each pass can put the normal style back before the next zoom and before later
  // tests run.
  const Ui_style normal = ui_style();
  for (const double zoom : {0.8, 1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    // Truncates to an integer for the screenshot names: 0.8 gives "8" and 1.0 gives "10".
    const std::string size = std::to_string(static_cast<int>(zoom * 10));
    rescale_ui_style(ui_style(), zoom);
    int looked_at = 0;
    std::optional<testing::Modal_answers> printer_list;
    auto dialogue = testing::Modal_answers([&](Fl_Window& window) {
      testing::expect_readable_layout(window);
      testing::save_screenshot(window, "print_dialogue_" + size);
      ++looked_at;
      printer_list.emplace([&](Fl_Window& list_window) {
        testing::expect_readable_layout(list_window);
        testing::save_screenshot(list_window, "printer_choice_" + size);
        ++looked_at;
        testing::press_key(list_window, FL_Escape);
      });
      testing::click(*testing::find_button(window, "&Udskriv"));
    });
    EXPECT_EQ(run_print_dialogue(132), nullptr);
    // Two looks prove that both windows were opened and checked; without this the expectations
    // inside the callbacks could pass by never running.
    EXPECT_EQ(looked_at, 2);
    set_ui_style(normal);
  }
}

// A list function that throws gives an error box showing the exception's text unchanged, and no
// printer.
TEST_F(Print_dialogue_test, no_printers_or_a_cancelled_choice_give_no_printer) {
  {
    const Offered_printers printers(
        []() -> std::vector<Print_destination> { throw std::runtime_error("Kunne ikke åbne printeren: Host is down"); });
    Shown_boxes shown;
    auto answer = testing::answer_modal_with("&Udskriv");
    EXPECT_EQ(run_print_dialogue(132), nullptr);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Fejl ved udskrift");
    EXPECT_EQ(shown.boxes[0].message, "Kunne ikke åbne printeren: Host is down");
  }
  // A single printer, and the choice is cancelled with Escape in the list.
  const Offered_printers printers([] { return std::vector<Print_destination>{{"Kontoret", "", "", true}}; });
  std::optional<testing::Modal_answers> printer_list;
  auto answer = testing::Modal_answers([&](Fl_Window& window) {
    printer_list.emplace([](Fl_Window& list_window) { testing::press_key(list_window, FL_Escape); });
    testing::click(*testing::find_button(window, "&Udskriv"));
  });
  EXPECT_EQ(run_print_dialogue(132), nullptr);
  // Checking that the list's answer ran shows that the null came from the cancelled choice and not
  // from an earlier failure.
  EXPECT_TRUE(printer_list && printer_list->answered());
}

}  // namespace
}  // namespace valnor
