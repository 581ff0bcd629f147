#include "talvero_gui/shell/talvero_main_window.h"

#include "gui_support/dialogue_answers.h"
#include "main_window_fixture.h"
#include "support/closed_path.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_gui/shell/new_book_dialogue.h"
#include "talvero_gui/shell/simple_selection_table.h"

#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::click;
using testing::find_button;
using testing::press_key;
using testing::type_into;
using V = Now_showing_type;

class Book_commands_test : public testing::Main_window_test {
protected:
  // Until the view the command left for later is on screen.
  void wait_for(V kind) {
    EXPECT_TRUE(testing::run_until([&] { return window().showing() == kind; })) << now_showing_text(kind);
  }

  // The book list on screen, with the cursor on the row of the name.
  Simple_selection_table& book_list_at(const std::string& name) {
    window().show_book_select();
    testing::show_and_wait(window());
    Simple_selection_table& table = *window().book_select_table();
    while (table.get_result() != name && table.cursor_position().row + 1 < table.number_rows())
      press_key(window(), FL_Down);
    EXPECT_EQ(table.get_result(), name);
    return table;
  }

  // Stamps the master data of the book in the folder as a backup and a later change would.
  void stamp(const std::string& folder, const char* last_backup, const char* last_update) {
    const std::filesystem::path file = data_folder() / folder / "stamdata.csv";
    Book_metadata metadata = read_book_metadata(file);
    if (last_backup) metadata.set("Senest sikkerhedskopieret", last_backup);
    metadata.set("Senest opdateret", last_update);
    write_book_metadata(file, false, metadata);
  }
};

// Filled in by the user as the dialogue comes: a name, a period, the first standard chart.
testing::Modal_answers new_book_answer(const std::string& name) {
  return testing::Modal_answers([name](Fl_Window& window) {
    auto& dialogue = dynamic_cast<New_book_dialogue&>(window);
    type_into(dialogue.name_field(), name);
    type_into(dialogue.start_field(), "1/1 2024");
    type_into(dialogue.end_field(), "31/12 2024");
    press_key(dialogue, FL_Enter);
  });
}

TEST_F(Book_commands_test, a_new_book_is_made_from_the_book_list_and_opens_on_the_daybook) {
  testing::show_and_wait(window());
  {
    const testing::Shown_boxes shown;
    const testing::Modal_answers answer = new_book_answer("Firma 2024");
    click(*find_button(window(), "Opret &nyt regnskab"));
    EXPECT_EQ(answer.title(), "Opret nyt regnskab");
    wait_for(V::daybook);
    EXPECT_TRUE(shown.boxes.empty());
  }
  EXPECT_EQ(window().book().name(), "Firma 2024");
  EXPECT_STREQ(window().label(), "Talvero - Firma 2024 - Kassekladde");

  // From a view the command goes by the book list, which closes the open book; cancelling
  // leaves the list with no book.
  const testing::Modal_answers answer([this](Fl_Window& dialogue) {
    EXPECT_EQ(window().showing(), V::select);
    EXPECT_FALSE(window().book().is_valid());
    press_key(dialogue, FL_Escape);
  });
  press_key(window(), 'n', FL_CTRL);
  EXPECT_TRUE(answer.answered());
  wait_for(V::select);
  EXPECT_FALSE(window().book().is_valid());
  EXPECT_EQ(window().user_files().get_book_names(), std::vector<std::string>{"Firma 2024"});
}

// With no book yet, Enter makes the first.
TEST_F(Book_commands_test, enter_makes_the_first_book) {
  testing::show_and_wait(window());
  const testing::Modal_answers answer = new_book_answer("Første");
  press_key(window(), FL_Enter);
  wait_for(V::daybook);
  EXPECT_EQ(window().book().name(), "Første");
}

TEST_F(Book_commands_test, a_book_in_use_by_another_running_copy_is_not_opened) {
  create_book("Firma 2024");
  const testing::Lock_held_elsewhere other(data_folder() / "~1.lock");
  ASSERT_TRUE(other.held());
  book_list_at("Firma 2024");
  const testing::Shown_boxes shown;
  press_key(window(), FL_Enter);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Fejl ved indlæsning af regnskab");
  EXPECT_EQ(shown.boxes[0].message, "Regnskabet \"Firma 2024\" kunne ikke indlæses\nRegnskabet er i brug");
  EXPECT_EQ(shown.boxes[0].icon, "!");
  bool list_again = false;
  dispatch_later([&] { list_again = window().showing() == V::select; });
  EXPECT_TRUE(testing::run_until([&] { return list_again; }));
  EXPECT_FALSE(window().book().is_valid());
}

// A book whose folder the file system refuses is not opened, and the box says why in Danish,
// not in the standard library's English.
TEST_F(Book_commands_test, a_book_the_file_system_refuses_is_not_opened_and_the_reason_is_danish) {
  create_book("Firma 2024");
  const std::filesystem::path vouchers = data_folder() / "1" / "kladdebilag";
  std::filesystem::remove_all(vouchers);
  testing::write_file(vouchers, "ingen mappe");
  book_list_at("Firma 2024");
  const testing::Shown_boxes shown;
  press_key(window(), FL_Enter);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].message, "Regnskabet \"Firma 2024\" kunne ikke indlæses\nFejl ved filen eller mappen \"" +
                                        vouchers.string() + "\"\nMappen findes ikke.");
  EXPECT_FALSE(window().book().is_valid());
}

// Opening a book lists its voucher folder; one its user may not read is named with the reason
// for that, not with a reason for writing.
TEST_F(Book_commands_test, a_book_whose_voucher_folder_may_not_be_read_is_not_opened_and_says_why) {
  create_book("Firma 2024");
  const std::filesystem::path vouchers = data_folder() / "1" / "kladdebilag";
  const testing::Without_file_privileges user;
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  const testing::Closed_path closed(vouchers);
  book_list_at("Firma 2024");
  const testing::Shown_boxes shown;
  press_key(window(), FL_Enter);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Fejl ved indlæsning af regnskab");
  EXPECT_EQ(shown.boxes[0].message, "Regnskabet \"Firma 2024\" kunne ikke indlæses\nFejl ved filen eller mappen \"" +
                                        vouchers.string() +
                                        "\"\nDer er ikke adgang til at se, hvad mappen indeholder.");
  EXPECT_FALSE(window().book().is_valid());
}

// A lock file left by a run under another user, or a book file its user may not read: the book
// is neither "in use" nor damaged, and the box names the file and the reason for what was tried.
TEST_F(Book_commands_test, a_book_whose_lock_file_or_master_data_may_not_be_opened_is_not_opened_and_says_why) {
  create_book("Firma 2024");
  const std::filesystem::path lock_file = data_folder() / "~1.lock";
  const std::filesystem::path master_data = data_folder() / "1" / "stamdata.csv";
  testing::write_file(lock_file, "");
  const testing::Without_file_privileges user;
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  const std::string lead = "Regnskabet \"Firma 2024\" kunne ikke indlæses\n";
  struct Case {
    std::filesystem::path closed;
    std::string message;
  };
  const Case cases[] = {
      {lock_file, lead + "Låsning af \"" + (data_folder() / "1").string() + "\" mislykkedes, da låsefilen \"" +
                      lock_file.string() + "\" ikke kunne åbnes\nDer er ikke adgang til at skrive her."},
      {master_data, lead + "Fejl ved læsning af metadata fil \"" + master_data.string() +
                        "\": Kunne ikke åbne filen \"" + master_data.string() +
                        "\"\nDer er ikke adgang til at læse filen eller mappen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    const testing::Closed_path closed(c.closed);
    book_list_at("Firma 2024");
    const testing::Shown_boxes shown;
    press_key(window(), FL_Enter);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Fejl ved indlæsning af regnskab");
    EXPECT_EQ(shown.boxes[0].message, c.message);
    EXPECT_FALSE(window().book().is_valid());
  }
}

TEST_F(Book_commands_test, an_opened_book_is_recommended_a_backup_unless_it_has_one_since_its_last_change) {
  struct Case {
    const char* description;
    const char* last_backup;  // nullptr: never
    const char* last_update;
    const char* recommendation;  // nullptr: none
  };
  const Case cases[] = {
      {"never backed up", nullptr, "2024-03-01T10:00:00", "Du bør oprette en sikkerhedskopi af dette regnskab"},
      {"changed since", "2024-03-01T10:00:00", "2024-03-01T10:00:01",
       "Dette regnskab er ikke blevet sikkerhedskopieret siden sidste ændringer\nDu bør oprette en sikkerhedskopi"},
      {"backed up as changed", "2024-03-01T10:00:00", "2024-03-01T10:00:00", nullptr},
      {"backed up since", "2024-04-01T08:00:00", "2024-03-01T10:00:00", nullptr},
  };
  create_book("Firma 2024");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    stamp("1", c.last_backup, c.last_update);
    book_list_at("Firma 2024");
    const testing::Shown_boxes shown;
    press_key(window(), FL_Enter);
    wait_for(V::daybook);
    if (c.recommendation) {
      ASSERT_EQ(shown.boxes.size(), 1u);
      EXPECT_EQ(shown.boxes[0].title, "Sikkerhedskopiering anbefales");
      EXPECT_EQ(shown.boxes[0].message, c.recommendation);
      EXPECT_EQ(shown.boxes[0].timeout_seconds, -1.0);
    } else {
      EXPECT_TRUE(shown.boxes.empty());
    }
    window().file_open_handler();
  }
}

// The Delete button's panel goes with the list it shows again: only after its handler has
// returned (an ASan run of this test sees no use of freed memory).
TEST_F(Book_commands_test, deleting_three_books_with_the_second_in_use_deletes_the_other_two) {
  for (const char* name : {"A 2024", "B 2024", "C 2024"}) create_book(name);
  const testing::Lock_held_elsewhere other(data_folder() / "~2.lock");
  ASSERT_TRUE(other.held());
  book_list_at("A 2024");
  press_key(window(), FL_Down, FL_SHIFT);
  press_key(window(), FL_Down, FL_SHIFT);
  testing::Shown_boxes shown;
  shown.answers["Talvero"] = 2;  // "Sle&t"
  click(*find_button(window(), "Slet valgte regnskab (DEL)"));
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[0].message, "Bekræft sletning af følgende regnskaber:\nA 2024\nB 2024\nC 2024\n");
  EXPECT_EQ(shown.boxes[0].buttons[0], "Nej, fortryd (Esc)");
  EXPECT_EQ(shown.boxes[0].buttons[1], "Sle&t");
  EXPECT_EQ(shown.boxes[1].title, "Fejl ved sletning af regnskab");
  EXPECT_EQ(shown.boxes[1].message, "Regnskabet \"B 2024\" kunne ikke slettes\nRegnskabet er i brug");
  EXPECT_EQ(window().user_files().get_book_names(), std::vector<std::string>{"B 2024"});
  EXPECT_FALSE(std::filesystem::exists(data_folder() / "1"));
  EXPECT_FALSE(std::filesystem::exists(data_folder() / "3"));
  wait_for(V::select);
  ASSERT_TRUE(testing::run_until([&] {
    return window().book_select_table() && window().book_select_table()->number_rows() == 1;
  }));
}

TEST_F(Book_commands_test, deleting_is_confirmed_first) {
  create_book("A 2024");
  book_list_at("A 2024");
  testing::Shown_boxes shown;
  shown.answers["Talvero"] = 1;  // "Nej, fortryd (Esc)"
  press_key(window(), FL_Delete);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(window().user_files().get_book_names(), std::vector<std::string>{"A 2024"});
}

}  // namespace
}  // namespace valnor
