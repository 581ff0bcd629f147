/*
 * Tests the input fields. Each kind parses what is typed, rewrites a valid value to its standard
 * form, and shows pink behind text it cannot read. Typed_field puts a field in a window with a
 * second input, and leaving the field with Tab runs the callback once. That callback counts itself
 * and calls refresh_input_field, which rewrites and colours the field. Other tests cover how text
 * set from code is cleaned without running the callback, how a read-only field looks and refuses
 * typing, and reading a date back with date_from_field.
 */
#include "ui_toolkit/fields/interpreted_input_field.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>

namespace valnor {
namespace {

using Input_field_test = testing::Gui_test;

using Field_maker = std::function<Generic_input_field*(Place*, Callback*)>;

// Wraps creation in a Field_maker so that fields of different types can share one table of cases.
template <class Field>
Field_maker maker() {
  return [](Place* place, Callback* callback) {
    return create<Field>(place, ui_style().width_25, ui_style().widget_height, callback);
  };
}

// A window with the field and a second field to leave it for: the way a user types a value
// and moves on, after which the view's callback refreshes the field.
struct Typed_field {
  explicit Typed_field(const Field_maker& make) : window(ui_style().width_70, 3 * ui_style().row_height) {
    Place place;
    // The field gets the address of refresh, which is only assigned below; this is allowed because
    // the callback runs only once the user leaves the field.
    field = make(&place, &refresh);
    next = create<Fl_Input>(&place, ui_style().width_10, ui_style().widget_height);
    window.end();
    refresh = [this] {
      ++refreshes;
      refresh_input_field(field);
    };
  }

  void type_and_leave(const std::string& text) {
    testing::type_into(*field, text);
    // Tab moves focus to the second input; leaving the field is what runs its callback.
    testing::press_key(window, FL_Tab);
  }

  Fl_Window window;
  Callback refresh;
  Generic_input_field* field = nullptr;
  Fl_Input* next = nullptr;
  int refreshes = 0;
};

constexpr Rgb white{255, 255, 255};
// The pink that the invalid cases below expect as the field's background.
constexpr Rgb pink{255, 192, 192};

TEST_F(Input_field_test, each_field_judges_rewrites_and_colours_what_is_typed) {
  struct Case {
    const char* field;
    Field_maker make;
    std::string typed;
    std::string shown;
    Rgb background;
  };
  // 300 characters, of which 256 are kept.
  const std::string long_text(300, 'x');
  // Worked examples: "1/2 2020" is read as day 1 of month 2. "12345,5" becomes "12.345,50".
  // Transaction numbers are valid from 1 through 99999999. A bare "12" gets an "F" in front as an
  // invoice number. Invalid text is always left as typed.
  const Case cases[] = {
      {"dato", maker<Interpreted_input_field<Simple_date>>(), "1/2 2020", "2020-02-01", white},
      {"dato", maker<Interpreted_input_field<Simple_date>>(), "20200201", "2020-02-01", white},
      {"dato", maker<Interpreted_input_field<Simple_date>>(), "7. juni 2019", "2019-06-07", white},
      {"dato", maker<Interpreted_input_field<Simple_date>>(), "2019-06-07", "2019-06-07", white},
      {"dato", maker<Interpreted_input_field<Simple_date>>(), "31/2 2020", "31/2 2020", pink},  // no such day
      {"dato", maker<Interpreted_input_field<Simple_date>>(), "i går", "i går", pink},
      {"beløb", maker<Interpreted_input_field<Money>>(), "12345,5", "12.345,50", white},
      {"beløb", maker<Interpreted_input_field<Money>>(), "-5", "-5,00", white},
      {"beløb", maker<Interpreted_input_field<Money>>(), "12,345,678.90", "12.345.678,90", white},  // English
      {"beløb", maker<Interpreted_input_field<Money>>(), "abc", "abc", pink},
      {"beløb", maker<Interpreted_input_field<Money>>(), "12 kr", "12 kr", pink},
      {"bilagsnummer", maker<Interpreted_input_field<Transaction_number>>(), "007", "7", white},
      {"bilagsnummer", maker<Interpreted_input_field<Transaction_number>>(), "99999999", "99999999", white},
      {"bilagsnummer", maker<Interpreted_input_field<Transaction_number>>(), "100000000", "100000000", pink},
      {"bilagsnummer", maker<Interpreted_input_field<Transaction_number>>(), "0", "0", pink},
      {"bilagsnummer", maker<Interpreted_input_field<Transaction_number>>(), "12abc", "12abc", pink},
      {"fakturanummer", maker<Interpreted_input_field<Invoice_number>>(), "f12", "F12", white},
      {"fakturanummer", maker<Interpreted_input_field<Invoice_number>>(), "12", "F12", white},
      {"fakturanummer", maker<Interpreted_input_field<Invoice_number>>(), "F0", "F0", pink},
      {"bilag", maker<Interpreted_input_field<Transaction_or_invoice_number>>(), "42", "42", white},
      {"bilag", maker<Interpreted_input_field<Transaction_or_invoice_number>>(), "f7", "F7", white},
      {"bilag", maker<Interpreted_input_field<Transaction_or_invoice_number>>(), "x", "x", pink},
      {"antal", maker<Interpreted_input_field<non_negative_double>>(), "2.50", "2,5", white},
      {"antal", maker<Interpreted_input_field<non_negative_double>>(), "-1", "-1", pink},
      {"tekst", maker<Any_input_field>(), "  Husleje for maj  ", "Husleje for maj", white},
      {"tekst", maker<Any_input_field>(), long_text, long_text.substr(0, 256), white},  // too long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.typed.substr(0, 20));
    Typed_field typed(c.make);
    testing::show_and_wait(typed.window);
    typed.type_and_leave(c.typed);
    // The callback runs once per leave, whether or not the text was valid.
    EXPECT_EQ(typed.refreshes, 1);
    EXPECT_EQ(typed.field->get_text(), c.shown);
    // The field's most common pixel is its background.
    EXPECT_EQ(testing::read_pixels(*typed.field).most_common(), c.background);
  }
}

// The field is coloured pink on purpose first; refreshing an empty field makes it white even
// though is_valid is false, and date_from_field then gives the default Simple_date.
TEST_F(Input_field_test, an_empty_field_is_not_invalid) {
  Typed_field typed(maker<Interpreted_input_field<Simple_date>>());
  testing::show_and_wait(typed.window);
  typed.field->set_colour(rgb_to_fl_color(ui_style().invalid_colours.background));
  refresh_input_field(typed.field);
  EXPECT_TRUE(typed.field->is_empty());
  EXPECT_FALSE(typed.field->is_valid());
  EXPECT_EQ(testing::read_pixels(*typed.field).most_common(), white);
  EXPECT_EQ(date_from_field(typed.field), Simple_date());
}

TEST_F(Input_field_test, the_text_is_cleaned_but_setting_it_runs_no_callback) {
  Typed_field typed(maker<Any_input_field>());
  auto* field = static_cast<Any_input_field*>(typed.field);
  // Broken UTF-8 is repaired, control characters go, 256 characters (not bytes) stay.
  field->input()->value("\tA\x01" "B\xff  ");
  EXPECT_EQ(field->get_text(), "AB\xEF\xBF\xBD");
  std::string letters;
  // "æ" is two bytes in UTF-8, so 300 of them are 600 bytes, and the 256-character cut keeps 512
  // bytes.
  for (int i = 0; i < 300; ++i) letters += "æ";
  field->input()->value(letters.c_str());
  EXPECT_EQ(field->get_text(), letters.substr(0, 512));
  // The inner tab is removed rather than turned into a space, which gives "nytekst".
  field->set_text(" ny\ttekst ");
  EXPECT_EQ(field->get_text(), "nytekst");
  field->clear();
  EXPECT_EQ(field->get_text(), "");
  // None of the setting or clearing above ran the callback.
  EXPECT_EQ(typed.refreshes, 0);
}

// A read-only field shows the window's background behind its text, not the white of a place
// to type, whatever colour a check gives it, and a click into it shows no text cursor: the
// field looks as it is drawn before the click. Typed keys change nothing. Made editable
// again, it is white and takes the text typed.
TEST_F(Input_field_test, a_read_only_field_looks_read_only_and_takes_no_typing) {
  const Ui_style& style = ui_style();
  Typed_field typed(maker<Any_input_field>());
  testing::show_and_wait(typed.window);
  Fl_Widget& input = *static_cast<Any_input_field*>(typed.field)->input();
  typed.field->set_text("fast");
  typed.field->set_read_only(true);
  const testing::Pixels untouched = testing::read_pixels(input);
  EXPECT_EQ(untouched.most_common(), style.background);
  // Clicks near the right end, after the text, where a text cursor would be drawn.
  testing::click_at(input, input.w() - style.gap, input.h() / 2);
  ASSERT_EQ(Fl::focus(), &input);
  // Comparing every pixel with the earlier reading shows that no cursor or other change appeared.
  EXPECT_EQ(testing::read_pixels(input).rgb, untouched.rgb) << "en tekstmarkør i feltet";
  testing::type_into(*typed.field, "x");
  EXPECT_EQ(typed.field->get_text(), "fast");
  // A colour set while the field is read-only is not shown; the window background stays.
  typed.field->set_colour(rgb_to_fl_color(style.invalid_colours.background));
  EXPECT_EQ(testing::read_pixels(input).most_common(), style.background);
  testing::save_screenshot(typed.window, "skrivebeskyttet_felt");

  typed.field->set_read_only(false);
  // The pink set while read-only shows once the field is editable again, and stays until a normal
  // colour is set.
  EXPECT_EQ(testing::read_pixels(input).most_common(), pink);
  typed.field->set_colour(rgb_to_fl_color(style.normal_colours.background));
  EXPECT_EQ(testing::read_pixels(input).most_common(), white);
  testing::type_into(*typed.field, "ny");
  EXPECT_EQ(typed.field->get_text(), "ny");
}

TEST_F(Input_field_test, fields_as_the_user_sees_them) {
  const Ui_style& style = ui_style();
  Fl_Window window(style.width_70, 4 * style.row_height);
  Place place;
  auto* date = create<Interpreted_input_field<Simple_date>>(&place, style.width_25, style.widget_height, nullptr);
  auto* amount = create<Interpreted_input_field<Money>>(&place, style.width_25, style.widget_height, nullptr);
  // Going back to place.x0 and down one row_height starts a second row below the date and amount
  // fields.
  place.x = place.x0;
  place.y += style.row_height;
  auto* text = create<Any_input_field>(&place, style.width_50, style.widget_height, nullptr);
  window.end();
  date->set_text("1/2 2020");
  amount->set_text("12,3,4");
  text->set_text("Husleje for maj æøå");
  // set_text only sets the text, so each field is refreshed here to get its rewritten text and
  // colour before the screenshot.
  for (Generic_input_field* field : {static_cast<Generic_input_field*>(date), static_cast<Generic_input_field*>(amount),
                                     static_cast<Generic_input_field*>(text)})
    refresh_input_field(field);
  testing::show_and_wait(window);
  testing::save_screenshot(window, "input_fields");
  // The refresh has rewritten the date to standard form, while "12,3,4" is unreadable as an amount
  // and turns pink.
  EXPECT_EQ(date->get_text(), "2020-02-01");
  EXPECT_EQ(testing::read_pixels(*amount).most_common(), pink);
}

// Works on a field that has never been shown; text that is not a date gives the default
// Simple_date.
TEST_F(Input_field_test, date_from_field_reads_the_typed_date) {
  Typed_field typed(maker<Interpreted_input_field<Simple_date>>());
  typed.field->set_text("1/2 2020");
  EXPECT_EQ(date_from_field(typed.field), Simple_date(2020, 2, 1));
  typed.field->set_text("ikke en dato");
  EXPECT_EQ(date_from_field(typed.field), Simple_date());
}

}  // namespace
}  // namespace valnor
