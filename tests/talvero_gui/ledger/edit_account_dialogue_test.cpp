/*
 * Tests of the account editing dialogue, opened either straight from the fixture over a new book
 * or from the chart view's buttons. open_dialogue builds the dialogue inside a short-lived
 * Modal_scope and shows it; type() fills only the fields a case names, and a click on "&Gem" is
 * then checked for its message box, the focused field and an unchanged chart file. Dialogues
 * opened by the chart view are answered through Modal_answers callbacks matched by window title,
 * which check the pixels, the texts and the layout while the window is open. The fixture's result
 * receives the saved account number.
 */
#include "talvero_gui/ledger/edit_account_dialogue.h"

#include "gui_support/layout_checks.h"
#include "talvero_gui/ledger/erst_account_number_input_field.h"
#include "talvero_gui/ledger/erst_account_selection_table.h"
#include "talvero_gui/ledger/layout_panel.h"
#include "talvero_gui/ledger/layout_panel_table.h"
#include "talvero_gui/ledger/ledger_view_fixture.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Choice.H>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Ledger_view_test;

// Every refusal box carries this title, and the checks find the box by it; edit_title is passed to
// the dialogue and lets Modal_answers recognise it when the chart view opens it.
const char* const error_title = "Fejl ved redigering af konto";
const char* const edit_title = "Talvero - Firma - Redigér konto";

// The field a refusal must put the focus in; none makes widget_of return null, so that case
// asserts nothing about focus.
enum class Focus { none, number, name, shortcut, vat_code, sum_from, show_balance, erst_number };

// What the user types; an empty text leaves the field as the dialogue opened it.
struct Typed {
  std::string number{};
  std::string name{};
  int type = -1;  // the entry of the type list; -1 leaves it
  std::string shortcut{};
  std::string vat_code{};
  std::string sum_from{};
  // True clicks the box once after the fields above are filled; false leaves it untouched.
  bool tick_show_balance = false;
  std::string erst_number{};
};

// Keeps the dialogue alive between open_dialogue and the next call or TearDown, so a test can go
// on reading its fields after "&Gem".
class Edit_account_dialogue_test : public Ledger_view_test {
protected:
  // The dialogue on screen, as the chart view opens it, over the installation's standard chart.
  Edit_account_dialogue& open_dialogue(int account, bool type_change_allowed = false) {
    // The previous dialogue is destroyed before the next is built, so at most one exists at a
    // time; a reference returned by an earlier call dangles after this.
    dialogue_.reset();
    // The scope is held only while the dialogue is constructed and is dropped right after.
    scope_ = std::make_unique<Modal_scope>();
    // Account 0 becomes an empty Account_number, which opens the dialogue for a new account with
    // every field empty and all types active. &result is where a successful save leaves the
    // number.
    dialogue_ = std::make_unique<Edit_account_dialogue>(book(), host.erst_chart(), edit_title,
                                                         account ? Account_number(account) : Account_number(),
                                                         &result, type_change_allowed);
    scope_.reset();
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  // The dialogue goes first, so it is gone before the base fixture's teardown runs.
  void TearDown() override {
    dialogue_.reset();
    Ledger_view_test::TearDown();
  }

  // An empty text or a type of -1 skips that field, so a case names only what it changes. The type
  // is set directly on the choice rather than by a user gesture.
  static void type(Edit_account_dialogue& dialogue, const Typed& typed) {
    const auto into = [](Fl_Widget& field, const std::string& text) {
      if (!text.empty()) testing::type_into(field, text);
    };
    into(dialogue.number_field(), typed.number);
    into(dialogue.name_field(), typed.name);
    if (typed.type >= 0) dialogue.type_choice().value(typed.type);
    into(dialogue.shortcut_field(), typed.shortcut);
    into(dialogue.vat_code_field(), typed.vat_code);
    into(dialogue.sum_from_field(), typed.sum_from);
    if (typed.tick_show_balance) testing::click(dialogue.show_balance_box());
    into(dialogue.erst_field(), typed.erst_number);
  }

  // Maps a Focus to the dialogue's widget; Focus::none gives nullptr and the caller then skips the
  // focus check.
  static Fl_Widget* widget_of(Edit_account_dialogue& dialogue, Focus focus) {
    switch (focus) {
      case Focus::number: return &dialogue.number_field();
      case Focus::name: return &dialogue.name_field();
      case Focus::shortcut: return &dialogue.shortcut_field();
      case Focus::vat_code: return &dialogue.vat_code_field();
      case Focus::sum_from: return &dialogue.sum_from_field();
      case Focus::show_balance: return &dialogue.show_balance_box();
      case Focus::erst_number: return &dialogue.erst_field();
      case Focus::none: break;
    }
    return nullptr;
  }

  // Set by the dialogue on a successful save; the VAT code test expects 1150 here after "&Gem".
  Account_number result;

private:
  // Non-null only while open_dialogue constructs the dialogue.
  std::unique_ptr<Modal_scope> scope_;
  std::unique_ptr<Edit_account_dialogue> dialogue_;
};

// Each check of "&Gem" with its message and the field that gets the focus; nothing is saved
// and the dialogue stays open with what was typed.
TEST_F(Edit_account_dialogue_test, each_check_names_its_problem_and_focuses_the_field_at_fault) {
  // Entries of the dialogue's type choice, as Typed::type takes them.
  enum Type { income = 0, asset = 2, income_sum = 4, text = 9 };
  struct Case {
    const char* what;
    int account;  // 0: a new account
    Typed typed;
    std::string message;
    Focus focus;
    bool type_change_allowed = false;
  };
  // The "xyz" and "s26" cases expect the code in capitals in the message. Messages are compared by
  // prefix only, so the listed codes stop after "EUY,". A text given both a VAT code and an ERST
  // number is refused for the VAT code, the earlier field. In the last case the sum 1190, which
  // opens with sum-from 1010, is made an income account with the allowance and is refused for
  // keeping that first account.
  const Case cases[] = {
      {"no number", 0, {.number = "abc", .name = "Renter"}, "Kontonummer: \"abc\" er ikke et gyldigt kontonummer",
       Focus::number},
      {"no name", 0, {.number = "1150"}, "Kontonavn mangler", Focus::name},
      {"a sum without its first account", 0, {.number = "1195", .name = "I alt", .type = income_sum},
       "Sumfra: \"\" er ikke et gyldigt kontonummer", Focus::sum_from},
      {"a first account for an income account", 0, {.number = "1150", .name = "Renter", .sum_from = "1100"},
       "Sumfra kan kun angives for sumkonti", Focus::sum_from},
      {"a shortcut for a text", 0, {.number = "1150", .name = "Overskrift", .type = text, .shortcut = "ov"},
       "Genvej kan kun angives for regulære konti", Focus::shortcut},
      {"a VAT code for a text, before the ERST number", 0,
       {.number = "1150", .name = "Overskrift", .type = text, .vat_code = "S25", .erst_number = "1010"},
       "Momskode kan kun angives for driftkonti", Focus::vat_code},
      {"a VAT code for an asset", 0, {.number = "5250", .name = "Depositum", .type = asset, .vat_code = "S25"},
       "Momskode kan kun angives for driftkonti", Focus::vat_code},
      {"a VAT code the book lacks", 0, {.number = "1150", .name = "Renter", .vat_code = "xyz"},
       "Momskode \"XYZ\" findes ikke i regnskabet.\nRegnskabets momskoder er:\nEUV, EUY,", Focus::vat_code},
      {"a VAT code the book lacks on an existing account", 1100, {.vat_code = "s26"},
       "Momskode \"S26\" findes ikke i regnskabet.\nRegnskabets momskoder er:\nEUV, EUY,", Focus::vat_code},
      {"the balance shown for a sum", 0,
       {.number = "1195", .name = "I alt", .type = income_sum, .sum_from = "1100", .tick_show_balance = true},
       "Saldovisning i kassekladde kan kun angives for regulære konti", Focus::show_balance},
      {"an ERST number for a sum", 0,
       {.number = "1195", .name = "I alt", .type = income_sum, .sum_from = "1100", .erst_number = "1010"},
       "ERST kontonummer: kan kun angives for regulære konti", Focus::erst_number},
      {"an ERST text of letters", 0, {.number = "1150", .name = "Renter", .erst_number = "abc"},
       "ERST kontonummer: 'abc' er ikke gyldigt", Focus::erst_number},
      {"an ERST heading", 0, {.number = "1150", .name = "Renter", .erst_number = "1000"},
       "ERST kontonummer: Konto 1150 henviser til ERST-konto 1000", Focus::erst_number},
      {"a number in use", 0, {.number = "1100", .name = "Renter"}, "Konto 1100 findes allerede i kontoplanen",
       Focus::none},
      {"a name in use", 0, {.number = "1150", .name = "Bank"}, "Navnet \"Bank\" er allerede brugt til konto 5310",
       Focus::none},
      {"a sum made an income account keeps its first account", 1190, {.type = income},
       "Sumfra kan kun angives for sumkonti", Focus::sum_from, true},
  };
  // The chart file as stored before any case; each refusal must leave it byte for byte the same.
  open_new_book("Firma");
  const std::string stored = chart_file();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh dialogue for each case, so nothing typed in one case carries into the next.
    Edit_account_dialogue& dialogue = open_dialogue(c.account, c.type_change_allowed);
    type(dialogue, c.typed);
    // boxes records the message boxes shown from here on; exactly one, with the error title, is
    // expected.
    testing::Shown_boxes boxes;
    testing::click(*testing::find_button(dialogue, "&Gem"));
    // ASSERT rather than EXPECT, so boxes[0] is never read when no box was shown.
    ASSERT_EQ(boxes.titles(), std::vector<std::string>{error_title});
    EXPECT_TRUE(boxes.boxes[0].message.starts_with(c.message)) << boxes.boxes[0].message;
    // contains() also holds when the focus is on a child, as it is when the field's inner input
    // has it.
    if (Fl_Widget* field = widget_of(dialogue, c.focus)) {
      EXPECT_TRUE(field->contains(Fl::focus()));
    }
    EXPECT_TRUE(dialogue.shown());
    // The typed name is still there: a refusal keeps what the user entered.
    if (!c.typed.name.empty()) {
      EXPECT_EQ(dialogue.name_field().get_text(), c.typed.name);
    }
    EXPECT_EQ(chart_file(), stored);
  }
}

// The daybook fills an account's VAT code into its lines and posts only the book's codes: the
// dialogue saves a code in capitals, and refuses one the book lacks with the codes it has,
// saving nothing, at the normal and at the largest text size.
TEST_F(Edit_account_dialogue_test, a_vat_code_is_saved_in_capitals_and_one_the_book_lacks_is_refused) {
  open_new_book("Firma");
  const std::string stored = chart_file();
  // The same refusal at the normal and at the largest text size; the box must stay readable and no
  // wider than 1280.
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    Edit_account_dialogue& dialogue = open_dialogue(0);
    type(dialogue, {.number = "1150", .name = "Salg af licenser", .vat_code = "XYZ"});
    // The field keeps the text as typed; the capitals appear only in what is saved, as the "s25"
    // pass below shows.
    EXPECT_EQ(dialogue.vat_code_field().get_text(), "XYZ");
    // Answered through Modal_answers rather than Shown_boxes, so the box is really laid out and
    // its pixels can be checked and saved; "Luk" closes it.
    const testing::Modal_answers answer({{error_title, [zoom](Fl_Window& box) {
                                            testing::expect_readable_layout(box);
                                            EXPECT_LE(box.w(), 1280);
                                            testing::save_screenshot(box, zoom > 1.0 ? "momskode_findes_ikke_stor_tekst"
                                                                                     : "momskode_findes_ikke");
                                            testing::click(*testing::find_button(box, "Luk"));
                                          }}});
    testing::click(*testing::find_button(dialogue, "&Gem"));
    ASSERT_TRUE(answer.answered());
    std::string told;
    // The texts of the box are joined with newlines, so a single find covers the message, the full
    // list of the book's codes and the closing hint.
    for (const std::string& text : answer.texts()) told += text + "\n";
    EXPECT_NE(told.find("Momskode \"XYZ\" findes ikke i regnskabet.\nRegnskabets momskoder er:\nEUV, EUY, IMPV, IMPY, "
                        "KFRI, KFULD, KHALV, KREST, S25, SEKV, SEKY, SEUV, SEUY, SFRI\n"
                        "Lad feltet stå tomt for en konto uden momskode."),
              std::string::npos)
        << told;
    EXPECT_TRUE(dialogue.shown());
    EXPECT_TRUE(dialogue.vat_code_field().contains(Fl::focus()));
    EXPECT_EQ(chart_file(), stored);
  }

  // A valid code typed in lower case must be accepted and stored in capitals.
  Edit_account_dialogue& dialogue = open_dialogue(0);
  type(dialogue, {.number = "1150", .name = "Salg af licenser", .vat_code = "s25"});
  EXPECT_EQ(dialogue.vat_code_field().get_text(), "s25");
  {
    testing::Shown_boxes boxes;
    testing::click(*testing::find_button(dialogue, "&Gem"));
    // The streamed message is evaluated only when the check fails, so boxes[0] is read only when a
    // box was actually shown.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].message;
  }
  // A successful save closes the dialogue and reports the new account through result.
  EXPECT_FALSE(dialogue.shown());
  EXPECT_EQ(result, Account_number(1150));
  EXPECT_EQ(account(1150).vat_code(), "S25");
  // The stored chart line carries the code in capitals.
  EXPECT_NE(chart_file().find("\"1150\";\"Salg af licenser\";\"i\";;\"S25\";"), std::string::npos) << chart_file();
}

// The fields an existing account opens with, and which of them can be changed, follow its type.
TEST_F(Edit_account_dialogue_test, an_existing_account_opens_with_its_values_and_the_fields_its_type_allows) {
  struct Case {
    int account;
    std::vector<std::string> texts;  // number, name, type, shortcut, VAT code, sum-from, ERST, ERST text
    std::vector<bool> writable;      // shortcut, VAT code, sum-from
    int show_balance;                // -1: inactive
  };
  // One account of each kind: an income account takes a shortcut and a VAT code, the bank takes a
  // shortcut only and opens with its balance ticked, the sum takes only sum-from, and the text
  // heading takes none of the three; sum and text have the balance box inactive.
  const Case cases[] = {
      {1100, {"1100", "Salg af ydelser, Danmark", "Indtægt", "", "S25", "", "1010", "Salg af varer og ydelser"},
       {true, true, false}, 0},
      {5310, {"5310", "Bank", "Aktiv", "", "", "", "6480", "Bankkonto"}, {true, false, false}, 1},
      {1190, {"1190", "Omsætning i alt", "Sum indtægter", "", "", "1010", "", ""}, {false, false, true}, -1},
      {1000, {"1000", "RESULTATOPGØRELSE", "Tekst", "", "", "", "", ""}, {false, false, false}, -1},
  };
  open_new_book("Firma");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    Edit_account_dialogue& d = open_dialogue(c.account);
    EXPECT_EQ((std::vector<std::string>{d.number_field().get_text(), d.name_field().get_text(), d.type_choice().text(),
                                        d.shortcut_field().get_text(), d.vat_code_field().get_text(),
                                        d.sum_from_field().get_text(), d.erst_field().get_text(), d.erst_text().label()}),
              c.texts);
    // An existing account's number cannot change; its name always can.
    EXPECT_TRUE(d.number_field().input()->readonly());
    EXPECT_FALSE(d.name_field().input()->readonly());
    EXPECT_EQ((std::vector<bool>{!d.shortcut_field().input()->readonly(), !d.vat_code_field().input()->readonly(),
                                 !d.sum_from_field().input()->readonly()}),
              c.writable);
    // Folds activity and value into one number: an inactive box counts as -1 whatever its value.
    EXPECT_EQ(d.show_balance_box().active() ? d.show_balance_box().value() : -1, c.show_balance);
    // Without the allowance only the account's own type can be chosen.
    for (int entry = 0; entry < 10; ++entry)
      EXPECT_EQ(d.type_choice().menu()[entry].active() != 0, entry == d.type_choice().value()) << entry;
  }
  // With the allowance every one of the ten types is active, even for the bank.
  Edit_account_dialogue& allowed = open_dialogue(5310, true);
  for (int entry = 0; entry < 10; ++entry) EXPECT_TRUE(allowed.type_choice().menu()[entry].active()) << entry;

  // A new account: every field empty and open, "Indtægt" chosen among all ten.
  Edit_account_dialogue& d = open_dialogue(0);
  // A new account starts as "Indtægt", with its number and sum-from open and the balance box
  // active.
  EXPECT_EQ(d.type_choice().text(), std::string("Indtægt"));
  EXPECT_FALSE(d.number_field().input()->readonly());
  EXPECT_FALSE(d.sum_from_field().input()->readonly());
  EXPECT_TRUE(d.show_balance_box().active());
  for (int entry = 0; entry < 10; ++entry) EXPECT_TRUE(d.type_choice().menu()[entry].active()) << entry;
}

// "R&edigér konto" on the bank in the chart view: an asset account's number, VAT code and
// sum-from cannot be changed, and the three fields look it, at the normal and at the largest
// text size, as the greyed check box does for a sum account; the fields the user may change
// are white. What the user types into a read-only field goes nowhere.
TEST_F(Edit_account_dialogue_test, the_fields_an_asset_account_cannot_change_look_read_only) {
  open_new_book("Firma");
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    // The cursor is set before the view is shown, so the table opens on the bank and "R&edigér
    // konto" edits it.
    host.contexts().chart_position = Account_number(5310);
    Layout_panel& panel = show_view<Layout_panel>(Now_showing_type::layout);
    // The callback runs while the edit dialogue is open, checking the colours and typing into it
    // there.
    const testing::Modal_answers answer(
        {{edit_title, [zoom](Fl_Window& window) {
            auto& d = dynamic_cast<Edit_account_dialogue&>(window);
            const auto background = [](Any_input_field& field) {
              // The most common pixel of the input is its background; the text and the border do
              // not count.
              return testing::read_pixels(*field.input()).most_common();
            };
            // Read-only fields are expected in the style's background colour, writable ones in
            // background2.
            const Rgb read_only = ui_style().background;
            const Rgb white = ui_style().background2;
            EXPECT_EQ((std::vector<Rgb>{background(d.number_field()), background(d.vat_code_field()),
                                        background(d.sum_from_field())}),
                      (std::vector<Rgb>{read_only, read_only, read_only}));
            EXPECT_EQ((std::vector<Rgb>{background(d.name_field()), background(d.shortcut_field())}),
                      (std::vector<Rgb>{white, white}));
            // Typing into the read-only number and VAT code fields leaves the texts they opened
            // with.
            testing::type_into(d.number_field(), "9999");
            testing::type_into(d.vat_code_field(), "S25");
            EXPECT_EQ(d.number_field().get_text(), "5310");
            EXPECT_EQ(d.vat_code_field().get_text(), "");
            testing::type_into(d.name_field(), "Bank, driftskonto");
            EXPECT_EQ(d.name_field().get_text(), "Bank, driftskonto");
            testing::save_screenshot(window, zoom > 1.0 ? "rediger_bank_stor_tekst" : "rediger_bank");
            // Cancelled, so the name typed above is never saved, as the check after the loop
            // confirms.
            testing::click(*testing::find_button(window, "Fortryd (Esc)"));
          }}});
    testing::click(*testing::find_button(panel, "R&edigér konto"));
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_EQ(account(5310).name(), "Bank");
}

// "&Ny konto" and "R&edigér konto" in the chart view, the user typing into the dialogue; the
// table is refilled with the cursor on the saved account, and a cancelled dialogue saves nothing.
TEST_F(Edit_account_dialogue_test, the_chart_view_saves_a_new_and_a_changed_account_and_shows_them) {
  open_new_book("Firma");
  host.contexts().chart_position = Account_number(5310);
  Layout_panel& panel = show_view<Layout_panel>(Now_showing_type::layout);
  {
    const testing::Modal_answers answer({{edit_title, [](Fl_Window& window) {
                                            auto& d = dynamic_cast<Edit_account_dialogue&>(window);
                                            // The ERST text carries words after the number; the
                                            // field keeps them all, but the saved account gets
                                            // ERST number 1010.
                                            type(d, {.number = "1150",
                                                     .name = "Salg af licenser",
                                                     .shortcut = "lic",
                                                     .vat_code = "S25",
                                                     .tick_show_balance = true,
                                                     .erst_number = "1010 xyz"});
                                            EXPECT_EQ(d.number_field().get_text(), "1150");
                                            EXPECT_EQ(d.name_field().get_text(), "Salg af licenser");
                                            EXPECT_EQ(d.shortcut_field().get_text(), "lic");
                                            EXPECT_EQ(d.vat_code_field().get_text(), "S25");
                                            EXPECT_EQ(d.erst_field().get_text(), "1010 xyz");
                                            testing::save_screenshot(window, "rediger_konto");
                                            testing::click(*testing::find_button(window, "&Gem"));
                                          }}});
    testing::Shown_boxes boxes;
    testing::click(*testing::find_button(panel, "&Ny konto"));
    EXPECT_TRUE(answer.answered());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].message;
  }
  const Account_description saved = account(1150);
  EXPECT_EQ(saved.name(), "Salg af licenser");
  EXPECT_EQ(saved.type(), Account_type::income);
  EXPECT_EQ(saved.shortcut(), "lic");
  EXPECT_EQ(saved.vat_code(), "S25");
  EXPECT_TRUE(saved.show_balance());
  EXPECT_EQ(saved.erst_account_number(), Erst_account_number(1010));
  // After saving, the table's cursor and the view's stored position both move to the new account.
  EXPECT_EQ(panel.table().get_result(), Account_number(1150));
  EXPECT_EQ(host.contexts().chart_position, Account_number(1150));

  // A changed name; then a cancelled new account, after which the cursor stays.
  {
    // The answers are used in order: the edit dialogue renames and saves, the following
    // new-account dialogue is cancelled.
    const testing::Modal_answers answer({{edit_title, [](Fl_Window& window) {
                                            auto& d = dynamic_cast<Edit_account_dialogue&>(window);
                                            testing::type_into(d.name_field(), "Licenser");
                                            testing::click(*testing::find_button(window, "&Gem"));
                                          }},
                                         {edit_title, testing::clicking("Fortryd (Esc)")}});
    testing::click(*testing::find_button(panel, "R&edigér konto"));
    testing::click(*testing::find_button(panel, "&Ny konto"));
    EXPECT_EQ(answer.windows_answered(), 2u);
  }
  EXPECT_EQ(account(1150).name(), "Licenser");
  EXPECT_EQ(panel.table().get_result(), Account_number(1150));
  // Exactly one account more than the standard chart: the cancelled dialogue added nothing, and
  // the cursor stays on 1150.
  EXPECT_EQ(book().chart_of_accounts().account_descriptions().size(),
            testing::standard_chart().account_descriptions().size() + 1);
}

// The ERST field's "..." opens the standard chart at the field's number; a heading cannot be
// chosen, an account can.
TEST_F(Edit_account_dialogue_test, the_erst_number_is_chosen_from_the_standard_chart) {
  open_new_book("Firma");
  Edit_account_dialogue& dialogue = open_dialogue(1100);
  Erst_account_number shown_at;
  bool heading_refused = false;
  const testing::Modal_answers answer({{"Vælg ERST-konto", [&](Fl_Window& window) {
                                          auto& list = dynamic_cast<Selection_window<ERST_account_selection_table>&>(window);
                                          ERST_account_selection_table& table = list.table();
                                          // The account under the cursor when the window opens;
                                          // account 1100's ERST number is 1010, and the window
                                          // must open there.
                                          shown_at = Erst_account_number(table.get_plain_text(table.cursor_position().row, 0));
                                          testing::save_screenshot(window, "vaelg_erst_konto");
                                          // Two rows up and Enter; the window still being shown
                                          // afterwards is taken as the heading being refused.
                                          testing::press_key(window, FL_Up);
                                          testing::press_key(window, FL_Up);
                                          testing::press_key(window, FL_Enter);
                                          heading_refused = window.shown();
                                          // Down to the first account, as the user goes there.
                                          for (int key = 0; key < 5 && !table.result_valid(); ++key)
                                            testing::press_key(window, FL_Down);
                                          // Enter on a valid row closes the window, puts 1010 into
                                          // the field and gives the field the focus back.
                                          testing::press_key(window, FL_Enter);
                                        }}});
  testing::click(*dialogue.erst_field().select_button());
  EXPECT_TRUE(answer.answered());
  EXPECT_EQ(shown_at, Erst_account_number(1010));
  EXPECT_TRUE(heading_refused);
  EXPECT_EQ(dialogue.erst_field().get_text(), "1010");
  EXPECT_TRUE(dialogue.erst_field().contains(Fl::focus()));
}

// At text size 1.4 the dialogue fits 1280 by 1024 and its save button lies inside it.
TEST_F(Edit_account_dialogue_test, the_dialogue_fits_the_screen_at_the_largest_text_size) {
  open_new_book("Firma");
  const Scoped_look_and_feel_change largest;
  rescale_ui_style(ui_style(), 1.4);
  Edit_account_dialogue& dialogue = open_dialogue(5310);
  EXPECT_LE(dialogue.w(), 1280);
  EXPECT_LE(dialogue.h(), 1024);
  const Fl_Button& save = *testing::find_button(dialogue, "&Gem");
  EXPECT_LE(save.y() + save.h(), dialogue.h());
  testing::expect_readable_layout(dialogue);
  testing::save_screenshot(dialogue, "rediger_konto_stor_tekst");

  // The ERST field shows what is typed into it, and its selection window fits too.
  testing::type_into(dialogue.erst_field(), "6480");
  EXPECT_EQ(dialogue.erst_field().get_text(), "6480");
  const testing::Modal_answers answer({{"Vælg ERST-konto", [](Fl_Window& window) {
                                          EXPECT_LE(window.w(), 1280);
                                          EXPECT_LE(window.h(), 1024);
                                          const Fl_Button* ok = testing::find_button(window, "OK (Enter)");
                                          ASSERT_NE(ok, nullptr);
                                          EXPECT_LE(ok->x() + ok->w(), window.w());
                                          testing::save_screenshot(window, "vaelg_erst_konto_stor_tekst");
                                          testing::press_key(window, FL_Escape);
                                        }}});
  testing::click(*dialogue.erst_field().select_button());
  EXPECT_TRUE(answer.answered());
  EXPECT_EQ(dialogue.erst_field().get_text(), "6480");
}

}  // namespace
}  // namespace valnor
