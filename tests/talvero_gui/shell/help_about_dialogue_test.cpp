/*
 * Checks the two about texts built from an installation's three resource files, and the dialogue
 * that shows them. Own_texts copies the test resources into a temporary root and writes its three
 * texts there. about_text then holds the heading, the conditions and the licences;
 * version_history_text holds the heading, a fixed sentence and the history, with the same
 * separator before each part. The dialogue tests compare the display's text with these functions,
 * switching between the two texts with its buttons.
 */
#include "talvero_gui/shell/help_about_dialogue.h"

#include "book_dialogue_fixture.h"
#include "core/version_text.h"
#include "gui_support/pixels.h"
#include "talvero_gui/shell/about_texts.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::click;
using testing::find_button;

// An installation whose three texts the test writes, beside copies of the other resources.
class Own_texts {
public:
  Own_texts(const char* conditions, const char* licences, const char* history) {
    // The copy gives the installation all its other resources before the three texts are
    // overwritten.
    fs::copy(testing::resources_folder(), root_ / "Resources", fs::copy_options::recursive);
    write_or_remove("betingelser.txt", conditions);
    write_or_remove("tredjepartslicenser.txt", licences);
    write_or_remove("versionshistorik.txt", history);
    // As in the fixture, the installation's path is a sibling of the Resources folder; the data
    // folder is another folder under the same root.
    installation_ = std::make_unique<Installation>((root_ / "talvero").string(), root_ / "Talvero");
  }
  const Installation& installation() const { return *installation_; }

private:
  void write_or_remove(const char* name, const char* text) {
    if (text)
      testing::write_file(root_ / "Resources" / name, text);
    else
      fs::remove(root_ / "Resources" / name);
  }

  testing::Temporary_folder root_;
  std::unique_ptr<Installation> installation_;
};

const std::string heading = version_text() + "Find opdateringer på https://talvero.dk/opdateringer\n";
const std::string separator = "\n-----------\n\n";

TEST(about_texts_test, the_three_files_follow_the_version_with_crlf_read_as_line_breaks) {
  const Own_texts files("Betingelser\r\nlinje 2\r\n", "Licenser\n", "Version 1\r\n- første\r\n");
  // CRLF becomes LF: "Betingelser\r\nlinje 2\r\n" reads as "Betingelser\nlinje 2\n", with a
  // separator before it and before the licences.
  EXPECT_EQ(about_text(files.installation()), heading + separator + "Betingelser\nlinje 2\n" + separator + "Licenser\n");
  EXPECT_EQ(version_history_text(files.installation()),
            heading +
                "\nFejl i Talvero er omhyggeligt håndkodede og er skabt helt uden anvendelse af AI-teknologi\n\n" +
                separator + "Version 1\n- første\n");
}

// The installation is checked at start, so only an empty conditions file can be met here:
// the text ends where it would stand.
TEST(about_texts_test, an_empty_file_ends_its_text) {
  const Own_texts files("", "Licenser\n", "");
  // Though the licences file has text, nothing follows the separator after the heading.
  EXPECT_EQ(about_text(files.installation()), heading + separator);
  EXPECT_TRUE(version_history_text(files.installation()).ends_with(separator));
}

using Help_about_dialogue_test = testing::Book_dialogue_test;

// The text the dialogue's display shows.
std::string shown_text(Help_about_dialogue& dialogue) {
  // The buffer gives a malloc'd copy of its text, which must be released with free once copied.
  char* text = dialogue.display().buffer()->text();
  const std::string copy(text);
  free(text);
  return copy;
}

TEST_F(Help_about_dialogue_test, shows_the_about_text_and_the_version_history_without_carriage_returns) {
  const Own_texts files("Betingelser for brug\r\nlinje 2\r\n", "Licenser\r\n", "Versionshistorik\r\n");
  // Declared before the dialogue, so it is destroyed after it.
  const Modal_scope scope;
  Help_about_dialogue dialogue(files.installation());
  testing::show_and_wait(dialogue);
  EXPECT_EQ(shown_text(dialogue), about_text(files.installation()));
  EXPECT_NE(shown_text(dialogue).find("Betingelser for brug\nlinje 2\n"), std::string::npos);
  // No carriage return survives from the CRLF files.
  EXPECT_EQ(shown_text(dialogue).find('\r'), std::string::npos);
  click(*find_button(dialogue, "Versionshistorik"));
  EXPECT_TRUE(shown_text(dialogue).ends_with("Versionshistorik\n"));
  click(*find_button(dialogue, "Om Talvero"));
  EXPECT_NE(shown_text(dialogue).find("Licenser\n"), std::string::npos);
  // Enter closes the dialogue.
  testing::press_key(dialogue, FL_Enter);
  EXPECT_FALSE(dialogue.shown());
}

// The fixture's installation over the program's own resources, not written by the test.
TEST_F(Help_about_dialogue_test, the_installations_own_texts_are_readable) {
  const Modal_scope scope;
  Help_about_dialogue dialogue(installation);
  testing::show_and_wait(dialogue);
  testing::save_screenshot(dialogue, "om_talvero");
  // What the user reads first: the version, then the installation's conditions.
  EXPECT_EQ(shown_text(dialogue), about_text(installation));
  EXPECT_TRUE(shown_text(dialogue).starts_with(version_text())) << shown_text(dialogue);
  click(*find_button(dialogue, "Versionshistorik"));
  testing::save_screenshot(dialogue, "om_talvero_versionshistorik");
  EXPECT_EQ(shown_text(dialogue), version_history_text(installation));
  EXPECT_NE(shown_text(dialogue).find("Fejl i Talvero er omhyggeligt håndkodede"), std::string::npos);
  click(*find_button(dialogue, "Om Talvero"));
  EXPECT_EQ(shown_text(dialogue), about_text(installation));
}

}  // namespace
}  // namespace valnor
