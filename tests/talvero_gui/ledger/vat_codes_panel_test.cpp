/*
 * Tests the VAT codes view, which shows one text line per code specification under the book's
 * name. It covers replacing the book's codes from the installation, both on success and when the
 * installation's file is missing, and disabling that refresh for a read-only book. It also checks
 * the layout at the largest text size and the PDF printout, cancelled and saved. The fixture opens
 * a new book with given codes, shows the panel and reads the display's buffer back as one string.
 */
#include "talvero_gui/ledger/vat_codes_panel.h"

#include "printing/pdf_printer.h"
#include "support/pdf_checks.h"
#include "talvero_engine/installation_test_support.h"
#include "talvero_engine/ledger/vat_codes_view.h"
#include "talvero_gui/ledger/ledger_view_fixture.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Ledger_view_test;

// A code with two dated specifications given newest first, one with a comment and a factor.
Vat_codes own_vat_codes() {
  // The input is semicolon-separated CSV with quoted fields. U25 has two specifications dated
  // newest first, and I25 has a deduction factor of 0.5 and a comment.
  std::istringstream input(
      "\"momskode\";\"momskonto\";\"gyldig fra\";\"procentsats\";\"fradragsfaktor\";\"kommentar\"\n"
      "\"U25\";\"5820\";\"2024-07-01\";\"25\";\"1\";\"Ny sats\"\n"
      "\"U25\";\"5820\";\"2020-01-01\";\"12.5\";\"0.75\";\"\"\n"
      "\"I25\";\"5820\";\"1992-01-01\";\"25\";\"0.5\";\"Indgående\"\n");
  return read_vat_codes(input);
}

// The expected order is by code and then by date, whatever the input order was. Factors are shown
// with a decimal comma and six decimals, and a factor of 1 is left out. A comment appears in
// parentheses only when it is not empty.
const std::vector<std::string> own_lines = {
    "I25 (Indgående): 25%, fradragsfaktor 0,500000, gyldig fra 1992-01-01, momskonto \"5820\"",
    "U25: 12.5%, fradragsfaktor 0,750000, gyldig fra 2020-01-01, momskonto \"5820\"",
    "U25 (Ny sats): 25%, gyldig fra 2024-07-01, momskonto \"5820\"",
};

class Vat_codes_view_test : public Ledger_view_test {
protected:
  // This opens a fresh book holding the given codes and returns the shown panel. The book name
  // defaults to "Firma", which is the name the heading then shows.
  Vat_codes_panel& show_codes(const Vat_codes& codes, const std::string& name = "Firma") {
    testing::Book_content content;
    content.vat_codes = codes;
    open_new_book(name, content);
    return show_view<Vat_codes_panel>(Now_showing_type::vat_codes);
  }

  // Fl_Text_Buffer::text() returns an allocated copy, so it is copied into a string and freed
  // here.
  std::string shown_text() {
    char* text = dynamic_cast<Vat_codes_panel&>(panel()).display().buffer()->text();
    const std::string result(text);
    std::free(text);
    return result;
  }
};

// The text is the heading, one empty line, and then each specification's line ending in a newline.
TEST_F(Vat_codes_view_test, every_specification_is_a_line_under_the_books_name) {
  show_codes(own_vat_codes());
  std::string expected = "Momskoder for regnskabet Firma\n\n";
  for (const std::string& line : own_lines) expected += line + "\n";
  EXPECT_EQ(shown_text(), expected);
  testing::save_screenshot(window(), "momskoder");
  leave_view();

  // A book without codes shows only the heading and the empty line.
  show_codes(Vat_codes(), "Tom");
  EXPECT_EQ(shown_text(), "Momskoder for regnskabet Tom\n\n");
}

TEST_F(Vat_codes_view_test, the_refresh_takes_the_installations_codes_and_a_failure_keeps_the_books) {
  testing::Book_content content;
  content.vat_codes = own_vat_codes();
  open_new_book("Firma", content);
  {
    // The installation's file is gone: the book keeps its codes.
    const testing::Charts_installation copy({"a.csv"});
    // The installation is a copy, so deleting its VAT codes file leaves the shared installation
    // untouched.
    const Installation broken = copy.installation();
    std::filesystem::remove(broken.vat_codes_file());
    host.use_installation(broken);
    Vat_codes_panel& panel = show_view<Vat_codes_panel>(Now_showing_type::vat_codes);
    const std::string own_text = shown_text();
    testing::Shown_boxes boxes;
    testing::click(panel.refresh_button());
    // A failed refresh shows exactly one box titled as an update error. Its message starts with
    // the read error and the quoted file name.
    ASSERT_EQ(boxes.titles(), std::vector<std::string>{"Fejl under opdatering af momskoder"});
    EXPECT_TRUE(boxes.boxes[0].message.starts_with("Fejl ved læsning af fil med momskoder, \""))
        << boxes.boxes[0].message;
    // The text is unchanged, so the book's own codes were neither dropped nor partly replaced.
    EXPECT_EQ(shown_text(), own_text);
    leave_view();
    // The fixture's own installation comes back before the second half, which expects a refresh
    // that succeeds.
    host.use_installation(installation);
  }
  Vat_codes_panel& panel = show_view<Vat_codes_panel>(Now_showing_type::vat_codes);
  testing::Shown_boxes boxes;
  testing::click(panel.refresh_button());
  ASSERT_EQ(boxes.titles(), std::vector<std::string>{"Talvero"});
  EXPECT_EQ(boxes.boxes[0].message, vat_codes_refreshed_message);
  // A successful refresh makes the book's specifications equal to the standard set.
  EXPECT_EQ(book().vat_codes().all_specs(), testing::standard_vat_codes().all_specs());
  EXPECT_NE(shown_text().find("\nS25 (Momspligtige salg (DK), 25% moms): 25%, gyldig fra 1992-01-01, momskonto "
                              "\"5810\"\n"),
            std::string::npos)
      << shown_text();
  // The absence of U25 shows that the book's own codes are replaced, not merged.
  EXPECT_EQ(shown_text().find("U25"), std::string::npos);
}

// At the largest text size the text grows with the style and the button's caption still fits
// inside the view.
TEST_F(Vat_codes_view_test, the_view_fits_at_the_largest_text_size) {
  // The normal size is read before the scoped style change, so the comparison is against the style
  // of the run.
  const int normal_size = ui_style().font_size;
  const Scoped_look_and_feel_change largest;
  rescale_ui_style(ui_style(), 1.4);
  Vat_codes_panel& panel = show_codes(own_vat_codes());
  EXPECT_GT(panel.display().textsize(), normal_size);
  const Fl_Button& refresh = panel.refresh_button();
  int text_width = 0, text_height = 0;
  // measure_label gives the caption's drawn size. The caption must fit the button, and the button
  // must fit the panel's right edge.
  refresh.measure_label(text_width, text_height);
  EXPECT_LE(text_width, refresh.w());
  EXPECT_LE(refresh.x() + refresh.w(), panel.x() + panel.w());
  testing::save_screenshot(window(), "momskoder_stor_tekst");
}

// The refresh changes the book, so a write-protected book is not offered it.
TEST_F(Vat_codes_view_test, a_write_protected_book_is_not_offered_the_refresh) {
  testing::Book_content content;
  content.vat_codes = own_vat_codes();
  open_new_book("Firma", content).set_read_only(true);
  Vat_codes_panel& panel = show_view<Vat_codes_panel>(Now_showing_type::vat_codes);
  EXPECT_FALSE(panel.refresh_button().active());
  testing::Shown_boxes boxes;
  // Alt+o is pressed as well. Since no box appears and the codes stay as they were, the key does
  // not run the refresh either.
  testing::press_key(window(), 'o', FL_ALT);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(book().vat_codes().all_specs(), own_vat_codes().all_specs());
}

// The printout as a PDF file read back: the book's name and "Momskoder" over the lines of the
// view without its own heading. A cancelled print dialogue prints nothing and says nothing.
TEST_F(Vat_codes_view_test, the_printout_holds_every_specification_under_the_books_name) {
  Vat_codes_panel& panel = show_codes(own_vat_codes());
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  testing::Shown_boxes boxes;
  {
    // Cancelling in the print dialogue leaves the output folder empty and shows no box.
    const testing::Modal_answers answer = testing::answer_modal_with("Fortryd (Esc)");
    panel.print();
    EXPECT_EQ(answer.title(), "Talvero - udskrift");
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  // The file chooser is answered with momskoder.pdf inside the temporary folder.
  const testing::Chosen_file chooser((folder / "momskoder.pdf").string());
  {
    const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
    panel.print();
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_TRUE(boxes.boxes.empty());
  testing::expect_valid_pdf(folder / "momskoder.pdf");
  // The character width is the A4 print width in points divided by 132, so each text line is read
  // as 132 fixed-width characters.
  std::vector<std::string> lines = testing::fixed_width_lines(
      folder / "momskoder.pdf", mm_to_points(Pdf_geometry::a4(false).print_width_mm) / 132);
  // Empty lines are dropped so that indexes count only printed text.
  lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_TRUE(lines[0].starts_with("Firma")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("Momskoder")) << lines[1];
  // Everything from the first specification to the end must equal the view's lines, with no
  // heading repeated among them.
  const auto first = std::find(lines.begin(), lines.end(), own_lines[0]);
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(std::vector<std::string>(first, lines.end()), own_lines);
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("Momskoder for regnskabet")) << line;
}

}  // namespace
}  // namespace valnor
