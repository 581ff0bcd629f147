/*
 * Drives the real master-data view inside the main-window fixture. Each test opens a new book
 * "Firma 2024", may prepare it first, shows the master data, and then types, clicks or prints as a
 * user would. A saved change is checked in three places: the book's value, the comment the book
 * writes to its journal, and the view, whose undo and save buttons go inactive once its fields
 * match the book again. Further tests cover the question before write protection is lifted, a
 * refused period, the layout at several text sizes and the PDF printout.
 */
#include "talvero_gui/shell/metadata_panel.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "main_window_fixture.h"
#include "printing/pdf_printer.h"
#include "support/pdf_checks.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::click;
using testing::press_key;
using testing::type_into;

class Metadata_panel_test : public testing::Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_metadata_view();
  }

  // The master data of a new book open in the window, on screen.
  Metadata_panel& show_master_data(const std::function<void(Book&)>& prepare = {}) {
    Book& book = open_new_book("Firma 2024");
    // prepare runs before show_metadata, so the panel is built from the prepared book: debtor
    // accounting, closed or read-only.
    if (prepare) prepare(book);
    window().show_metadata();
    testing::show_and_wait(window());
    auto* panel = dynamic_cast<Metadata_panel*>(window().shown_panel());
    // gtest's ASSERT macros need a function returning void, so this helper, which returns a
    // reference, can only EXPECT the cast.
    EXPECT_NE(panel, nullptr);
    return *panel;
  }

  static void with_debtor_accounting(Book& book) {
    // Account 5220 becomes the collective account, as the shown line "samlekonto er 5220" bears
    // out. The next invoice number is 17, which the view writes as "F17".
    book.activate_debtor_accounting(book.chart_of_accounts().find_account(Account_number(5220)), Invoice_number(17));
  }

  // The texts of the journal's comments, the newest last.
  std::vector<std::string> comments() {
    std::vector<std::string> texts;
    // Only comment entries of the journal count; ordinary postings are skipped.
    for (const Journal_entry& entry : window().book().journal().entries())
      if (entry.is_comment()) texts.push_back(entry.text);
    return texts;
  }
};

TEST_F(Metadata_panel_test, shows_the_master_data_with_nothing_to_save) {
  // The backup lines are expected with nothing after their labels, as a new book has not been
  // backed up here.
  Metadata_panel& panel = show_master_data(with_debtor_accounting);
  const Book& book = window().book();
  EXPECT_EQ(panel.name_field().get_text(), "Firma 2024");
  EXPECT_EQ(panel.start_field().get_text(), "2024-01-01");
  EXPECT_EQ(panel.end_field().get_text(), "2024-12-31");
  ASSERT_NE(panel.invoice_number_field(), nullptr);
  EXPECT_EQ(panel.invoice_number_field()->get_text(), "F17");
  EXPECT_FALSE(panel.write_protected().value());
  EXPECT_FALSE(panel.undo_button().active());
  EXPECT_FALSE(panel.save_button().active());
  const std::vector<std::string> texts = testing::shown_texts(panel);
  for (const std::string& expected :
       {"Senest opdateret: " + book.metadata().last_update(), std::string("Senest sikkerhedskopieret: "),
        std::string("Senest fjernsikkerhedskopieret: "),
        std::string("Debitorregnskab benyttes, samlekonto er 5220, Debitorer"),
        std::string("(eventuelle kreditnotaer bruger samme nummerserie)")})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  // The title joins the program, the book's name and the view's name with " - ".
  EXPECT_STREQ(window().label(), "Talvero - Firma 2024 - Stamdata");
  testing::save_screenshot(window(), "stamdata");
}

TEST_F(Metadata_panel_test, without_debtor_accounting_there_is_no_invoice_number) {
  // Closing the book without debtor accounting leaves no invoice field and no line starting
  // "Debitor", and the closed state is shown as its own text.
  Metadata_panel& panel = show_master_data([](Book& book) { book.set_closed(); });
  EXPECT_EQ(panel.invoice_number_field(), nullptr);
  const std::vector<std::string> texts = testing::shown_texts(panel);
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& text) { return text.starts_with("Debitor"); }),
            0);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Regnskabet er afsluttet"), texts.end());
}

// Each change the view offers, saved with "&Gem ændringer": the book's own operation makes it
// and records it in the journal, and the view then shows the book's values with nothing to save.
TEST_F(Metadata_panel_test, each_field_is_changed_through_the_book) {
  Metadata_panel& panel = show_master_data(with_debtor_accounting);
  struct Case {
    const char* description;
    std::function<void(Metadata_panel&)> change;
    std::function<bool(const Book&)> holds;
    const char* comment;
  };
  // The cases run in order on one panel, each starting from what the previous save left. So the
  // name comment still expects the original name, and the final checks see every change together.
  // Write protection comes last, since a case after it would save into a book that is by then
  // read-only.
  const Case cases[] = {
      {"name", [](Metadata_panel& p) { type_into(p.name_field(), "Firma A/S 2024"); },
       [](const Book& b) { return b.name() == "Firma A/S 2024"; },
       "Regnskabets navn ændret fra 'Firma 2024' til 'Firma A/S 2024'"},
      {"end date", [](Metadata_panel& p) { type_into(p.end_field(), "30/6 2025"); },
       [](const Book& b) { return b.end_date() == Simple_date(2025, 6, 30); },
       "Slutdato ændret fra 2024-12-31 til 2025-06-30"},
      {"next invoice number", [](Metadata_panel& p) { type_into(*p.invoice_number_field(), "50"); },
       [](const Book& b) { return b.get_next_invoice_number() == Invoice_number(50); },
       "Næste fakturanummer ændret fra F17 til F50"},
      {"write protection", [](Metadata_panel& p) { click(p.write_protected()); },
       [](const Book& b) { return b.read_only(); }, "Skrivebeskyttet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    c.change(panel);
    EXPECT_TRUE(panel.undo_button().active());
    ASSERT_TRUE(panel.save_button().active());
    click(panel.save_button());
    EXPECT_TRUE(c.holds(window().book()));
    // The newest comment is the one this save recorded.
    EXPECT_EQ(comments().back(), c.comment);
    EXPECT_FALSE(panel.undo_button().active());
    EXPECT_FALSE(panel.save_button().active());
  }
  EXPECT_EQ(panel.name_field().get_text(), "Firma A/S 2024");
  EXPECT_EQ(panel.end_field().get_text(), "2025-06-30");
  EXPECT_EQ(panel.invoice_number_field()->get_text(), "F50");
  // The rename reaches the data folder's index: the one book listed carries the new name.
  EXPECT_EQ(window().user_files().get_book_names(), std::vector<std::string>{"Firma A/S 2024"});
}

// The user types the new name straight away, and once saved it stands in the window's title.
TEST_F(Metadata_panel_test, the_name_is_typed_at_once_and_a_saved_name_stands_in_the_title) {
  Metadata_panel& panel = show_master_data();
  // The view gives the name field the keyboard when shown, so keys pressed at the window land in
  // it.
  EXPECT_TRUE(panel.name_field().contains(Fl::focus()));
  for (const char key : std::string(" A/S")) {
    // End before each character keeps the cursor after the existing text, so " A/S" turns "Firma
    // 2024" into "Firma 2024 A/S".
    press_key(window(), FL_End);
    press_key(window(), key);
  }
  EXPECT_EQ(panel.name_field().get_text(), "Firma 2024 A/S");
  click(panel.save_button());
  EXPECT_EQ(window().book().name(), "Firma 2024 A/S");
  EXPECT_STREQ(window().label(), "Talvero - Firma 2024 A/S - Stamdata");
}

// In the main window at each text size the master data, with debtor accounting, stay on the
// screen with nothing cut off or lying over anything else, and a typed name shows.
TEST_F(Metadata_panel_test, the_master_data_are_readable_at_every_text_size) {
  show_master_data(with_debtor_accounting);
  for (const double zoom : {0.8, 1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    // Rebuilding after the rescale gives the widgets the new sizes. The earlier panel is not the
    // one shown afterwards, hence the fresh cast below.
    window().build_window();
    window().show_metadata();
    testing::show_and_wait(window());
    auto* panel = dynamic_cast<Metadata_panel*>(window().shown_panel());
    ASSERT_NE(panel, nullptr);
    type_into(panel->name_field(), "Nyt navn");
    EXPECT_EQ(panel->name_field().get_text(), "Nyt navn");
    testing::expect_readable_layout(window());
    // The file name carries the zoom times ten: 0.8 gives "stamdata_8" and 1.0 gives
    // "stamdata_10".
    testing::save_screenshot(window(), "stamdata_" + std::to_string(static_cast<int>(zoom * 10)));
  }
}

TEST_F(Metadata_panel_test, lifting_the_write_protection_is_asked_once_and_declining_changes_nothing) {
  Metadata_panel& panel = show_master_data([](Book& book) { book.set_read_only(true); });
  // The first save is declined, and nothing of it may reach the book: not the lifting, not the
  // name typed with it, and no journal comment.
  const std::size_t comments_before = comments().size();
  click(panel.write_protected());
  type_into(panel.name_field(), "Firma A/S 2024");
  {
    testing::Modal_answers answer([](Fl_Window& box) {
      testing::save_screenshot(box, "stamdata_ophaev_skrivebeskyttelse");
      click(*testing::find_button(box, "Nej! (Esc)"));
    });
    click(panel.save_button());
    EXPECT_TRUE(answer.answered());
    // The question is the box's second text.
    EXPECT_EQ(answer.texts()[1],
              "Du er i gang med at ophæve skrivebeskyttelsen af regnskabet\nEr du helt sikker på, det er meningen?");
  }
  EXPECT_TRUE(window().book().read_only());
  EXPECT_EQ(window().book().name(), "Firma 2024");
  EXPECT_EQ(comments().size(), comments_before);
  // The view shows the book again.
  EXPECT_TRUE(panel.write_protected().value());
  EXPECT_EQ(panel.name_field().get_text(), "Firma 2024");
  EXPECT_FALSE(panel.save_button().active());

  click(panel.write_protected());
  type_into(panel.name_field(), "Firma A/S 2024");
  const testing::Modal_answers answer = testing::answer_modal_with("Ja, &fjern skrivebeskyttelsen");
  click(panel.save_button());
  EXPECT_FALSE(window().book().read_only());
  EXPECT_EQ(window().book().name(), "Firma A/S 2024");
  const std::vector<std::string> recorded = comments();
  ASSERT_GE(recorded.size(), 2u);
  // The lifting is expected one before the newest comment, since the same save also renamed the
  // book.
  EXPECT_EQ(recorded[recorded.size() - 2], "Skrivebeskyttelse ophævet");
}

TEST_F(Metadata_panel_test, save_waits_for_a_name_and_two_dates_and_typing_the_stored_values_back_undoes) {
  // Undo turns active on any difference from the stored values. Save turns active only when the
  // name is non-empty and both dates read as dates. Typing the stored values back turns both off
  // without any save.
  Metadata_panel& panel = show_master_data();
  struct Case {
    const char* description;
    std::function<void(Metadata_panel&)> change;
    bool save_active;
  };
  const Case cases[] = {
      {"an empty name",
       [](Metadata_panel& p) {
         type_into(p.name_field(), "");
         press_key(*p.window(), FL_BackSpace);
       },
       false},
      {"a date that is none", [](Metadata_panel& p) { type_into(p.start_field(), "primo"); }, false},
      {"a name and a new period",
       [](Metadata_panel& p) {
         // The name goes back to its stored value, leaving the start date as the only difference,
         // and both dates now read.
         type_into(p.name_field(), "Firma 2024");
         type_into(p.start_field(), "1/2 2024");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    c.change(panel);
    EXPECT_TRUE(panel.undo_button().active());
    EXPECT_EQ(panel.save_button().active() != 0, c.save_active);
  }
  // Every field now matches the book again, so both buttons go inactive.
  type_into(panel.start_field(), "2024-01-01");
  EXPECT_FALSE(panel.undo_button().active());
  EXPECT_FALSE(panel.save_button().active());

  type_into(panel.end_field(), "1/1 2030");
  click(panel.undo_button());
  EXPECT_EQ(panel.end_field().get_text(), "2024-12-31");
  EXPECT_FALSE(panel.undo_button().active());
}

// The name is changed before the refused period; the view keeps the refused input to be
// corrected, and what the book took is the stored value from then on.
TEST_F(Metadata_panel_test, a_refused_change_is_shown_and_the_changes_before_it_stay) {
  Metadata_panel& panel = show_master_data();
  // The book takes the name, then refuses the period because the start, 2025-01-01, is after the
  // stored end, 2024-12-31.
  type_into(panel.name_field(), "Firma A/S 2024");
  type_into(panel.start_field(), "1/1 2025");
  // Records the message boxes opened while it lives, so the refusal can be read back.
  const testing::Shown_boxes shown;
  click(panel.save_button());
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Fejl ved ændring af stamdata");
  EXPECT_EQ(shown.boxes[0].message, "Slutdato for regnskabet skal være senere end startdato");
  EXPECT_EQ(window().book().name(), "Firma A/S 2024");
  EXPECT_EQ(window().book().start_date(), Simple_date(2024, 1, 1));
  EXPECT_EQ(panel.start_field().get_text(), "2025-01-01");
  click(panel.undo_button());
  // Undo goes back to what the book holds: the name it took, and its old start date.
  EXPECT_EQ(panel.name_field().get_text(), "Firma A/S 2024");
  EXPECT_EQ(panel.start_field().get_text(), "2024-01-01");
}

// The printout through the print dialogue as a PDF file: every value in column 30, and the
// debtor accounting and the state after them, each on its own line.
TEST_F(Metadata_panel_test, prints_the_master_data_with_the_values_in_one_column) {
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  show_master_data([](Book& book) {
    with_debtor_accounting(book);
    book.set_closed();
    book.set_read_only(true);
  });
  const testing::Chosen_file chooser((folder / "stamdata.pdf").string());
  const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
  // Ctrl+P opens the print dialogue. Its PDF button is pressed, and the file chooser is answered
  // with stamdata.pdf.
  press_key(window(), 'p', FL_CTRL);
  EXPECT_TRUE(answer.answered());
  testing::expect_valid_pdf(folder / "stamdata.pdf");
  const std::vector<std::string> lines = testing::fixed_width_lines(
      folder / "stamdata.pdf", mm_to_points(Pdf_geometry::a4(false).print_width_mm) / 132);
  const auto first = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.starts_with("Regnskabsnavn:"); });
  ASSERT_NE(first, lines.end());
  // Enough lines must follow the first label for the comparison below to stay inside the vector.
  ASSERT_GE(lines.end() - first, 11);
  EXPECT_TRUE(lines[0].starts_with("Stamdata")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("Firma 2024")) << lines[1];
  const Book& book = window().book();
  const std::vector<std::string> expected = {
      "Regnskabsnavn:               Firma 2024",
      "Startdato:                   2024-01-01",
      "Slutdato:                    2024-12-31",
      "Senest opdateret:            " + book.metadata().last_update(),
      "Senest sikkerhedskopieret:",
      "Seneste fjernsikkerhedskopi:",
      "Debitorregnskab benyttes",
      "Næste fakturanummer er F17",
      "Regnskabet er afsluttet",
      "Regnskabet er skrivebeskyttet",
  };
  EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(expected.size())), expected);
  // Printing leaves the master data on screen.
  EXPECT_EQ(window().showing(), Now_showing_type::metadata);
}

}  // namespace
}  // namespace valnor
