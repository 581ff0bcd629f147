/*
 * Tests for the customer and product display-and-input fields, each built into a small window by a
 * typed fixture with a label before it and an input field after it. A test types into the field as
 * a user does, or opens its selection list and answers that modal window from a callback. It then
 * checks the field's text, resting label, validity, chosen record, focus and how often the owner's
 * callback ran. The owner's callback is the one the fixture passes as the field's last constructor
 * argument, so `owner_calls` counts the changes the field reports.
 */
#include "talvero_gui/debtors/customer_display_and_input.h"
#include "talvero_gui/debtors/product_display_and_input.h"

#include "talvero_gui/debtors/customer_input_field.h"
#include "talvero_gui/debtors/customer_table.h"
#include "talvero_gui/debtors/debtor_view_fixture.h"
#include "talvero_gui/debtors/product_input_field.h"
#include "talvero_gui/debtors/products_table.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::make_customer;
using testing::make_product;
using Texts = std::vector<std::string>;

// A field as a dialogue holds it: a label before it and another field after it, so that the
// focus can leave it; the owner's callback counts its calls.
template <class Field>
class Field_test : public testing::Debtor_view_test {
protected:
  // The window, and the widgets it holds, is destroyed before the base fixture tears down what it
  // set up, so the field never outlives it.
  void TearDown() override {
    window_.reset();
    testing::Debtor_view_test::TearDown();
  }

  template <class... Arguments>
  Field& build(Arguments&&... arguments) {
    const Ui_style& style = ui_style();
    // Three row heights give room for the one row of label, field and next field.
    window_ = std::make_unique<Window>(style.dialogue_width, 3 * style.row_height, "Felt");
    Place place;
    create<Label>(&place, style.width_10, style.widget_height, "Felt:", one_line_alignment);
    // The test's own arguments come first and the owner callback always last; `owner_` is declared
    // before `window_`, so it is destroyed after the field that calls it.
    field_ = create<Field>(&place, style.width_40, style.widget_height, std::forward<Arguments>(arguments)...,
                           &owner_);
    // This field gives Tab a widget to move the focus to, so the field under test is left and
    // reports its change.
    next_ = create<Any_input_field>(&place, style.width_15, style.widget_height, nullptr);
    // Ends the window's group so widgets made later are not added to it.
    window_->end();
    testing::show_and_wait(*window_);
    return *field_;
  }

  Field& field() { return *field_; }
  Window& field_window() { return *window_; }
  // The input of the field, where the user types.
  Fl_Input& typed_input() { return *testing::find_widget<Fl_Input>(*field_); }

  // Types into the field as a user does: click into it, type, leave it with Tab.
  void type_and_leave(const std::string& text) {
    testing::click(*field_);
    // On failure this returns from the helper only, and the typing below is skipped.
    ASSERT_TRUE(field_->editing());
    testing::type_into(typed_input(), text);
    // Leaving with Tab is what makes the field take the typed text and call the owner.
    testing::press_key(*window_, FL_Tab);
  }

  std::string label_text() const { return field_->display_label().label(); }

  // Tests compare this with a snapshot, since calls add up over the whole test.
  int owner_calls = 0;

private:
  Callback owner_{[this] { ++owner_calls; }};
  std::unique_ptr<Window> window_;
  Field* field_ = nullptr;
  Any_input_field* next_ = nullptr;
};

using Customer_field_test = Field_test<Customer_display_and_input>;
using Product_field_test = Field_test<Product_display_and_input>;

// The shortcuts are "ida", "abe" and "Åge", and the third values are the names the field should
// show.
const std::vector<Customer> customers = {make_customer("u-ida", "ida", "Ida Hansen"),
                                         make_customer("u-abe", "abe", "Abe ApS"),
                                         make_customer("u-aage", "Åge", "Åge Ås")};

TEST_F(Customer_field_test, a_typed_shortcut_or_name_turns_into_the_customers_name_and_calls_the_owner) {
  struct Case {
    const char* typed;
    std::string text;  // the field's text and label afterwards
    std::string customer;
  };
  // The cases run in order on one field, so each one types over what the case before it left.
  const Case cases[] = {
      {"  IDA ", "Ida Hansen", "u-ida"},   // a shortcut, letter case and blanks aside
      {"abe aps", "Abe ApS", "u-abe"},     // a name
      {"ingen", "ingen", ""},              // no customer: the text is kept as typed
  };
  Book& book = open_debtor_book(customers);
  build(book);
  EXPECT_FALSE(field().editing());
  // Checked before any typing, while the field still holds its empty starting text.
  EXPECT_FALSE(field().is_valid()) << "the empty text names no customer";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The count before this case, so that each case expects exactly one more call.
    const int calls = owner_calls;
    type_and_leave(c.typed);
    EXPECT_EQ(owner_calls, calls + 1);
    EXPECT_EQ(field().get_text(), c.text);
    EXPECT_EQ(label_text(), c.text);
    EXPECT_EQ(field().get_customer().internal_uuid, c.customer);
    // Valid exactly when a customer was found; for "ingen" the text stays but the uuid is empty.
    EXPECT_EQ(field().is_valid(), !c.customer.empty());
    // At rest again: the label shows, the input does not.
    EXPECT_FALSE(field().editing());
    EXPECT_TRUE(field().display_label().visible());
    EXPECT_FALSE(typed_input().visible_r());
  }
  testing::save_screenshot(field_window(), "customer_field_at_rest");
}

TEST_F(Customer_field_test, a_click_shows_the_input_with_the_focus_and_tab_shows_the_label_again) {
  Book& book = open_debtor_book(customers);
  build(book);
  // `set_text` resolves the shortcut, so "ida" shows as "Ida Hansen". The check at the end shows
  // it calls no owner.
  field().set_text("ida");
  EXPECT_EQ(label_text(), "Ida Hansen");
  testing::click(field());
  EXPECT_TRUE(field().editing());
  EXPECT_TRUE(typed_input().visible_r());
  EXPECT_FALSE(field().display_label().visible());
  EXPECT_EQ(Fl::focus(), &typed_input());
  testing::save_screenshot(field_window(), "customer_field_editing");
  testing::press_key(field_window(), FL_Tab);
  EXPECT_FALSE(field().editing());
  EXPECT_TRUE(field().display_label().visible());
  // The text was set before the click and not changed by typing, so Tab reports nothing.
  EXPECT_EQ(owner_calls, 0) << "an unchanged text reports no change";

  // A read-only field stays at rest.
  field().set_read_only(true);
  testing::click(field());
  EXPECT_FALSE(field().editing());
}

TEST_F(Customer_field_test, the_list_offers_every_customer_by_shortcut_and_puts_the_chosen_name_in_the_field) {
  Book& book = open_debtor_book(customers);
  build(book);
  Texts shortcuts;
  Texts headings;
  Texts menu;
  {
    // This runs when the list window opens modally, and the inner braces end `answers` before the
    // cancel step below.
    testing::Modal_answers answers([&](Fl_Window& window) {
      auto& list = dynamic_cast<Selection_window<Customer_table>&>(window).table();
      shortcuts = testing::column_of(list, Customer_rows::genvej);
      for (int column = 0; column < list.number_columns(); ++column)
        headings.push_back(list.get_column_layout(column).one_line_heading);
      menu = testing::menu_texts(list.context_menu_items(0, 0, Table_position::cell, Table_selection{0, 1, 0, 1}));
      testing::save_screenshot(window, "customer_selection");
      // The list is ordered by shortcut (abe, ida, Åge), so row 2 is Åge and the field should get
      // "Åge Ås".
      list.go_to_row(2);
      testing::click_button_or_close(window, "OK (Enter)");
    });
    testing::click(field());
    // With the field focused, F2 opens the customer list.
    testing::press_key(field_window(), FL_F + 2);
    EXPECT_TRUE(answers.answered());
  }
  EXPECT_EQ(shortcuts, (Texts{"abe", "ida", "Åge"}));
  EXPECT_EQ(headings, (Texts{"genvej", "navn", "email", "telefon", "saldo"}));
  EXPECT_EQ(menu, (Texts{"Kopiér", "Kopiér alt"}));
  EXPECT_EQ(field().get_text(), "Åge Ås");
  EXPECT_EQ(label_text(), "Åge Ås");
  EXPECT_EQ(owner_calls, 1);
  EXPECT_TRUE(field().contains(Fl::focus())) << "the field has the focus back";

  // Cancelling chooses nothing and leaves the text.
  const testing::Modal_answers cancel = testing::answer_modal_with("Fortryd (Esc)");
  // `select` opens the same list directly; cancelling must not call the owner, so the count stays
  // at 1.
  field().customer_input().select();
  EXPECT_TRUE(cancel.answered());
  EXPECT_EQ(field().get_text(), "Åge Ås");
  EXPECT_EQ(owner_calls, 1);
}

TEST_F(Customer_field_test, without_customers_the_list_is_empty_and_ok_chooses_nothing) {
  // A book with no customers, so the list has no rows.
  Book& book = open_debtor_book({});
  build(book);
  field().set_text("noget");
  // If the callback never ran, -1 stays and the row check fails.
  int rows = -1;
  const testing::Modal_answers answers([&](Fl_Window& window) {
    rows = dynamic_cast<Selection_window<Customer_table>&>(window).table().number_rows();
    testing::click_button_or_close(window, "OK (Enter)");
  });
  // The field's select button opens the list too.
  testing::click(*field().customer_input().select_button());
  EXPECT_TRUE(answers.answered());
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(field().get_text(), "noget");
  EXPECT_EQ(owner_calls, 0);
}

TEST_F(Customer_field_test, fits_its_place_at_the_largest_text_size) {
  Book& book = open_debtor_book(customers);
  // Undoes the style change when the test ends; the scale of 1.4 is the largest text size.
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  build(book);
  type_and_leave("Åge");
  EXPECT_EQ(label_text(), "Åge Ås");
  EXPECT_LE(field().x() + field().w(), field_window().w());
  testing::save_screenshot(field_window(), "customer_field_largest_text");

  // The list it opens fits the screen too.
  const testing::Modal_answers list([](Fl_Window& window) {
    // The list must fit a screen 1280 pixels wide, with its OK button inside the window.
    EXPECT_LE(window.w(), 1280);
    Fl_Button* ok = testing::find_button(window, "OK (Enter)");
    ASSERT_NE(ok, nullptr);
    EXPECT_LE(ok->y() + ok->h(), window.h());
    testing::save_screenshot(window, "customer_selection_largest_text");
    testing::click_button_or_close(window, "Fortryd (Esc)");
  });
  field().customer_input().select();
  EXPECT_TRUE(list.answered());
}

// Shortcuts differ in letter case and one starts with "Ø", which tests both the exact match and
// the sort order.
const std::vector<Product> products = {make_product("p-1", "Kaffe", "Kaffe, 1 kg", 1100),
                                       make_product("p-2", "abonnement", "Abonnement", 1100),
                                       make_product("p-3", "Øl", "Øl, kasse", 1100)};

TEST_F(Product_field_test, a_product_is_named_by_its_exact_shortcut) {
  Book& book = open_debtor_book({}, {}, {}, products);
  // The product field is built on the book's products rather than the book itself.
  build(book.products());
  type_and_leave("Kaffe");
  EXPECT_TRUE(field().is_valid());
  EXPECT_EQ(field().product().uuid, "p-1");
  EXPECT_EQ(label_text(), "Kaffe");
  EXPECT_EQ(owner_calls, 1);
  // Letter case counts: "kaffe" names no product.
  type_and_leave("kaffe");
  EXPECT_FALSE(field().is_valid());
  EXPECT_TRUE(field().product().uuid.empty());
  EXPECT_EQ(label_text(), "");
  EXPECT_EQ(owner_calls, 2);
  // `clear` empties the text; the owner count is not checked after it.
  field().clear();
  EXPECT_EQ(field().get_text(), "");
  testing::save_screenshot(field_window(), "product_field");
}

TEST_F(Product_field_test, the_list_offers_the_products_by_shortcut_and_cancelling_changes_nothing) {
  Book& book = open_debtor_book({}, {}, {}, products);
  build(book.products());
  // Sets a starting text that cancelling must leave as it is.
  field().set_text("Øl");
  Texts shortcuts;
  std::string title;
  {
    const testing::Modal_answers cancel([&](Fl_Window& window) {
      title = window.label();
      shortcuts = testing::column_of(dynamic_cast<Selection_window<Products_table>&>(window).table(),
                                     Product_rows::genvej);
      testing::click_button_or_close(window, "Fortryd (Esc)");
    });
    field().product_input().select();
    EXPECT_TRUE(cancel.answered());
  }
  EXPECT_EQ(title, "Vælg vare");
  // The lowercase "abonnement" sorts before "Kaffe".
  EXPECT_EQ(shortcuts, (Texts{"abonnement", "Kaffe", "Øl"}));
  EXPECT_EQ(field().get_text(), "Øl");
  EXPECT_EQ(owner_calls, 0);

  const testing::Modal_answers choose([](Fl_Window& window) {
    // Row 0 is "abonnement", which replaces "Øl" and calls the owner once.
    dynamic_cast<Selection_window<Products_table>&>(window).table().go_to_row(0);
    testing::click_button_or_close(window, "OK (Enter)");
  });
  field().product_input().select();
  EXPECT_EQ(field().get_text(), "abonnement");
  EXPECT_EQ(label_text(), "abonnement");
  EXPECT_EQ(owner_calls, 1);
}

}  // namespace
}  // namespace valnor
