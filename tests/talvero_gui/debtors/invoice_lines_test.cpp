#include "talvero_gui/debtors/invoice_item_dialogue.h"
#include "talvero_gui/debtors/invoice_item_table.h"
#include "talvero_gui/debtors/new_invoice_dialogue.h"

#include "talvero_gui/debtors/invoice_dialogue_fixture.h"
#include "talvero_gui/debtors/debtor_view_fixture.h"
#include "gui_support/layout_checks.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::invoice_day;
using testing::type_and_leave;
using testing::Typed_line;
using Texts = std::vector<std::string>;

class Invoice_lines_test : public testing::Invoice_dialogue_test {
protected:
  void TearDown() override {
    line_dialogue_.reset();
    Invoice_dialogue_test::TearDown();
  }

  // The line dialogue alone, shown without its modal loop, on the line.
  Invoice_item_dialogue& open_line(const Invoice_item& line = {}) {
    line_dialogue_.reset();
    {
      const Modal_scope scope;
      line_dialogue_ =
          std::make_unique<Invoice_item_dialogue>("Linje", book(), book().products(), true, line);
    }
    testing::show_and_wait(*line_dialogue_);
    return *line_dialogue_;
  }

  New_invoice_dialogue& open_new_invoice() {
    return open_dialogue<New_invoice_dialogue>(book(), installation, [] { return invoice_day; });
  }

  // The line dialogue that the operation opens, answered by the action.
  void in_line_dialogue(int key, const std::function<void(Invoice_item_dialogue&)>& action,
                        const std::string& title) {
    testing::Modal_answers answers([&](Fl_Window& window) {
      EXPECT_STREQ(window.label(), title.c_str());
      action(dynamic_cast<Invoice_item_dialogue&>(window));
      if (window.shown()) window.hide();
    });
    testing::press_key(dialogue(), key);
    EXPECT_TRUE(answers.answered());
  }

  // The table's context menu entry on the row, chosen as the user chooses it.
  void choose_from_menu(int row, const std::string& label) {
    Invoice_item_table& table = dialogue().line_table();
    table.cursor_to(row, 0);
    for (const Fl_Menu_Item& item :
         table.context_menu_items(row, 0, Table_position::cell, table.internal_get_selection()))
      if (item.label() && label == item.label()) {
        item.do_callback(&table);
        return;
      }
    ADD_FAILURE() << "no entry " << label;
  }

  std::unique_ptr<Invoice_item_dialogue> line_dialogue_;
};

struct Shown {
  std::string quantity;
  std::string unit;
  std::string unit_price;
  std::string price;
  bool quantity_active;
  bool price_active;
};

Shown shown(const Invoice_item_dialogue& dialogue) {
  return {dialogue.quantity_field().get_text(), dialogue.unit_display().label() ? dialogue.unit_display().label() : "",
          dialogue.unit_price_field().get_text(), dialogue.price_field().get_text(),
          dialogue.quantity_field().active() != 0, dialogue.price_field().active() != 0};
}

// What each field's change does to the others, as the user types.
TEST_F(Invoice_lines_test, the_line_dialogue_follows_each_field) {
  open_invoice_book();
  Invoice_item_dialogue& line = open_line();
  EXPECT_FALSE(line.quantity_field().active());
  EXPECT_FALSE(line.price_field().active());

  type_and_leave(line.product_field(), "timer");
  EXPECT_EQ(line.text_field().get_text(), "Konsulenttimer");
  EXPECT_NE(std::string(line.account_display().label()).find("1100, "), std::string::npos);
  auto expect = [&](const char* what, const Shown& wanted) {
    SCOPED_TRACE(what);
    const Shown is = shown(line);
    EXPECT_EQ(is.quantity, wanted.quantity);
    EXPECT_EQ(is.unit, wanted.unit);
    EXPECT_EQ(is.unit_price, wanted.unit_price);
    EXPECT_EQ(is.price, wanted.price);
    EXPECT_EQ(is.quantity_active, wanted.quantity_active);
    EXPECT_EQ(is.price_active, wanted.price_active);
  };
  expect("a product with a unit", {"1", "timer", "850,00", "850,00", true, true});
  type_and_leave(line.quantity_field(), "2,5");
  expect("a quantity", {"2,5", "timer", "850,00", "2.125,00", true, true});
  type_and_leave(line.unit_price_field(), "900");
  expect("a unit price", {"2,5", "timer", "900,00", "2.250,00", true, true});
  type_and_leave(line.price_field(), "80");
  expect("a price empties the quantity", {"", "timer", "900,00", "80,00", true, true});
  {
    const testing::Shown_boxes boxes;
    type_and_leave(line.quantity_field(), "to");
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.front().title, "Fejl i fakturapost");
    // Refused: what was typed stays to be mended, and the price stays.
    expect("a quantity that is no number", {"to", "timer", "900,00", "80,00", true, true});
    type_and_leave(line.quantity_field(), "");
  }
  type_and_leave(line.product_field(), "gebyr");
  expect("a product without a unit", {"", "", "200,00", "200,00", false, true});
  EXPECT_EQ(line.text_field().get_text(), "Administrationsgebyr");
  testing::save_screenshot(line, "fakturalinje");
}

// "&Gem" refuses a line that cannot be posted or printed, with the reason.
TEST_F(Invoice_lines_test, the_line_dialogue_saves_only_a_line_that_may_be_saved) {
  struct Case {
    const char* what;
    Typed_line typed;
    const char* refusal;  // empty: saved
    std::string line_text;
  };
  const Case cases[] = {
      {"nothing", {}, "Vælg produkt", ""},
      {"a shortcut that names no product", {"kaffe", "", "", ""}, "Vælg produkt", ""},
      {"a product without text", {"timer", "", "", ""}, "", "Konsulenttimer, 1 timer à kr 850,00"},
      // Not taken as no quantity, which would bill one unit at the unit price.
      {"a quantity that is no number", {"timer", "", "mange", ""},
       "Ugyldigt antal \"mange\"\nAntal skal være et tal på 0 eller derover, f.eks. 2 eller 1,5", ""},
      {"a price that is no amount", {"gebyr", "", "", "gratis"}, "Angiv pris", ""},
      {"a quantity past what an amount holds", {"timer", "", "99999999999999", ""},
       "Angiv antal enheder eller totalpris", ""},
      {"a text only", {"", "Levering uge 12", "", ""}, "", "Levering uge 12"},
      {"a price typed", {"timer", "Rådgivning", "", "80"}, "", "Rådgivning"},
  };
  open_invoice_book();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Invoice_item_dialogue& line = open_line();
    testing::Shown_boxes boxes;
    testing::write_line(line, c.typed);
    testing::click_button_or_close(line, "&Gem");
    const bool saved = std::string(c.refusal).empty();
    // A quantity too large is refused as it is typed, and the line then has no amount.
    if (!saved) {
      ASSERT_FALSE(boxes.boxes.empty());
      EXPECT_EQ(boxes.boxes.back().title, "Fejl i fakturapost");
      EXPECT_EQ(boxes.boxes.back().message, c.refusal);
    } else {
      EXPECT_TRUE(boxes.boxes.empty());
    }
    EXPECT_EQ(line.shown() != 0, !saved);
    EXPECT_EQ(line.result().line_text(), c.line_text);
  }
}

TEST_F(Invoice_lines_test, a_quantity_past_what_an_amount_holds_is_refused_with_the_amount_error) {
  open_invoice_book();
  Invoice_item_dialogue& line = open_line();
  type_and_leave(line.product_field(), "timer");
  const testing::Shown_boxes boxes;
  type_and_leave(line.quantity_field(), "99999999999999");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Fejl i fakturapost");
  EXPECT_NE(boxes.boxes[0].message.find("er ikke et gyldigt beløb"), std::string::npos) << boxes.boxes[0].message;
  EXPECT_EQ(line.price_field().get_text(), "");
}

// "-2" or "abc" typed as a quantity is refused as it is left and again at "&Gem", in the box
// the user answers; "Antal" keeps the keyboard, so what is typed next mends it, and only then
// does the invoice get the line, at the quantity typed.
TEST_F(Invoice_lines_test, a_quantity_that_is_not_one_is_refused_and_antal_keeps_the_keyboard) {
  open_invoice_book();
  open_new_invoice();
  for (const std::string typed : {"-2", "abc"}) {
    SCOPED_TRACE(typed);
    in_line_dialogue(FL_F + 3, [&typed](Invoice_item_dialogue& line) {
      type_and_leave(line.product_field(), "timer");
      for (const bool by_save : {false, true}) {
        testing::Modal_answers box(testing::clicking("Luk"));
        if (by_save)
          testing::click_button_or_close(line, "&Gem");
        else
          type_and_leave(line.quantity_field(), typed);
        ASSERT_TRUE(box.answered());
        EXPECT_EQ(box.title(), "Fejl i fakturapost");
        const Texts texts = box.texts();
        EXPECT_NE(std::ranges::find(texts, "Ugyldigt antal \"" + typed +
                                               "\"\nAntal skal være et tal på 0 eller derover, f.eks. 2 eller 1,5"),
                  texts.end());
        EXPECT_TRUE(line.shown());
        EXPECT_TRUE(testing::run_until([&line] { return line.quantity_field().contains(Fl::focus()) != 0; }))
            << "Antal has the keyboard";
        EXPECT_EQ(line.quantity_field().get_text(), typed);
      }
      // The keys reach "Antal" without the user clicking it first.
      testing::press_key(line, FL_Home);
      testing::press_key(line, FL_End, FL_SHIFT);
      testing::press_key(line, '2');
      testing::press_key(line, FL_Tab);
      EXPECT_EQ(line.quantity_field().get_text(), "2");
      EXPECT_EQ(line.price_field().get_text(), "1.700,00");
      testing::click_button_or_close(line, "&Gem");
    }, "Talvero - Firma - Tilføj post til faktura");
  }
  EXPECT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0].substr(0, lines()[0].find('|')), "Konsulenttimer, 2 timer à kr 850,00");
  EXPECT_EQ(totals(), (Texts{"3.400,00", "850,00", "0,00", "4.250,00"}));
}

// The largest price an amount takes: the line dialogue's amounts, as a price and as a unit
// price, and the invoice's four totals show it whole at the normal and the largest text size,
// as the lines' table does.
TEST_F(Invoice_lines_test, the_largest_price_shows_whole_in_every_amount_and_total) {
  const std::string largest = "9.999.999.999.999,99";
  open_invoice_book();
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const std::string size = std::to_string(static_cast<int>(zoom * 10));
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    New_invoice_dialogue& shown = open_new_invoice();
    const std::string title = "Talvero - Firma - Tilføj post til faktura";
    // A unit price as large, for a look only: with VAT the invoice would come to more than an
    // amount can be.
    in_line_dialogue(FL_F + 3, [&](Invoice_item_dialogue& line) {
      testing::write_line(line, {"timer", "", "1", ""});
      type_and_leave(line.unit_price_field(), largest);
      testing::expect_input_texts_whole(line);
      testing::save_screenshot(line, "fakturalinje_stoerste_beloeb_" + size);
      testing::press_key(line, FL_Escape);
    }, title);
    in_line_dialogue(FL_F + 3, [&](Invoice_item_dialogue& line) {
      testing::write_line(line, {"gebyr", "", "", largest});
      testing::expect_input_texts_whole(line);
      testing::click_button_or_close(line, "&Gem");
    }, title);
    EXPECT_EQ(totals(), (Texts{"0,00", "0,00", largest, largest}));
    testing::expect_captions_drawn_whole(shown);
    testing::expect_cells_whole(shown.line_table());
    testing::expect_readable_layout(shown);
    testing::save_screenshot(shown, "ny_faktura_stoerste_beloeb_" + size);
  }
}

// Each attempt to leave "Antal" with a quantity that is none is refused in one box: Tab, a
// click on "&Gem", and Alt+G, which takes the keyboard to "&Gem" before it saves. The box does
// not come back as the dialogue gets the keyboard again; the next attempt brings it once more,
// and what is typed next mends the quantity.
TEST_F(Invoice_lines_test, each_attempt_to_leave_a_quantity_that_is_none_is_refused_once) {
  struct Case {
    const char* what;
    std::function<void(Invoice_item_dialogue&)> leave;
  };
  const Case cases[] = {
      {"Tab", [](Invoice_item_dialogue& line) { testing::press_key(line, FL_Tab); }},
      {"a click on &Gem", [](Invoice_item_dialogue& line) { testing::click_button_or_close(line, "&Gem"); }},
      {"Alt+G", [](Invoice_item_dialogue& line) { testing::press_key(line, 'g', FL_ALT); }},
  };
  open_invoice_book();
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Invoice_item_dialogue& line = open_line();
      type_and_leave(line.product_field(), "timer");
      // More answers than the attempts need: a box too many is counted, not left on screen.
      testing::Modal_answers refusals(
          std::vector<testing::Modal_answers::Step>(5, {"Fejl i fakturapost", testing::clicking("Luk")}));
      refusals.look = [zoom](Fl_Window& window) {
        testing::save_screenshot(window, "antal_afvist_" + std::to_string(static_cast<int>(zoom * 10)));
      };
      testing::type_into(*testing::find_widget<Fl_Input>(line.quantity_field()), "mange");
      c.leave(line);
      EXPECT_EQ(refusals.windows_answered(), 1u);
      EXPECT_TRUE(testing::run_until([&line] { return line.quantity_field().contains(Fl::focus()) != 0; }))
          << "Antal has the keyboard";
      testing::press_key(line, 'g', FL_ALT);
      EXPECT_EQ(refusals.windows_answered(), 2u) << "the next attempt";
      EXPECT_TRUE(line.shown());
      EXPECT_TRUE(testing::run_until([&line] { return line.quantity_field().contains(Fl::focus()) != 0; }));
      testing::press_key(line, FL_Home);
      testing::press_key(line, FL_End, FL_SHIFT);
      testing::press_key(line, '3');
      testing::press_key(line, 'g', FL_ALT);
      EXPECT_EQ(refusals.windows_answered(), 2u);
      EXPECT_FALSE(line.shown());
      EXPECT_EQ(line.result().line_text(), "Konsulenttimer, 3 timer à kr 850,00");
    }
  }
}

// Adding, editing, moving and deleting lines from the invoice dialogue, and what Escape in
// the line dialogue leaves.
TEST_F(Invoice_lines_test, the_line_operations_change_the_invoice_as_the_user_asks) {
  open_invoice_book();
  open_new_invoice();
  const std::string add_title = "Talvero - Firma - Tilføj post til faktura";
  const std::string edit_title = "Talvero - Firma - Redigér fakturalinje";
  in_line_dialogue(FL_F + 3, [](Invoice_item_dialogue& line) {
    testing::write_line(line, {"gebyr", "", "", ""});
    testing::press_key(line, FL_Escape);
  }, add_title);
  EXPECT_TRUE(dialogue().draft().items.empty()) << "Escape adds nothing";

  add_line({"timer", "", "2", ""});
  add_line({"gebyr", "", "", ""});
  add_line({"", "Tak for handlen", "", ""});
  const auto texts = [this] {
    Texts result;
    for (const Invoice_item& item : dialogue().draft().items) result.push_back(item.line_text());
    return result;
  };
  ASSERT_EQ(texts(), (Texts{"Konsulenttimer, 2 timer à kr 850,00", "Administrationsgebyr", "Tak for handlen"}));

  // The first row has no "Ryk &op".
  Invoice_item_table& table = dialogue().line_table();
  const Table_selection first{0, 1, 0, 1};
  const Texts on_first = testing::menu_texts(table.context_menu_items(0, 0, Table_position::cell, first));
  const Texts on_second = testing::menu_texts(table.context_menu_items(1, 0, Table_position::cell, first));
  EXPECT_EQ(Texts(on_first.begin(), on_first.begin() + 2), (Texts{"&Redigér", "Sle&t|"}));
  EXPECT_EQ(Texts(on_second.begin(), on_second.begin() + 3), (Texts{"&Redigér", "Ryk &op", "Sle&t|"}));

  // An edit left with Escape changes nothing; one saved replaces the line.
  testing::Modal_answers escaped([](Fl_Window& window) {
    testing::type_and_leave(dynamic_cast<Invoice_item_dialogue&>(window).quantity_field(), "7");
    testing::press_key(window, FL_Escape);
  });
  choose_from_menu(0, "&Redigér");
  EXPECT_TRUE(escaped.answered());
  EXPECT_EQ(texts()[0], "Konsulenttimer, 2 timer à kr 850,00");
  testing::Modal_answers saved([&edit_title](Fl_Window& window) {
    EXPECT_STREQ(window.label(), edit_title.c_str());
    testing::type_and_leave(dynamic_cast<Invoice_item_dialogue&>(window).quantity_field(), "3");
    testing::click_button_or_close(window, "&Gem");
  });
  choose_from_menu(0, "&Redigér");
  EXPECT_TRUE(saved.answered());
  EXPECT_EQ(texts()[0], "Konsulenttimer, 3 timer à kr 850,00");
  EXPECT_EQ(totals(), (Texts{"2.550,00", "637,50", "200,00", "3.387,50"}));

  choose_from_menu(2, "Ryk &op");
  EXPECT_EQ(texts(), (Texts{"Konsulenttimer, 3 timer à kr 850,00", "Tak for handlen", "Administrationsgebyr"}));
  choose_from_menu(2, "Sle&t");
  EXPECT_EQ(texts(), (Texts{"Konsulenttimer, 3 timer à kr 850,00", "Tak for handlen"}));
  EXPECT_EQ(totals(), (Texts{"2.550,00", "637,50", "0,00", "3.187,50"}));

  // With two rows selected the operations do nothing.
  table.cursor_to(0, 0);
  table.extend_selection_to_end();
  ASSERT_EQ(table.internal_get_selection().rows(), 2);
  dialogue().delete_line();
  dialogue().move_line_up();
  EXPECT_EQ(texts().size(), 2u);
}

}  // namespace
}  // namespace valnor
