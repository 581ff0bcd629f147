/*
 * Tests the customer list panel of the debtor views by driving its widgets as a user would. Each
 * test opens a book with chosen customers, invoices and postings, shows the panel in the host's
 * window, and then clicks buttons, presses keys and answers the modal windows that open. Fixture
 * helpers find a button by its caption, move the table cursor to a customer by shortcut, and run a
 * button whose customer dialogue is answered by a callback that must leave it closed. The checks
 * read back the table's cells and columns, the message boxes shown and the customers the book then
 * holds. Some tests rescale the UI style by 1.4 inside a Scoped_look_and_feel_change to check
 * sizes at the largest text.
 */
#include "talvero_gui/debtors/customers_panel.h"

#include "talvero_engine/debtors/customer_import.h"

#include "gui_support/layout_checks.h"
#include "support/temporary_folder.h"
#include "talvero_gui/debtors/customer_table.h"
#include "talvero_gui/debtors/debtor_view_fixture.h"
#include "talvero_gui/debtors/edit_customer_dialogue.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <FL/Fl_Check_Button.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Debtor_view_test;
using testing::make_customer;
using testing::make_invoice;
using Texts = std::vector<std::string>;

// Five customers whose shortcuts sort differently in Danish than byte by byte. Ærø has a
// credit note of 250 kr, posted; Åge an invoice of 1.000 kr, posted and not paid.
const std::vector<Customer> five_customers = {
    make_customer("u-aage", "Åge", "Åge Ås"),     make_customer("u-abe", "abe", "Abe ApS"),
    make_customer("u-aeroe", "Ærø", "Ærø Rejser"), make_customer("u-oest", "Øst", "Øst og Vest"),
    make_customer("u-zulu", "zulu", "Zulu Zoo")};

// Fixture for the customers view; all helpers act on the panel currently shown, so they need
// show_customers() first.
class Customers_panel_test : public Debtor_view_test {
protected:
  // Opens the book over the five customers, with Ærø's credit note of -250 kr as invoice 1 and
  // Åge's 1000 kr as invoice 2, each with a posting line (F1, F2), so the balance column has
  // values to show.
  Book& open_five() {
    return open_debtor_book(five_customers,
                            {make_invoice("u-aeroe", 1, testing::period_end, -Money(250)),
                             make_invoice("u-aage", 2, testing::period_end, Money(1000))},
                            {{"F1", "2024-03-01", "Kreditnota F1", "F1", "-250,00"},
                             {"F2", "2024-03-02", "Faktura F2", "F2", "1.000,00"}});
  }

  Customers_panel& show_customers() { return show_view<Customers_panel>(Now_showing_type::customers); }
  // The dynamic_cast on a reference throws std::bad_cast if the shown panel is not a
  // Customers_panel, so misuse fails loudly instead of reading a wrong object.
  Customers_panel& panel() { return dynamic_cast<Customers_panel&>(View_test::panel()); }
  Customer_table& table() { return panel().table(); }

  // ASSERT_NE in a void helper only returns from the helper, so a missing button is reported but
  // the calling test goes on.
  void press(const char* caption) {
    Fl_Button* button = testing::find_button(panel(), caption);
    ASSERT_NE(button, nullptr) << caption;
    testing::click(*button);
  }

  // Runs the panel's button with the customer dialogue answered by the action.
  void with_dialogue(const char* caption, const std::function<void(Edit_customer_dialogue&)>& answer) {
    // The answer runs on each modal window that opens; a window the answer leaves open is a
    // failure and is hidden here.
    testing::Modal_answers answers([&](Fl_Window& window) {
      // Throws if the modal window is not the customer dialogue, for instance a message box opened
      // first.
      answer(dynamic_cast<Edit_customer_dialogue&>(window));
      if (window.shown()) {
        ADD_FAILURE() << "the dialogue is still open";
        window.hide();
      }
    });
    // The dialogue is answered while the button's handler runs, so answered() can only be checked
    // once press returns; a button that opens no dialogue fails there.
    press(caption);
    EXPECT_TRUE(answers.answered()) << caption;
  }

  // The cursor to the customer's row.
  void select(const std::string& shortcut) {
    // Moves the cursor to the first row whose shortcut matches; in the Danish order abe, zulu,
    // Ærø, Øst, Åge, "Øst" is row 3.
    const Texts shortcuts = testing::column_of(table(), Customer_rows::genvej);
    const auto found = std::find(shortcuts.begin(), shortcuts.end(), shortcut);
    ASSERT_NE(found, shortcuts.end()) << shortcut;
    table().go_to_row(static_cast<int>(found - shortcuts.begin()));
  }

  // Column headings in display order, in their one-line form.
  std::vector<std::string> headings() {
    Texts texts;
    for (int column = 0; column < table().number_columns(); ++column)
      texts.push_back(table().get_column_layout(column).one_line_heading);
    return texts;
  }
};

// Types shortcut first, then name, into the dialogue's two required fields.
void type_customer(Edit_customer_dialogue& dialogue, const std::string& genvej, const std::string& navn) {
  testing::type_into(dialogue.field(Customer_field::genvej), genvej);
  testing::type_into(dialogue.field(Customer_field::navn), navn);
}

TEST_F(Customers_panel_test, lists_the_customers_in_danish_order_with_their_balances_and_all_fields_on_request) {
  open_five();
  show_customers();
  EXPECT_EQ(headings(), (Texts{"genvej", "navn", "email", "telefon", "saldo"}));
  // Danish order ignores letter case and puts Æ, Ø, Å after Z in that order; byte order of the
  // UTF-8 text would give abe, zulu, Åge, Ærø, Øst instead.
  EXPECT_EQ(testing::column_of(table(), Customer_rows::genvej), (Texts{"abe", "zulu", "Ærø", "Øst", "Åge"}));
  // A customer without invoices has a zero balance, a credit note a negative one.
  EXPECT_EQ(testing::column_of(table(), Customer_rows::saldo),
            (Texts{"0,00", "0,00", "-250,00", "0,00", "1.000,00"}));
  testing::save_screenshot(window(), "customers_view");

  // The cursor is put on Øst before switching to all fields, to see where it ends up.
  select("Øst");
  testing::click(panel().all_fields_box());
  EXPECT_EQ(headings(), (Texts{"genvej", "navn", "email", "telefon", "saldo", "adresse1", "adresse2", "adresse3",
                               "adresse4", "cvr", "note1", "note2"}));
  // After the switch the cursor is back on the first row rather than on Øst, and all five rows
  // remain.
  EXPECT_EQ(table().cursor_position().row, 0);
  EXPECT_EQ(table().number_rows(), 5);
  // A second click on the box returns to the five standard columns.
  testing::click(panel().all_fields_box());
  EXPECT_EQ(table().number_columns(), 5);
}

// The columns share the width by what they hold: long names get room, a short balance and
// empty notes only what they need; with all fields there is more to show than room, and the
// names keep their share instead of a wide, mostly empty balance column.
TEST_F(Customers_panel_test, the_columns_share_the_width_by_what_they_hold) {
  // Three customers with the same filled address, phone and CVR but names and e-mails of different
  // lengths; Ib's e-mail is empty.
  std::vector<Customer> customers;
  const char* const names[][3] = {{"jensen", "Jensens Tømrerforretning ApS", "kontor@jensens-toemrer.dk"},
                                  {"bager", "Bageriet ved Åen I/S", "bestil@bageriet-aaen.dk"},
                                  {"ib", "Ib Ibsen", ""}};
  for (const auto& [genvej, navn, email] : names) {
    Customer customer = make_customer(std::string("u-") + genvej, genvej, navn);
    customer.email = email;
    customer.telefon = "86 12 34 56";
    customer.adresse1 = "Hovedgaden 117";
    customer.adresse2 = "8000 Aarhus C";
    customer.cvr = "12345678";
    customers.push_back(customer);
  }
  // Only jensen has an invoice, so one balance reads 1.000,00 and the others 0,00.
  open_debtor_book(customers, {make_invoice("u-jensen", 1, testing::period_end, Money(1000))},
                   {{"F1", "2024-03-02", "Faktura F1", "F1", "1.000,00"}});
  show_customers();
  // Each name's needed width must fit the name column's width, that is, no name is cut.
  const auto name_shown_whole = [&] {
    for (const std::string& name : testing::column_of(table(), Customer_rows::navn))
      EXPECT_LE(table().cell_width_for(name), table().col_width(Customer_rows::navn)) << name;
  };
  name_shown_whole();
  testing::expect_cells_whole(table());

  testing::click(panel().all_fields_box());
  // Asserted so that the column indexes used below exist.
  ASSERT_EQ(table().number_columns(), Customer_rows::full_column_count);
  testing::expect_cells_whole(table());
  const int name = table().col_width(Customer_rows::navn);
  // With all twelve columns the name keeps at least twice the width of the balance column.
  EXPECT_GE(name, 2 * table().col_width(Customer_rows::saldo));
  // The filled adresse1 gets less than the name, yet more than the empty adresse3 and note1.
  EXPECT_GT(name, table().col_width(Customer_rows::adresse1));
  EXPECT_GT(table().col_width(Customer_rows::adresse1), table().col_width(Customer_rows::adresse3));
  EXPECT_GT(table().col_width(Customer_rows::adresse1), table().col_width(Customer_rows::note1));
  testing::save_screenshot(window(), "customers_view_all_fields");
}

TEST_F(Customers_panel_test, fits_the_screen_at_the_largest_text_size) {
  open_five();
  const Scoped_look_and_feel_change trying_out;
  // 1.4 is the scale these tests use for the largest text size.
  rescale_ui_style(ui_style(), 1.4);
  show_customers();
  testing::click(panel().all_fields_box());
  for (const char* caption : {"Vis kundek&onto", "Tilføj poster fra &csv-fil", "Slet kunde (DEL)"}) {
    Fl_Button* button = testing::find_button(panel(), caption);
    ASSERT_NE(button, nullptr);
    // Right edges are checked against the window width capped at 1280, so the buttons must also
    // fit a 1280-pixel-wide screen when the window is wider.
    EXPECT_LE(button->x() + button->w(), std::min(window().w(), 1280)) << caption;
    EXPECT_LE(button->y() + button->h(), window().h()) << caption;
  }
  testing::save_screenshot(window(), "customers_view_largest_text");
}

TEST_F(Customers_panel_test, the_context_menu_offers_what_the_selection_and_the_book_allow) {
  open_five();
  show_customers();
  Table_selection one_row{0, 1, 0, 1};
  Table_selection three_rows{1, 4, 0, 1};
  // With one row selected every customer action is offered; the "|" from menu_texts marks the
  // divider between the delete entry and the copy entries.
  EXPECT_EQ(testing::menu_texts(table().context_menu_items(0, 0, Table_position::cell, one_row)),
            (Texts{"Vis kundek&onto", "Vis fak&turaer", "Vis &kunde", "&Redigér kunde", "Slet kunde (DEL)|", "Kopiér",
                   "Kopiér alt"}));
  // With several rows selected only deletion, in plural wording, is offered besides copying.
  EXPECT_EQ(testing::menu_texts(table().context_menu_items(1, 0, Table_position::cell, three_rows)),
            (Texts{"Slet valgte kunder (DEL)|", "Kopiér", "Kopiér alt"}));
  // The view is left and shown again after the book turns read-only, so the checks below are on a
  // panel shown over a read-only book.
  leave_view();

  book().set_read_only(true);
  show_customers();
  EXPECT_EQ(testing::menu_texts(table().context_menu_items(0, 0, Table_position::cell, one_row)),
            (Texts{"Vis kundek&onto", "Vis fak&turaer", "Vis &kunde", "Kopiér", "Kopiér alt"}));
  EXPECT_EQ(testing::menu_texts(table().context_menu_items(1, 0, Table_position::cell, three_rows)),
            (Texts{"Kopiér", "Kopiér alt"}));
  // Nothing that changes a customer is offered, and the Delete key asks nothing.
  for (const char* caption : {"&Ny kunde", "&Redigér kunde", "Slet kunde (DEL)", "Tilføj poster fra &csv-fil"})
    EXPECT_EQ(testing::find_button(panel(), caption), nullptr) << caption;
  for (const char* caption : {"Vis kundek&onto", "Vis fak&turaer", "Vis &kunde"})
    EXPECT_NE(testing::find_button(panel(), caption), nullptr) << caption;
  // Shown_boxes records each message box that opens; none may open when Delete is pressed on a
  // read-only book, and all five customers remain.
  testing::Shown_boxes boxes;
  table().take_focus();
  testing::press_key(window(), FL_Delete);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(book().customers().all_customers().size(), 5u);
}

TEST_F(Customers_panel_test, opens_again_on_the_customer_left_and_without_customers_the_buttons_do_nothing) {
  open_five();
  show_customers();
  // Leaving the view with the cursor on Øst stores that customer's id in the host's contexts.
  select("Øst");
  leave_view();
  EXPECT_EQ(host.contexts().customer_list_id, "u-oest");
  show_customers();
  // Shown again, the panel starts on the stored customer: the result holds exactly Øst.
  ASSERT_EQ(table().get_result().size(), 1u);
  EXPECT_EQ(table().get_result().front().navn, "Øst og Vest");
  leave_view();

  // An empty book named "Tom", opened in place of the previous one.
  open_debtor_book({}, {}, {}, {}, "Tom");
  show_customers();
  EXPECT_EQ(table().number_rows(), 0);
  EXPECT_TRUE(table().get_result().empty());
  testing::Shown_boxes boxes;
  {
    // Any dialogue that comes is a failure, and is closed.
    const testing::Modal_answers no_dialogue(std::map<std::string, std::string>{});
    for (const char* caption :
         {"Vis kundek&onto", "Vis fak&turaer", "Vis &kunde", "&Redigér kunde", "Slet kunde (DEL)"})
      press(caption);
    EXPECT_FALSE(no_dialogue.answered());
  }
  EXPECT_TRUE(boxes.boxes.empty());
  // Pressing the viewing buttons with no rows sends the host no request either.
  EXPECT_TRUE(host.requests.empty());
  leave_view();
  // With no row under the cursor, leaving stores an empty customer id.
  EXPECT_EQ(host.contexts().customer_list_id, "");
}

// Each rule of "&Gem" as the user meets it: typed into the dialogue, the box it shows, and
// what the book then holds.
TEST_F(Customers_panel_test, the_dialogue_refuses_what_the_book_may_not_hold_and_stores_the_rest) {
  // One attempt at "&Gem"; the cases run in order on the same book, so each refused case must
  // leave the book as before for the next one.
  struct Case {
    const char* what;
    const char* button;
    const char* row;  // the customer edited, by shortcut
    std::string genvej;
    std::string navn;
    std::string email;
    std::string message;  // the box "Talvero" shown, empty when the customer is stored
  };
  // Name and shortcut are compared against both fields of every other customer, trimmed and
  // ignoring letter case: "  ABE " meets abe's shortcut and is named as 'ABE'. A change of only
  // the letter case of a customer's own name or shortcut is refused too, while the last two cases
  // are stored.
  const Case cases[] = {
      {"both required fields empty: the shortcut is named", "&Ny kunde", "", "", "", "", "Feltet 'Genvej' må ikke være tomt"},
      {"an empty name", "&Ny kunde", "", "bo", "", "", "Feltet 'Navn' må ikke være tomt"},
      {"a name that is another's shortcut in other letter case and with blanks", "&Ny kunde", "", "bo", "  ABE ", "",
       "Kunde med navn eller genvej 'ABE' findes allerede"},
      {"a shortcut that is another's name", "&Ny kunde", "", "zulu zoo", "Bo Berg", "",
       "Kunde med navn eller genvej 'zulu zoo' findes allerede"},
      {"only the letter case of the customer's own name", "&Redigér kunde", "abe", "abe", "ABE APS", "",
       "Kunde med navn eller genvej 'ABE APS' findes allerede"},
      {"only the letter case of the customer's own shortcut", "&Redigér kunde", "abe", "ABE", "Abe ApS", "",
       "Kunde med navn eller genvej 'ABE' findes allerede"},
      {"name and shortcut unchanged, a new e-mail", "&Redigér kunde", "abe", "abe", "Abe ApS", "abe@example.dk", ""},
      {"a new customer", "&Ny kunde", "", "bo", "Bo Berg", "bo@example.dk", ""},
  };
  open_five();
  show_customers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty row means a new customer, so the cursor is moved only for editing.
    if (*c.row) select(c.row);
    // Copied before the dialogue so a refusal can be checked as leaving every customer unchanged.
    const std::vector<Customer> before = book().customers().all_customers();
    testing::Shown_boxes boxes;
    with_dialogue(c.button, [&](Edit_customer_dialogue& dialogue) {
      type_customer(dialogue, c.genvej, c.navn);
      if (!c.email.empty()) testing::type_into(dialogue.field(Customer_field::email), c.email);
      // A refusal keeps the dialogue open; "Fortryd (Esc)" then closes it so with_dialogue's check
      // that it is closed holds.
      testing::click_button_or_close(dialogue, "&Gem");
      if (!c.message.empty()) {
        EXPECT_TRUE(dialogue.shown()) << "a refused customer keeps the dialogue open";
        testing::click_button_or_close(dialogue, "Fortryd (Esc)");
      }
    });
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.boxes.empty());
      // The stored customer is looked up by the typed shortcut, which also proves the shortcut
      // itself was stored.
      const Customer stored = book().customers().get_by_name_or_shortcut(c.genvej);
      EXPECT_EQ(stored.navn, c.navn);
      EXPECT_EQ(stored.email, c.email);
      // The list is reloaded on the customer.
      EXPECT_EQ(table().get_result().front().internal_uuid, stored.internal_uuid);
    } else {
      // A refusal shows exactly one box, titled "Talvero", with the refusal's text.
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].title, "Talvero");
      EXPECT_EQ(boxes.boxes[0].message, c.message);
      EXPECT_EQ(book().customers().all_customers(), before);
    }
  }
}

// The window's close control after a refused "&Gem" must not store what was refused: neither
// a new customer nor a change of the letter case of a customer's own name.
TEST_F(Customers_panel_test, closing_the_dialogue_with_its_close_control_stores_nothing) {
  open_five();
  show_customers();
  const std::vector<Customer> before = book().customers().all_customers();
  struct Case {
    const char* button;
    std::string genvej;
    std::string navn;
  };
  // Two refused saves: "ZULU ZOO" is another customer's name in other letter case, "ABE APS" only
  // changes the case of abe's own name.
  for (const Case& c : {Case{"&Ny kunde", "bo", "ZULU ZOO"}, Case{"&Redigér kunde", "abe", "ABE APS"}}) {
    SCOPED_TRACE(c.navn);
    // Selecting abe is needed for the edit case and harmless for the new one.
    select("abe");
    testing::Shown_boxes boxes;
    with_dialogue(c.button, [&](Edit_customer_dialogue& dialogue) {
      type_customer(dialogue, c.genvej, c.navn);
      testing::click_button_or_close(dialogue, "&Gem");
      // Still open after the refusal, so the close callback below acts on a dialogue holding
      // refused text.
      EXPECT_TRUE(dialogue.shown());
      // As the window manager's close control does it.
      dialogue.do_callback();
    });
    // The only box is the refusal's; the close control adds none.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(book().customers().all_customers(), before);
  }
  // A dialogue closed before "&Gem" stores nothing either.
  with_dialogue("&Ny kunde", [](Edit_customer_dialogue& dialogue) {
    type_customer(dialogue, "cy", "Cy");
    dialogue.do_callback();
  });
  EXPECT_FALSE(book().customers().name_or_shortcut_exists("cy"));
}

TEST_F(Customers_panel_test, viewing_shows_the_balance_and_changes_nothing) {
  open_five();
  show_customers();
  // Ærø is the customer with the credit note, so the dialogue has a negative balance to show.
  select("Ærø");
  const std::vector<Customer> before = book().customers().all_customers();
  std::string title;
  Texts texts;
  with_dialogue("Vis &kunde", [&](Edit_customer_dialogue& dialogue) {
    title = dialogue.label();
    texts = testing::shown_texts(dialogue);
    // Typing into a field of the viewing dialogue leaves its text unchanged.
    testing::type_into(dialogue.field(Customer_field::navn), "Andet navn");
    EXPECT_EQ(dialogue.field(Customer_field::navn).get_text(), "Ærø Rejser");
    testing::save_screenshot(dialogue, "customer_shown");
    testing::click_button_or_close(dialogue, "Luk (Esc)");
  });
  EXPECT_EQ(title, "Talvero - Firma - Vis Kunde");
  // The dialogue shows the customer's balance, here the credit note's -250,00 kr.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Samlet fakturasaldo: -250,00 kr"), texts.end());
  // Viewing offers no "&Gem".
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "&Gem"), texts.end());
  EXPECT_EQ(book().customers().all_customers(), before);
  // The first row is selected afterwards.
  EXPECT_EQ(table().cursor_position().row, 0);
}

TEST_F(Customers_panel_test, the_dialogue_takes_typed_text_in_every_field) {
  // A book with one customer and no invoices, so "&Redigér kunde" opens on Ib.
  open_debtor_book({make_customer("u-ib", "ib", "Ib Ibsen")});
  show_customers();
  const Customer_field fields[] = {Customer_field::email,    Customer_field::telefon,  Customer_field::adresse1,
                                   Customer_field::adresse2, Customer_field::adresse3, Customer_field::adresse4,
                                   Customer_field::cvr,      Customer_field::note1,    Customer_field::note2};
  with_dialogue("&Redigér kunde", [&](Edit_customer_dialogue& dialogue) {
    EXPECT_EQ(dialogue.label(), std::string("Talvero - Firma - Redigér kunde"));
    for (const Customer_field field : fields) {
      // Each field gets its own text from the field's enum value, which is how note2 ends up as
      // "æøå 10" and adresse1 as "æøå 4" below.
      const std::string text = "æøå " + std::to_string(static_cast<int>(field));
      testing::type_into(dialogue.field(field), text);
      EXPECT_EQ(dialogue.field(field).get_text(), text);
    }
    testing::save_screenshot(dialogue, "customer_edited");
    testing::click_button_or_close(dialogue, "&Gem");
  });
  const Customer stored = book().customers().get_by_uuid("u-ib");
  EXPECT_EQ(stored.note2, "æøå 10");
  EXPECT_EQ(stored.adresse1, "æøå 4");
}

TEST_F(Customers_panel_test, the_dialogue_fits_at_the_largest_text_size) {
  open_five();
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  show_customers();
  with_dialogue("&Ny kunde", [&](Edit_customer_dialogue& dialogue) {
    type_customer(dialogue, "bo", "Bo Berg");
    // Checked with a name typed in, at the 1.4 scale, against a 1280-pixel screen width.
    EXPECT_LE(dialogue.w(), 1280);
    Fl_Button* save = testing::find_button(dialogue, "&Gem");
    ASSERT_NE(save, nullptr);
    EXPECT_LE(save->y() + save->h(), dialogue.h());
    // note2 is checked as an input whose right edge must stay inside the dialogue.
    EXPECT_LE(dialogue.field(Customer_field::note2).x() + dialogue.field(Customer_field::note2).w(), dialogue.w());
    testing::save_screenshot(dialogue, "customer_new_largest_text");
    testing::click_button_or_close(dialogue, "Fortryd (Esc)");
  });
  // Cancelled with "Fortryd (Esc)", so the typed customer is not stored.
  EXPECT_FALSE(book().customers().name_or_shortcut_exists("bo"));
}

TEST_F(Customers_panel_test, a_blank_name_passes_the_dialogue_and_the_books_refusal_is_shown) {
  open_five();
  show_customers();
  testing::Shown_boxes boxes;
  with_dialogue("&Ny kunde", [&](Edit_customer_dialogue& dialogue) {
    type_customer(dialogue, "bo", "   ");
    testing::click_button_or_close(dialogue, "&Gem");
    // Closes the dialogue if the refusal kept it open, as with_dialogue requires it closed.
    if (dialogue.shown()) testing::click_button_or_close(dialogue, "Fortryd (Esc)");
  });
  // The field trims its text, so a name of blanks is an empty one.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "Feltet 'Navn' må ikke være tomt");
  EXPECT_EQ(book().customers().all_customers().size(), 5u);

  // What the book itself refuses reaches the user with the lead-in of the change.
  book().set_read_only(true);
  with_dialogue("&Ny kunde", [&](Edit_customer_dialogue& dialogue) {
    type_customer(dialogue, "bo", "Bo Berg");
    // No "Fortryd" follows here: the dialogue must close on "&Gem" itself when it is the book that
    // refuses, or with_dialogue reports it still open.
    testing::click_button_or_close(dialogue, "&Gem");
  });
  // The same Shown_boxes records both attempts, so the book's refusal is the second box.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].message, "Fejl ved tilføjelse af kunde:\nRegnskabet er skrivebeskyttet");
  EXPECT_EQ(book().customers().all_customers().size(), 5u);
}

TEST_F(Customers_panel_test, deleting_asks_first_and_the_book_refuses_customers_with_invoices) {
  open_five();
  show_customers();
  // abe, zulu and Ærø; Ærø has a credit note.
  table().go_to_row(0);
  // Two shift-downs from row 0 extend the selection over rows 0 to 2: abe, zulu and Ærø.
  testing::press_key(window(), FL_Down, FL_SHIFT);
  testing::press_key(window(), FL_Down, FL_SHIFT);
  ASSERT_EQ(table().get_result().size(), 3u);

  testing::Shown_boxes boxes;
  // The button asks for confirmation listing each selected customer as shortcut and name; with no
  // answer set for the box, nothing is deleted.
  press("Slet kunde (DEL)");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "Bekræft sletning af:\nabe, Abe ApS\nzulu, Zulu Zoo\nÆrø, Ærø Rejser\n");
  EXPECT_EQ(boxes.boxes[0].buttons[0], "Nej, fortryd (Esc)");
  EXPECT_EQ(boxes.boxes[0].buttons[1], "Sle&t");
  EXPECT_EQ(book().customers().all_customers().size(), 5u);
  // Not reloaded: the three stay selected.
  EXPECT_EQ(table().get_result().size(), 3u);

  // From here boxes titled "Talvero" are answered with 2, after which the deletion goes ahead and
  // reaches the book.
  boxes.answers["Talvero"] = 2;
  testing::press_key(window(), FL_Delete);
  // Three boxes by now: the first confirmation, the second one and the book's refusal.
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[2].message,
            "Fejl ved sletning af kunder:\nKunde 'Ærø Rejser' kan ikke slettes, da der er registreret fakturaer "
            "hørende til denne kunde");
  // Ærø's invoice refuses the whole deletion: abe and zulu, which have no invoices, are kept as
  // well.
  EXPECT_EQ(book().customers().all_customers().size(), 5u);

  // Selecting only abe and zulu, which have no invoices, lets the Delete key remove both.
  table().go_to_row(0);
  testing::press_key(window(), FL_Down, FL_SHIFT);
  testing::press_key(window(), FL_Delete);
  EXPECT_EQ(testing::column_of(table(), Customer_rows::genvej), (Texts{"Ærø", "Øst", "Åge"}));
}

TEST_F(Customers_panel_test, imports_a_checked_file_whole_or_not_at_all) {
  // The full header names all eleven fields in the order the import reads them.
  const std::string header = "genvej;navn;email;telefon;adresse1;adresse2;adresse3;adresse4;cvr;note1;note2\n";
  struct Case {
    const char* what;
    std::string file;
    Texts added;          // shortcuts of the customers added
    std::string skipped;  // the box "Visse poster i filen overspringes"
    std::string error;    // the box "Fejl ved indlæsning af csv-fil"
  };
  // Rows that clash with a customer or an earlier row are skipped and reported, the rest added; an
  // empty name refuses the whole file, so k6 is not added either. The UTF-16 text is built with an
  // explicit length of 16 because it holds NUL bytes that a plain C string would end at.
  const Case cases[] = {
      {"the header only", header, {}, "", ""},
      {"line 3 repeats line 2's name in other letter case", header + "k1;Kunde Et\nk2;KUNDE ET\nk3;Kunde Tre\n",
       {"k1", "k3"}, "Linje 3: Kunde med navn eller genvej 'KUNDE ET' findes allerede\n- posten overspringes\n", ""},
      {"a name that is a customer's shortcut", header + "k4;ZULU\n", {},
       "Linje 2: Kunde med navn eller genvej 'ZULU' findes allerede\n- posten overspringes\n", ""},
      {"a short row", header + "k5;Kunde Fem\n", {"k5"}, "", ""},
      {"an empty name refuses the whole file", header + "k6;Kunde Seks\nk7;\n", {}, "",
       "Linje 3: Kundenavn må ikke være tomt"},
      {"UTF-16", std::string("\xFF\xFEg\0e\0n\0v\0e\0j\0\n\0", 16), {}, "",
       "Filen er i UTF-16 format (det, Microsoft kalder \"Unicode\"). Dette understøttes ikke - brug venligst UTF-8"},
      {"TAB separators and CR LF", "genvej\tnavn\r\nk8\tKunde Otte\r\n", {"k8"}, "", ""},
      {"comma separators", "genvej,navn,email\nk9,\"Kunde, Ni\",k9@example.dk\n", {"k9"}, "", ""},
  };
  open_five();
  show_customers();
  // Each case writes its own numbered file in the temporary folder, so no case reads another's
  // content.
  const testing::Temporary_folder files;
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path path = files / ("kunder" + std::to_string(++number) + ".csv");
    testing::write_file(path, c.file);
    const std::size_t before = book().customers().all_customers().size();
    testing::Shown_boxes boxes;
    // Chosen_file answers the file chooser with this path when the button asks for a file.
    const testing::Chosen_file chosen(path.string());
    press("Tilføj poster fra &csv-fil");
    // The boxes come in order: the instructions, then a skipped-rows box only when rows were
    // skipped, then either the count box titled "Talvero" or the error box.
    Texts expected_titles{"Tilføj kunder fra csv-fil"};
    if (!c.skipped.empty()) expected_titles.push_back("Visse poster i filen overspringes");
    expected_titles.push_back(c.error.empty() ? "Talvero" : "Fejl ved indlæsning af csv-fil");
    ASSERT_EQ(boxes.titles(), expected_titles);
    EXPECT_EQ(boxes.boxes[0].message, customer_import_instructions);
    if (!c.skipped.empty()) {
      EXPECT_EQ(boxes.boxes[1].message, c.skipped);
    }
    EXPECT_EQ(boxes.boxes.back().message,
              c.error.empty() ? std::to_string(c.added.size()) + " kunde(r) tilføjet" : c.error);
    // The book grows by exactly the added customers, and by none when the file is refused.
    EXPECT_EQ(book().customers().all_customers().size(), before + c.added.size());
    for (const std::string& shortcut : c.added) EXPECT_TRUE(book().customers().name_or_shortcut_exists(shortcut));
  }
}

// Bad input told so that the user can read it, at the largest text size: a file of 100,000
// rows that are all taken names the first of them and counts the rest in a box that fits the
// screen; a name that begins with an invisible character is refused naming that character.
TEST_F(Customers_panel_test, a_file_the_import_cannot_take_is_told_in_a_box_the_user_can_read) {
  open_five();
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  show_customers();
  const std::string header = "genvej;navn\n";
  std::string taken = header;
  // 100,000 rows, all with the name Zulu Zoo that an existing customer already has, so every row
  // is skipped.
  for (int row = 0; row < 100000; ++row) taken += "k" + std::to_string(row) + ";Zulu Zoo\n";
  std::string listed;
  for (int line = 2; line < 8; ++line)
    listed += "Linje " + std::to_string(line) + ": Kunde med navn eller genvej 'Zulu Zoo' findes allerede\n"
              "- posten overspringes\n";
  struct Case {
    const char* what;
    std::string file;
    std::string title;  // of the box that tells
    std::string button;
    std::string message;
    std::string last;  // the box after it
  };
  const Case cases[] = {
      {"every row taken", taken, "Visse poster i filen overspringes", "OK",
       listed + "Yderligere 99994 poster overspringes af samme grund\n", "0 kunde(r) tilføjet"},
      {"a byte-order mark inside a quoted name", header + "k1;\"\xEF\xBB\xBFKunde Et\"\n",
       "Fejl ved indlæsning af csv-fil", "Luk",
       "Linje 2: Feltet \"navn\" kan ikke gemmes: teksten begynder med det usynlige tegn U+FEFF (byte-order-mark)", ""},
  };
  const testing::Temporary_folder files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::write_file(files / "kunder.csv", c.file);
    const testing::Chosen_file chosen((files / "kunder.csv").string());
    // The windows are answered in order by title: the instructions with OK, then the box under
    // test, checked to fit 1280 by 1024 and closed with its button.
    std::vector<testing::Modal_answers::Step> steps{
        {"Tilføj kunder fra csv-fil", testing::clicking("OK")},
        {c.title, [&c](Fl_Window& box) {
           EXPECT_LE(box.h(), 1024);
           EXPECT_LE(box.w(), 1280);
           testing::save_screenshot(box, c.button == "OK" ? "kunder_oversprunget" : "kunder_usynligt_tegn");
           testing::click_button_or_close(box, c.button);
         }}};
    // Only the skipped-rows case ends with the count box titled "Talvero"; a refused file has
    // none.
    if (!c.last.empty()) steps.push_back({"Talvero", testing::clicking("OK")});
    const testing::Modal_answers answers(steps);
    press("Tilføj poster fra &csv-fil");
    ASSERT_EQ(answers.windows_answered(), steps.size());
    // Texts of the second window answered, the box that tells what went wrong.
    const Texts told = answers.all_texts()[1];
    EXPECT_NE(std::find(told.begin(), told.end(), c.message), told.end()) << ::testing::PrintToString(told);
    if (!c.last.empty()) {
      const Texts last = answers.all_texts()[2];
      EXPECT_NE(std::find(last.begin(), last.end(), c.last), last.end()) << ::testing::PrintToString(last);
    }
    // Neither file adds a customer: the book still holds the five it began with.
    EXPECT_EQ(book().customers().all_customers().size(), five_customers.size());
  }
}

}  // namespace
}  // namespace valnor
