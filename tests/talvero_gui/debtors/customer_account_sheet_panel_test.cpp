/*
 * Tests the customer account sheet view, which lists one customer's postings by date with a
 * running balance. Each test builds a debtor book through the fixture, sets or clears the customer
 * remembered in the host's contexts, and shows the sheet. It then acts through the customer field,
 * the table or the panel's buttons. Results are checked against the rows drawn, the customer
 * list's balance, the remembered customer id and the jump requests the host records.
 */
#include "talvero_gui/debtors/customer_account_sheet_panel.h"

#include "talvero_engine/debtors/customer_rows.h"
#include "talvero_gui/debtors/customer_display_and_input.h"
#include "talvero_gui/debtors/debtor_view_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::make_customer;
using testing::make_invoice;
using Rows = std::vector<std::vector<std::string>>;

class Customer_account_sheet_test : public testing::Debtor_view_test {
protected:
  // Ida has two invoices and a payment on the first, Ole one invoice between them in time;
  // the journal holds them in the order they were posted, not by date.
  Book& open_two_customers(const std::string& name = "Firma") {
    // The journal lines are deliberately out of date order (F3 on 03-10 before F2 on 03-05), so
    // the sheet's own sorting by date is what the tests see.
    return open_debtor_book(
        {make_customer("u-ida", "ida", "Ida Hansen"), make_customer("u-ole", "ole", "Ole Olsen")},
        {make_invoice("u-ida", 1, testing::period_end, Money(1000)),
         make_invoice("u-ole", 2, testing::period_end, Money(300)),
         make_invoice("u-ida", 3, testing::period_end, Money(250))},
        {{"F1", "2024-03-01", "Faktura F1", "F1", "1.000,00"},
         {"F3", "2024-03-10", "Faktura F3", "F3", "250,00"},
         {"F2", "2024-03-05", "Faktura F2", "F2", "300,00"},
         {"9", "2024-03-10", "Betaling", "F1", "-600,00", "5310"}},
        {}, name);
  }

  Customer_account_sheet_panel& show_sheet() {
    return show_view<Customer_account_sheet_panel>(Now_showing_type::customer_account_sheet);
  }
  Customer_account_sheet_panel& panel() { return dynamic_cast<Customer_account_sheet_panel&>(View_test::panel()); }
  Customer_account_sheet_table& table() { return panel().table(); }
  Customer_display_and_input& field() { return panel().customer_field(); }

  // The customer's balance in the customer list.
  std::string listed_balance(const std::string& uuid) {
    // Dereferences row_of without a check, so the uuid must be a customer in the book.
    const Customer_rows list(book(), false);
    return list.balance(*list.row_of(uuid)).to_signed_text();
  }

  // The user types into the customer field and presses Enter.
  void name_customer(const std::string& text) {
    // The click gives the field the focus so the typed text and the Enter reach its input rather
    // than the table.
    testing::click(field());
    testing::type_into(*testing::find_widget<Fl_Input>(field()), text);
    testing::press_key(window(), FL_Enter);
  }
};

TEST_F(Customer_account_sheet_test, lists_the_customers_postings_by_date_down_to_its_balance_in_the_customer_list) {
  open_two_customers();
  host.contexts().account_sheet_customer_id = "u-ida";
  show_sheet();
  EXPECT_EQ(field().display_label().label(), std::string("Ida Hansen"));
  // On 2024-03-10 the invoice was posted before the payment.
  EXPECT_EQ(testing::rows_of(table()), (Rows{{"2024-03-01", "F1", "Faktura F1", "1.000,00", "1.000,00"},
                                            {"2024-03-10", "F3", "Faktura F3", "250,00", "1.250,00"},
                                            {"2024-03-10", "9", "Betaling", "-600,00", "650,00"}}));
  // Ida's last running balance, 1.000,00 + 250,00 − 600,00 = 650,00, must agree with the balance
  // the customer list computes by its own route.
  EXPECT_EQ(table().final_balance().to_signed_text(), listed_balance("u-ida"));
  EXPECT_EQ(Fl::focus(), &table());
  testing::save_screenshot(window(), "customer_account_sheet");

  // Typed in capitals, yet the test expects it to find Ole Olsen by the shortcut "ole".
  name_customer("OLE");
  EXPECT_EQ(field().display_label().label(), std::string("Ole Olsen"));
  EXPECT_EQ(testing::rows_of(table()), (Rows{{"2024-03-05", "F2", "Faktura F2", "300,00", "300,00"}}));
  EXPECT_EQ(table().final_balance().to_signed_text(), listed_balance("u-ole"));

  // Leaving the view and coming back shows the same customer.
  leave_view();
  // Leaving stores the shown customer's uuid in the host's contexts, which show_sheet reads again
  // on return.
  EXPECT_EQ(host.contexts().account_sheet_customer_id, "u-ole");
  show_sheet();
  EXPECT_EQ(field().get_customer().internal_uuid, "u-ole");
}

TEST_F(Customer_account_sheet_test, a_text_that_names_no_customer_empties_the_sheet_in_the_error_colour) {
  open_two_customers();
  host.contexts().account_sheet_customer_id = "u-ida";
  show_sheet();
  name_customer("ingen");
  EXPECT_EQ(table().number_rows(), 0);
  // A text naming no customer also clears the remembered id, so a later visit does not bring the
  // old customer back.
  EXPECT_EQ(host.contexts().account_sheet_customer_id, "");
  EXPECT_EQ(testing::find_widget<Fl_Input>(field())->color(), rgb_to_fl_color(ui_style().invalid_colours.background));
  EXPECT_TRUE(field().contains(Fl::focus())) << "the field keeps the focus";
  // With no rows the jumps do nothing.
  panel().show_related_postings();
  panel().show_voucher_files();
  EXPECT_TRUE(host.requests.empty());
}

TEST_F(Customer_account_sheet_test, opens_on_the_first_customer_by_uuid_or_on_nothing) {
  struct Case {
    const char* what;
    bool customers;
    std::string remembered;
    std::string shown;  // the field's text
    int rows;
  };
  const Case cases[] = {
      {"none remembered: the first by uuid", true, "", "Ida Hansen", 3},
      {"a remembered customer no longer in the book", true, "u-gone", "", 0},
      {"a book without customers", false, "", "", 0},
  };
  // Each case opens a book of its own name, "Bog 1", "Bog 2" and so on, rather than reopening one.
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Bog " + std::to_string(++number);
    if (c.customers)
      open_two_customers(name);
    else
      open_debtor_book({}, {}, {}, {}, name);
    // An empty id falls back to the first customer by uuid, "u-ida", while an id no longer in the
    // book shows nothing.
    host.contexts().account_sheet_customer_id = c.remembered;
    show_sheet();
    EXPECT_EQ(field().get_text(), c.shown);
    EXPECT_EQ(table().number_rows(), c.rows);
    leave_view();
  }
}

TEST_F(Customer_account_sheet_test, a_row_leads_to_its_postings_and_its_voucher_files) {
  open_two_customers();
  host.contexts().account_sheet_customer_id = "u-ida";
  show_sheet();
  // Row 2 is the payment of voucher 9 and row 1 is invoice F3, giving the two requests in that
  // order.
  table().cursor_to(2, 0);
  testing::click(*testing::find_button(panel(), "Vis samhørende &posteringer"));
  table().cursor_to(1, 0);
  testing::click(*testing::find_button(panel(), "Vis &bilagsfiler"));
  EXPECT_EQ(host.requests, (std::vector<std::string>{"posteringsjournal 9", "bilagsfiler F3"}));
  EXPECT_EQ(testing::menu_texts(table().context_menu_items(0, 0, Table_position::cell, Table_selection{0, 1, 0, 1})),
            (std::vector<std::string>{"Vis samhørende &posteringer", "Vis &bilagsfiler|", "Kopiér", "Kopiér alt"}));
}

TEST_F(Customer_account_sheet_test, fits_the_screen_at_the_largest_text_size) {
  open_two_customers();
  // The scoped change undoes the 1.4 rescale when the test ends, so later tests draw at the normal
  // size.
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  show_sheet();
  for (const char* caption : {"Vis samhørende &posteringer", "Vis &bilagsfiler"}) {
    Fl_Button* button = testing::find_button(panel(), caption);
    ASSERT_NE(button, nullptr);
    // Buttons must end inside the window and inside 1280 pixels even when the window is wider.
    EXPECT_LE(button->x() + button->w(), std::min(window().w(), 1280)) << caption;
    EXPECT_LE(button->y() + button->h(), window().h()) << caption;
  }
  testing::save_screenshot(window(), "customer_account_sheet_largest_text");
}

}  // namespace
}  // namespace valnor
