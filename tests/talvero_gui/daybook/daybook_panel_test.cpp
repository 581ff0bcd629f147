#include "talvero_gui/daybook/daybook_panel.h"

#include "talvero_gui/daybook/daybook_view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Daybook_view_test;
using testing::sale_line;

// What the user sees opening the daybook of a book in each state: the notices, in their
// order, and what the button area offers.
TEST_F(Daybook_view_test, the_notices_and_buttons_follow_the_books_state) {
  struct Case {
    const char* what;
    bool read_only;
    bool closed;
    bool allowed;
    bool post_close_pending;
    std::vector<std::string> notices;
    bool buttons;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"a plain book", false, false, false, false, {}, true, {}},
      {"write-protected", true, false, false, false, {"Regnskabet er skrivebeskyttet"}, false,
       {"Regnskabet er skrivebeskyttet"}},
      {"write-protected and closed: only the protection is told, both are labelled", true, true, false, false,
       {"Regnskabet er skrivebeskyttet"}, false, {"Regnskabet er skrivebeskyttet", "Regnskabet er afsluttet"}},
      {"closed, postings not allowed, post-close entries pending", false, true, false, true,
       {"Efterposteringer skal overføres!", "Regnskabet er afsluttet"}, false, {"Regnskabet er afsluttet"}},
      {"closed, postings allowed", false, true, true, false, {"Regnskabet er afsluttet"}, true, {}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book& book = open_book_with("Bog " + std::to_string(++number));
    if (c.post_close_pending) book.append_post_close_daybook_entries({testing::sale_line});
    if (c.closed) book.set_closed();
    if (c.read_only) book.set_read_only(true);
    temporary_settings.allow_closed_book_changes = c.allowed;
    // Each book is opened anew, and tells its state once more.
    host.contexts().daybook = {};
    testing::Shown_boxes boxes;
    Daybook_panel& panel = show_daybook();
    EXPECT_EQ(boxes.titles(), c.notices);
    if (c.closed && !c.read_only) {
      const std::string& text = boxes.boxes.back().message;
      EXPECT_EQ(text.rfind(c.allowed ? "Dette regnskab er afsluttet.\n\nDu kan bogføre poster"
                                     : "Dette regnskab er afsluttet.\nDu kan derfor ikke ændre i kassekladden",
                           0),
                0u)
          << text;
    }
    EXPECT_EQ(panel.locked(), !c.buttons);
    EXPECT_EQ(testing::find_button(panel, "Bogfør kladden (F10)") != nullptr, c.buttons);
    EXPECT_EQ(testing::find_button(panel, "Check kladden og simulér bogføring (F8)") != nullptr, c.buttons);
    const std::vector<std::string> texts = testing::shown_texts(panel);
    for (const std::string& label : c.labels)
      EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    leave_view();
    temporary_settings.allow_closed_book_changes = false;
  }
}

TEST_F(Daybook_view_test, the_balance_lines_follow_every_change_and_the_lines_are_saved_on_leaving) {
  open_book_with("Bog");
  testing::Shown_boxes boxes;
  show_daybook();
  // An empty daybook is in balance; the accounts shown are the cash and the bank.
  EXPECT_EQ(balance_text(), "Kladden er i balance\n5300, Kasse: 0,00\n5310, Bank: 0,00\n");
  table().set_display_text(0, Daybook_table::voucher, "1");
  table().set_display_text(0, Daybook_table::date, "5/3 2024");
  table().set_display_text(0, Daybook_table::text, "Salg");
  table().set_display_text(0, Daybook_table::account, "1100");
  table().set_display_text(0, Daybook_table::credit, "125");
  testing::press_key(window(), FL_Right);
  EXPECT_EQ(balance_text(), "Kladden er ikke i balance; ubalancen er K 125,00\n5300, Kasse: 0,00\n5310, Bank: 0,00\n");
  table().set_display_text(0, Daybook_table::contra_account, "5310");
  testing::press_key(window(), FL_Right);
  EXPECT_EQ(balance_text(), "Kladden er i balance\n5300, Kasse: 0,00\n5310, Bank: D 125,00\n");
  // The account brought its VAT code.
  EXPECT_EQ(table().get_plain_text(0, Daybook_table::vat_code), "S25");
  testing::save_screenshot(window(), "daybook_view");

  leave_view();
  const std::vector<Daybook_entry> saved = book().daybook();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], (Daybook_entry{"1", "2024-03-05", "Salg", "1100", "S25", "", "125,00", "5310"}));
  EXPECT_TRUE(boxes.boxes.empty());
}

// Lines the book cannot take (a full disk) make leaving fail in the daybook's own words, for
// whichever window shows it; the lines stay and are saved once the fault is gone.
TEST_F(Daybook_view_test, lines_the_book_refuses_stay_and_the_refusal_is_in_the_daybooks_words) {
  open_book_with("Bog");
  show_daybook();
  table().set_display_text(0, Daybook_table::voucher, "1");
  table().set_display_text(0, Daybook_table::text, "Salg");
  testing::press_key(window(), FL_Right);
  {
    const testing::Unwritable_file unwritable(book().folder() / "kassekladde.csv");
    try {
      panel().save_before_leaving();
      ADD_FAILURE() << "the refusal did not reach the caller";
    } catch (const Panel::not_saved& refusal) {
      const std::string message = refusal.what();
      EXPECT_EQ(refusal.title(), "Fejl ved gemning af kassekladde");
      EXPECT_TRUE(message.starts_with("Fejl ved gemning af kassekladde:\nFejl ved skrivning af kassekladde")) << message;
      EXPECT_TRUE(message.ends_with("\n\nKassekladden vises fortsat med alle linjer. Afhjælp fejlen, og prøv igen."))
          << message;
    }
  }
  EXPECT_TRUE(book().daybook().empty());
  leave_view();
  ASSERT_EQ(book().daybook().size(), 1u);
  EXPECT_EQ(book().daybook()[0].tekst, "Salg");
}

// Shown as the main window shows a view, with nobody clicking it first, the daybook's table
// has the keys: the arrows move, and typing edits.
TEST_F(Daybook_view_test, the_shown_daybook_answers_the_keys_at_once) {
  open_book_with("Bog", {sale_line});
  show_view<Daybook_panel>(Now_showing_type::daybook);
  EXPECT_EQ(Fl::focus(), &table());
  table().cursor_to(0, Daybook_table::text);
  testing::press_key(window(), FL_Down);
  EXPECT_EQ(table().cursor_position().row, 1);
  testing::press_key(window(), 'K');
  EXPECT_TRUE(table().is_editing());
  testing::press_key(window(), FL_Enter);
  EXPECT_EQ(table().get_plain_text(1, Daybook_table::text), "K");
}

// The voucher files' dialogue comes from another library, through the view catalogue; until
// it is there, its button is not offered.
TEST_F(Daybook_view_test, f4_opens_the_installed_voucher_files_dialogue_on_the_daybooks_own_list) {
  open_book_with("Bog", {sale_line});
  const char* const caption = "Vis/tilføj/fjern bilagsfiler (F4)";
  ASSERT_NE(testing::find_button(show_daybook(), caption), nullptr);
  EXPECT_FALSE(testing::find_button(panel(), caption)->active());
  leave_view();

  std::vector<std::string> opened;
  install_voucher_files_dialogue(
      [&opened](Book& book, Daybook_vouchers* list, const Transaction_or_invoice_number& number,
                Voucher_files_owner owner) {
        opened.push_back(book.name() + (list ? ", egen liste" : "") + (number.is_valid() ? ", eget nummer" : "") +
                         (owner == Voucher_files_owner::daybook ? "" : ", faktura"));
      });
  show_daybook();
  EXPECT_TRUE(testing::find_button(panel(), caption)->active());
  testing::press_key(window(), FL_F + 4);
  install_voucher_files_dialogue({});
  EXPECT_EQ(opened, std::vector<std::string>{"Bog"});
}

TEST_F(Daybook_view_test, leaving_an_unchanged_daybook_writes_nothing_and_ctrl_z_takes_back_the_changes) {
  open_book_with("Bog", {sale_line});
  show_daybook();
  const auto stamp = std::filesystem::last_write_time(book().folder() / "stamdata.csv");
  table().set_display_text(0, Daybook_table::text, "Ændret");
  testing::press_key(window(), FL_Right);
  EXPECT_TRUE(table().dirty());
  testing::press_key(window(), 'z', FL_CTRL);
  EXPECT_FALSE(table().dirty());
  EXPECT_EQ(table().get_plain_text(0, Daybook_table::text), "Salg");
  leave_view();
  EXPECT_EQ(std::filesystem::last_write_time(book().folder() / "stamdata.csv"), stamp);
  EXPECT_EQ(book().daybook(), std::vector<Daybook_entry>{sale_line});
}

}  // namespace
}  // namespace valnor

namespace valnor {
namespace {

// Small files of each kind: the voucher types are told by their first bytes.
struct Dropped_fixture_files {
  Dropped_fixture_files() {
    testing::write_file(folder / "kvittering.pdf", "%PDF-1.4\n% bilag\n");
    testing::write_file(folder / "foto.png", std::string("\x89PNG\r\n\x1a\n", 8) + "billede");
    testing::write_file(folder / "noter.txt", "blot tekst\n");
  }
  std::filesystem::path operator/(const char* name) const { return folder / name; }
  testing::Temporary_folder folder;
};

std::vector<std::string> voucher_list(const Book& book) {
  std::vector<std::string> list;
  for (const Daybook_voucher_record& record : book.daybook_vouchers().voucher_list())
    list.push_back(record.transaction_number.to_text() + " " + record.original_filename.string());
  return list;
}

// A drop once stopped at the first file it could not take and told nothing of the rest.
TEST_F(Daybook_view_test, files_dropped_on_a_line_become_its_voucher_files_and_every_refusal_is_named) {
  open_book_with("Bog", {{"7", "2024-03-05", "Salg", "5310", "", "125,00", "", "1100"}});
  show_daybook();
  const Dropped_fixture_files files;
  testing::Shown_boxes boxes;
  drop_files(0, {files / "noter.txt", files / "kvittering.pdf", files / "foto.png"});
  EXPECT_EQ(voucher_list(book()), (std::vector<std::string>{"7 foto.png", "7 kvittering.pdf"}));
  ASSERT_EQ(boxes.titles(), (std::vector<std::string>{"Fejl ved tilføjelse af bilag", "Bilagsfiler tilføjet"}));
  EXPECT_EQ(boxes.boxes[0].message.rfind("Disse filer blev ikke tilføjet:\n\"noter.txt\": Filen ", 0), 0u)
      << boxes.boxes[0].message;
  EXPECT_EQ(boxes.boxes[1].message, "\"kvittering.pdf\" tilføjet til bilag 7\n\"foto.png\" tilføjet til bilag 7\n");
  EXPECT_EQ(table().cell_colours(0, Daybook_table::text, false, false, table().get_display_data(0, 2, true)),
            ui_style().marked_colours);

  // Beside the lines a drop belongs to no voucher, whatever the drop before it hit.
  boxes.boxes.clear();
  drop_files(-1, {files / "kvittering.pdf"});
  EXPECT_EQ(voucher_list(book()),
            (std::vector<std::string>{" kvittering.pdf", "7 foto.png", "7 kvittering.pdf"}));
  ASSERT_EQ(boxes.titles(), std::vector<std::string>{"Bilagsfiler tilføjet"});
  EXPECT_EQ(boxes.boxes[0].message, "\"kvittering.pdf\" tilføjet  uden bilagsnummer\n");
}

// A locked daybook once took dropped files all the same.
TEST_F(Daybook_view_test, a_locked_daybook_refuses_dropped_files_with_the_lock_notice) {
  struct Case {
    const char* what;
    bool read_only;
    const char* notice;
  };
  const Case cases[] = {{"write-protected", true, "Regnskabet er skrivebeskyttet"},
                        {"closed", false, "Regnskabet er afsluttet"}};
  const Dropped_fixture_files files;
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book& book = open_book_with("Bog " + std::to_string(++number), {sale_line});
    c.read_only ? book.set_read_only(true) : book.set_closed();
    testing::Shown_boxes boxes;
    show_daybook();
    boxes.boxes.clear();
    drop_files(0, {files / "kvittering.pdf"});
    EXPECT_TRUE(book.daybook_vouchers().voucher_list().empty());
    ASSERT_EQ(boxes.titles(), std::vector<std::string>{"Fejl ved tilføjelse af bilag"});
    EXPECT_EQ(boxes.boxes[0].message, c.notice);
    leave_view();
  }
}

// A book whose daybook was emptied by a posting, opened and left again: the new line's proposal
// alone writes nothing, so the book is not stamped as changed.
TEST_F(Daybook_view_test, leaving_a_daybook_whose_new_line_was_only_proposed_writes_nothing) {
  open_book_with("Bog");
  post({sale_line});
  show_daybook();
  const auto stamp = std::filesystem::last_write_time(book().folder() / "stamdata.csv");
  key_in_cell(0, Daybook_table::voucher, FL_Left);
  EXPECT_EQ(table().get_plain_text(0, Daybook_table::voucher), "2");
  EXPECT_FALSE(table().dirty());
  leave_view();
  EXPECT_EQ(std::filesystem::last_write_time(book().folder() / "stamdata.csv"), stamp);
  EXPECT_TRUE(book().daybook().empty());
}

}  // namespace
}  // namespace valnor
