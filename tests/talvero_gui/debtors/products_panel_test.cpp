/*
 * GUI tests that drive the products view of a debtor book through the fixture, checking both the
 * book's stored products and what the table and dialogue show. Each test opens a book, shows the
 * Products_panel, then clicks buttons or presses keys. When a product dialogue opens modally, it
 * is answered by a Modal_answers callback that must close it before the click returns. Message
 * boxes are caught by Shown_boxes, which records each one and answers it by window title with a
 * button number. Every test opens the book before showing the view and, where it reads boxes, sets
 * up Shown_boxes before the action that raises them.
 */
#include "talvero_gui/debtors/products_panel.h"

#include "talvero_gui/debtors/debtor_view_fixture.h"
#include "talvero_gui/debtors/edit_product_dialogue.h"
#include "talvero_gui/debtors/products_table.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/fields/any_input_field.h"

#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::make_product;
using Texts = std::vector<std::string>;

// The book keeps them in this order; the view lists them by shortcut.
const std::vector<Product> three_products = {make_product("p-kaffe", "Kaffe", "Kaffe, 1 kg", 1100),
                                             make_product("p-abo", "abonnement", "Abonnement", 1100),
                                             make_product("p-oel", "Øl", "Øl, kasse", 1100)};

class Products_panel_test : public testing::Debtor_view_test {
protected:
  Products_panel& show_products() { return show_view<Products_panel>(Now_showing_type::products); }
  // The reference dynamic_cast throws std::bad_cast if another view is showing, so a wrong view
  // fails the test instead of being used as a products panel.
  Products_panel& panel() { return dynamic_cast<Products_panel&>(View_test::panel()); }
  Products_table& table() { return panel().table(); }

  // Runs the panel's button with the product dialogue answered by the action.
  void with_dialogue(const char* caption, const std::function<void(Edit_product_dialogue&)>& answer) {
    // The callback gets the dialogue window while the click is still running; hiding a dialogue
    // that the answer left open lets the click return, and the test records a failure for it.
    testing::Modal_answers answers([&](Fl_Window& window) {
      answer(dynamic_cast<Edit_product_dialogue&>(window));
      if (window.shown()) {
        ADD_FAILURE() << "the dialogue is still open";
        window.hide();
      }
    });
    Fl_Button* button = testing::find_button(panel(), caption);
    // ASSERT_NE in a void helper returns only from the helper, so the calling test carries on
    // after a missing button.
    ASSERT_NE(button, nullptr) << caption;
    testing::click(*button);
    // Without this check, a button that never opens the dialogue would pass silently, since the
    // answer's own expectations would never run.
    EXPECT_TRUE(answers.answered()) << caption;
  }

  // Gives the shortcut column in display order, which is how the tests see the view's sorting.
  std::vector<std::string> shortcuts() { return testing::column_of(table(), Product_rows::genvej); }
};

// Types the text as the user does; an empty text deletes what the field held.
void retype(Generic_input_field& field, const std::string& text) {
  testing::type_into(field, text);
  if (text.empty()) testing::press_key(*field.top_window(), FL_BackSpace);
}

// The error colour may sit on the field itself or on the Fl_Input inside it, so either one counts
// as shown invalid.
bool shown_invalid(Generic_input_field& field) {
  return field.color() == rgb_to_fl_color(ui_style().invalid_colours.background) ||
         testing::find_widget<Fl_Input>(field)->color() == rgb_to_fl_color(ui_style().invalid_colours.background);
}

// Each rule the dialogue applies as the user types: the fields at fault in the error colour,
// the VAT code the account brings, and whether "&Gem" may save.
TEST_F(Products_panel_test, the_dialogue_checks_each_change_and_saves_only_a_product_that_may_be_saved) {
  struct Case {
    const char* what;
    std::string price;
    std::string account;
    std::string vat_code;
    bool may_save;
    std::string shown_account;  // the account field's text afterwards
    std::string shown_vat_code;
    std::string account_name;
    bool price_invalid;
    bool account_invalid;
    bool vat_code_invalid;
  };
  // The cases run in order on one open dialogue, and each retypes price, account and VAT code. For
  // example, the "tolv" case marks only the price, while account 1100 still brings S25 and its
  // name.
  const Case cases[] = {
      {"an income account fills an empty VAT code in", "12,5", "1100", "", true, "1100", "S25", "Salg af ydelser, Danmark", false, false,
       false},
      {"\"-\" is always accepted", "", "1100", "-", true, "1100", "-", "Salg af ydelser, Danmark", false, false, false},
      {"another code than the account's", "", "1100", "KFULD", false, "1100", "KFULD", "Salg af ydelser, Danmark", false, false, true},
      {"a sum account", "", "1190", "", false, "1190", "", "", false, true, false},
      {"a heading", "", "1010", "", false, "1010", "", "", false, true, false},
      {"an account that does not exist clears the VAT code", "", "77", "S25", false, "77", "", "", false, true,
       false},
      {"a price that is no amount", "tolv", "1100", "", false, "1100", "S25", "Salg af ydelser, Danmark", true, false, false},
  };
  // The book starts with no products, so after the save the new product is the only one in the
  // book.
  open_debtor_book({});
  show_products();
  with_dialogue("&Ny vare", [&](Edit_product_dialogue& dialogue) {
    EXPECT_FALSE(dialogue.save_button()->active()) << "an empty product cannot be saved";
    testing::type_into(dialogue.shortcut_field(), "Kaffe");
    testing::type_into(dialogue.text_field(), "Kaffe, 1 kg");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      retype(dialogue.price_field(), c.price);
      retype(dialogue.account_field(), c.account);
      retype(dialogue.vat_code_field(), c.vat_code);
      testing::type_into(dialogue.unit_field(), "kg");  // the last field reports its change as the focus leaves
      // check() and the save button's active state must agree in every case.
      EXPECT_EQ(dialogue.check(), c.may_save);
      EXPECT_EQ(dialogue.save_button()->active() != 0, c.may_save);
      EXPECT_EQ(dialogue.account_field().get_text(), c.shown_account);
      EXPECT_EQ(dialogue.vat_code_field().get_text(), c.shown_vat_code);
      EXPECT_EQ(std::string(dialogue.account_name().label()), c.account_name);
      EXPECT_EQ(shown_invalid(dialogue.price_field()), c.price_invalid);
      EXPECT_EQ(shown_invalid(dialogue.account_field()), c.account_invalid);
      EXPECT_EQ(shown_invalid(dialogue.vat_code_field()), c.vat_code_invalid);
    }
    // The final entry empties the VAT code so account 1100 fills in S25 again, which the saved
    // product then carries. The price "1234,5" is shown as "1.234,50" once the focus leaves it.
    testing::type_into(dialogue.price_field(), "1234,5");
    testing::type_into(dialogue.account_field(), "1100");
    retype(dialogue.vat_code_field(), "");
    testing::type_into(dialogue.unit_field(), "kg");
    EXPECT_EQ(dialogue.price_field().get_text(), "1.234,50");
    testing::save_screenshot(dialogue, "product_new");
    testing::click_button_or_close(dialogue, "&Gem");
  });
  ASSERT_EQ(book().products().size(), 1u);
  const Product& saved = book().products().front();
  EXPECT_EQ(saved.genvej, "Kaffe");
  EXPECT_EQ(saved.enhedspris, Money(1234.5));
  EXPECT_EQ(saved.enhed, "kg");
  EXPECT_EQ(saved.konto, Account_number(1100));
  EXPECT_EQ(saved.momskode, "S25");
  // 36 is the length of a UUID in its usual hyphenated text form.
  EXPECT_EQ(saved.uuid.size(), 36u);
  // The new product becomes the table's selection.
  EXPECT_EQ(table().selected_products().front().uuid, saved.uuid);
}

TEST_F(Products_panel_test, an_account_other_than_income_is_saved_only_when_the_user_confirms_it) {
  open_debtor_book({});
  show_products();
  struct Case {
    const char* account;
    const char* answer;
    std::string question_end;
    bool saved;
  };
  const Case cases[] = {
      {"1210", "Nej hov, det er en fejl (Esc)", "Denne konto anvendes normalt til udgifter", false},
      {"5310", "&Ja, det er meningen", "Denne konto er en statuskonto", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    testing::Shown_boxes boxes;
    // Button numbers count from 1 in the order checked below: 2 picks "&Ja, det er meningen", and
    // 1 picks the refusal.
    boxes.answers["Talvero"] = std::string(c.answer) == "&Ja, det er meningen" ? 2 : 1;
    bool open_after_question = false;
    with_dialogue("&Ny vare", [&](Edit_product_dialogue& dialogue) {
      testing::type_into(dialogue.shortcut_field(), std::string("vare ") + c.account);
      testing::type_into(dialogue.text_field(), "Vare");
      testing::type_into(dialogue.account_field(), c.account);
      testing::type_into(dialogue.unit_field(), "stk");
      testing::click_button_or_close(dialogue, "&Gem");
      // After a refusal the dialogue stays open, so the user can change the account. It is then
      // closed with "Fortryd (Esc)" so that with_dialogue sees it closed.
      open_after_question = dialogue.shown();
      if (open_after_question) testing::click_button_or_close(dialogue, "Fortryd (Esc)");
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const Message_box& question = boxes.boxes[0];
    // rfind with start position 0 can only match at the beginning, so comparing the result with 0
    // tests that the message starts with this text.
    EXPECT_EQ(question.message.rfind("Du har angivet, at indtægter ved salg af varen\nskal posteres på konto " +
                                         std::string(c.account) + ", \"",
                                     0),
              0u);
    EXPECT_TRUE(question.message.ends_with(c.question_end)) << question.message;
    EXPECT_EQ(question.buttons[0], "Nej hov, det er en fejl (Esc)");
    EXPECT_EQ(question.buttons[1], "&Ja, det er meningen");
    EXPECT_EQ(open_after_question, !c.saved);
    EXPECT_EQ(book().products().size(), c.saved ? 1u : 0u);
  }
}

TEST_F(Products_panel_test, lists_by_shortcut_and_changes_the_book_only_for_a_changed_product) {
  open_debtor_book({}, {}, {}, three_products);
  show_products();
  // The book holds Kaffe, abonnement, Øl. The view puts lowercase "abonnement" before "Kaffe", so
  // the sorting does not put capitals first.
  EXPECT_EQ(shortcuts(), (Texts{"abonnement", "Kaffe", "Øl"}));
  EXPECT_EQ(testing::rows_of(table())[1], (Texts{"Kaffe", "Kaffe, 1 kg", "stk", "100,00", "1100", "S25"}));
  testing::save_screenshot(window(), "products_view");

  // Opening and saving without a change: the book keeps its order, which an update changes.
  table().go_to_row(1);
  with_dialogue("&Redigér vare", [](Edit_product_dialogue& dialogue) {
    EXPECT_EQ(dialogue.label(), std::string("Talvero - Firma - Redigér vare"));
    testing::click_button_or_close(dialogue, "&Gem");
  });
  // The product vector is equal to the one the book started with, so a save without changes leaves
  // it and its order untouched.
  EXPECT_EQ(book().products(), three_products);
  EXPECT_EQ(book().products().front().uuid, "p-kaffe");

  with_dialogue("&Redigér vare", [](Edit_product_dialogue& dialogue) {
    testing::type_into(dialogue.text_field(), "Kaffe, 2 kg");
    testing::type_into(dialogue.unit_field(), "pose");
    testing::click_button_or_close(dialogue, "&Gem");
  });
  // A real change moves the product to the end of the book but keeps its uuid, and the table's
  // selection follows it.
  EXPECT_EQ(book().products().back().tekst, "Kaffe, 2 kg");
  EXPECT_EQ(book().products().back().uuid, "p-kaffe");
  EXPECT_EQ(table().selected_products().front().uuid, "p-kaffe");

  // A shortcut that is taken: the book's refusal, and the cursor on the first row.
  testing::Shown_boxes boxes;
  // "Øl" is already taken, so the book refuses the add; the box shows its reason, and the cursor
  // goes to row 0.
  with_dialogue("&Ny vare", [](Edit_product_dialogue& dialogue) {
    testing::type_into(dialogue.shortcut_field(), "Øl");
    testing::type_into(dialogue.text_field(), "Andet øl");
    testing::type_into(dialogue.account_field(), "1100");
    testing::type_into(dialogue.unit_field(), "stk");
    testing::click_button_or_close(dialogue, "&Gem");
  });
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "Fejl ved tilføjelse af vare:\nEn vare med genvej \"Øl\" findes allerede.");
  EXPECT_EQ(book().products().size(), 3u);
  EXPECT_EQ(table().cursor_position().row, 0);

  // Shown only: nothing to change, and the book is not asked.
  table().go_to_row(2);
  bool read_only = false;
  // Opening the read-only dialogue by mouse also runs modally, so its answer has to be in place
  // before the click.
  testing::Modal_answers shown([&](Fl_Window& window) {
    auto& dialogue = dynamic_cast<Edit_product_dialogue&>(window);
    testing::type_into(dialogue.text_field(), "noget andet");
    // The typed text does not change the field, and there is no save button, which is what
    // shown-only means here.
    read_only = dialogue.text_field().get_text() == "Øl, kasse" && dialogue.save_button() == nullptr;
    testing::click_button_or_close(dialogue, "Luk (Esc)");
  });
  // The y position is the header plus two and a half row heights, which is the middle of row 2
  // ("Øl" in the sorted list).
  testing::click_at(table(), 20, table().col_header_height() + table().row_height(0) * 5 / 2, FL_LEFT_MOUSE, true);
  EXPECT_TRUE(shown.answered());
  EXPECT_TRUE(read_only);
  EXPECT_EQ(book().products().size(), 3u);

  // Leaving with a product selected and coming back puts the cursor on it.
  leave_view();
  // Leaving the view stores the selected product's uuid in the host's contexts, and showing the
  // view again puts the cursor back on it.
  EXPECT_EQ(host.contexts().product_focus_uuid, "p-oel");
  show_products();
  EXPECT_EQ(table().selected_products().front().uuid, "p-oel");
}

TEST_F(Products_panel_test, deleting_asks_first_and_a_refusal_leaves_the_others_to_be_deleted) {
  open_debtor_book({}, {}, {}, three_products);
  show_products();
  table().go_to_row(0);
  // Two shift-downs from row 0 extend the selection over all three rows.
  testing::press_key(window(), FL_Down, FL_SHIFT);
  testing::press_key(window(), FL_Down, FL_SHIFT);
  ASSERT_EQ(table().selected_products().size(), 3u);
  testing::Shown_boxes boxes;
  testing::press_key(window(), FL_Delete);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The confirmation lists the products in the view's order, one per line as shortcut and text.
  EXPECT_EQ(boxes.boxes[0].message, "Bekræft sletning af:\nabonnement: Abonnement\nKaffe: Kaffe, 1 kg\nØl: Øl, kasse\n");
  EXPECT_EQ(book().products().size(), 3u);

  // The book refuses one of them (gone behind the view's back); the other two go.
  book().delete_products(three_products[0]);
  // Answer 2 confirms the deletion. Box 0 was the first confirmation, which was not confirmed; box
  // 1 is this confirmation and box 2 is the book's refusal for the product already gone.
  boxes.answers["Talvero"] = 2;
  testing::press_key(window(), FL_Delete);
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[2].message, "Fejl ved sletning af vare:\nIntern fejl: vare ikke fundet");
  EXPECT_TRUE(book().products().empty());
  // The two remaining products are deleted despite the refusal, and the table is left with no
  // rows.
  EXPECT_EQ(table().number_rows(), 0);
}

TEST_F(Products_panel_test, a_write_protected_book_offers_no_editing_and_no_deleting) {
  open_debtor_book({}, {}, {}, three_products);
  book().set_read_only(true);
  show_products();
  // "&Ny vare" is still found on a write-protected book; only editing and deleting are removed.
  EXPECT_NE(testing::find_button(panel(), "&Ny vare"), nullptr);
  EXPECT_EQ(testing::find_button(panel(), "&Redigér vare"), nullptr);
  EXPECT_EQ(testing::find_button(panel(), "Slet vare (DEL)"), nullptr);
  // On the write-protected book, the context menu offers only the copy items.
  EXPECT_EQ(testing::menu_texts(table().context_menu_items(0, 0, Table_position::cell, Table_selection{0, 1, 0, 6})),
            (Texts{"Kopiér", "Kopiér alt"}));
  testing::Shown_boxes boxes;
  testing::press_key(window(), FL_Delete);
  // On the write-protected book, Delete raises no confirmation box.
  EXPECT_TRUE(boxes.boxes.empty());
  leave_view();

  book().set_read_only(false);
  show_products();
  EXPECT_EQ(testing::menu_texts(table().context_menu_items(0, 0, Table_position::cell, Table_selection{0, 1, 0, 6})),
            (Texts{"&Redigér vare", "&Slet vare|", "Kopiér", "Kopiér alt"}));
}

TEST_F(Products_panel_test, the_view_and_the_dialogue_fit_the_screen_at_the_largest_text_size) {
  open_debtor_book({}, {}, {}, three_products);
  // trying_out stays alive until the test ends, so the rescale below happens inside its scope.
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  show_products();
  testing::save_screenshot(window(), "products_view_largest_text");
  table().go_to_row(1);
  with_dialogue("&Redigér vare", [](Edit_product_dialogue& dialogue) {
    // The dialogue must be no wider than 1280 at the largest text size, with its save button
    // wholly inside it.
    EXPECT_LE(dialogue.w(), 1280);
    Fl_Button* save = dialogue.save_button();
    EXPECT_LE(save->x() + save->w(), dialogue.w());
    EXPECT_LE(save->y() + save->h(), dialogue.h());
    testing::save_screenshot(dialogue, "product_edited_largest_text");
    testing::click_button_or_close(dialogue, "Fortryd (Esc)");
  });
}

}  // namespace
}  // namespace valnor
