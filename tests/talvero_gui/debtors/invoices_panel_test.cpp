#include "talvero_gui/debtors/invoices_panel.h"

#include "gui_support/layout_checks.h"
#include "support/log_capture.h"
#include "talvero_gui/debtors/debtor_view_fixture.h"
#include "talvero_gui/selection/invoice_selection_table.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/shell/view_contexts.h"

#include <FL/Fl_Check_Button.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::make_customer;
using testing::make_invoice;
using Texts = std::vector<std::string>;

class Invoices_panel_test : public testing::Debtor_view_test {
protected:
  // In number order: three open invoices due on one day, the credit note F2 among them; F3
  // paid and due long ago; F5 open and due next year. Bo, Ærø and Åse sort differently in
  // Danish than byte by byte.
  Book& open_five_invoices() {
    const Simple_date march(2024, 3, 1);
    return open_debtor_book(
        {make_customer("u-aase", "åse", "Åse"), make_customer("u-aeroe", "ærø", "Ærø"),
         make_customer("u-bo", "bo", "Bo")},
        {make_invoice("u-aase", 1, march, Money(100)), make_invoice("u-aeroe", 2, march, -Money(250)),
         make_invoice("u-aase", 3, Simple_date(2023, 1, 1), Money(500)), make_invoice("u-bo", 4, march, Money(400)),
         make_invoice("u-bo", 5, Simple_date(2025, 6, 1), Money(50))},
        {{"F1", "2024-01-01", "Faktura F1", "F1", "100,00"},
         {"F2", "2024-01-01", "Kreditnota F2", "F2", "-250,00"},
         {"F3", "2024-01-01", "Faktura F3", "F3", "500,00"},
         {"F4", "2024-01-01", "Faktura F4", "F4", "400,00"},
         {"F5", "2024-01-01", "Faktura F5", "F5", "50,00"},
         {"7", "2024-02-01", "Betaling F3", "F3", "-500,00", "5310"}});
  }

  Invoices_panel& show_invoices() { return show_view<Invoices_panel>(Now_showing_type::invoices); }
  Invoices_panel& panel() { return dynamic_cast<Invoices_panel&>(View_test::panel()); }
  Invoice_selection_table& table() { return panel().table(); }

  // The user picks the order in the list and sets the box.
  void choose(Invoice_order order, bool show_settled) {
    panel().order_selector().value(static_cast<int>(order));
    panel().order_selector().do_callback();
    if ((panel().settled_box().value() != 0) != show_settled) testing::click(panel().settled_box());
  }
};

TEST_F(Invoices_panel_test, each_order_of_the_list_sorts_the_open_invoices_or_all_of_them) {
  struct Case {
    Invoice_order order;
    bool show_settled;
    Texts numbers;
  };
  const Case cases[] = {
      // Open before settled, however old; equal due dates by balance, the credit note last.
      {Invoice_order::priority, false, {"F4", "F1", "F2", "F5"}},
      {Invoice_order::priority, true, {"F4", "F1", "F2", "F5", "F3"}},
      {Invoice_order::number, false, {"F1", "F2", "F4", "F5"}},
      {Invoice_order::number, true, {"F1", "F2", "F3", "F4", "F5"}},
      // Bo, Ærø, Åse; within a customer the larger balance first.
      {Invoice_order::customer, true, {"F4", "F5", "F2", "F1", "F3"}},
      {Invoice_order::balance, true, {"F4", "F1", "F5", "F3", "F2"}},
      {Invoice_order::due_date, true, {"F3", "F4", "F1", "F2", "F5"}},
      {Invoice_order::due_date, false, {"F4", "F1", "F2", "F5"}},
  };
  open_five_invoices();
  show_invoices();
  for (const Case& c : cases) {
    SCOPED_TRACE(sort_order_label(c.order));
    SCOPED_TRACE(c.show_settled);
    choose(c.order, c.show_settled);
    EXPECT_EQ(testing::column_of(table(), Invoice_rows::nummer), c.numbers);
    EXPECT_EQ(host.contexts().invoices.sort_order, c.order);
    EXPECT_EQ(host.contexts().invoices.show_settled, c.show_settled);
  }
  // The credit note shows its negative total, the paid invoice a zero balance.
  choose(Invoice_order::number, true);
  EXPECT_EQ(testing::rows_of(table())[1], (Texts{"F2", "Ærø", "2024-01-01", "2024-03-01", "-250,00", "-250,00"}));
  EXPECT_EQ(testing::rows_of(table())[2], (Texts{"F3", "Åse", "2024-01-01", "2023-01-01", "500,00", "0,00"}));
  testing::save_screenshot(window(), "invoices_view");
}

TEST_F(Invoices_panel_test, the_order_the_box_and_the_selected_invoice_survive_leaving_the_view) {
  open_five_invoices();
  show_invoices();
  EXPECT_EQ(panel().order_selector().chosen(), Invoice_order::priority);
  choose(Invoice_order::customer, true);
  table().go_to_row(3);
  leave_view();
  EXPECT_EQ(host.contexts().invoices.invoice_number, Invoice_number(1));

  show_invoices();
  EXPECT_EQ(panel().order_selector().chosen(), Invoice_order::customer);
  EXPECT_NE(panel().settled_box().value(), 0);
  EXPECT_EQ(table().get_result().number, Invoice_number(1));
  EXPECT_EQ(Fl::focus(), &table());
}

TEST_F(Invoices_panel_test, the_selected_invoice_leads_to_its_voucher_files_its_customers_account_and_its_customer) {
  open_five_invoices();
  show_invoices();
  choose(Invoice_order::number, true);
  table().go_to_row(3);
  for (const char* caption : {"Vis &bilag", "Vis &kundekonto", "Vis k&unde"})
    testing::click(*testing::find_button(panel(), caption));
  EXPECT_EQ(host.requests, (Texts{"bilagsfiler F4", "kundekonto u-bo", "kunde u-bo"}));
  EXPECT_EQ(testing::menu_texts(table().context_menu_items(3, 0, Table_position::cell, Table_selection{3, 4, 0, 6})),
            (Texts{"Vis &bilag", "Vis &kundekonto", "Vis k&unde|", "Kopiér", "Kopiér alt"}));
}

// "Vis også &udlignede …" and "Vis k&unde" share their letter: Alt+U ticks the box, the first of
// them, and goes to no other view; the buttons' own letters still lead on.
TEST_F(Invoices_panel_test, alt_and_a_letter_reach_the_first_control_that_has_it) {
  open_five_invoices();
  show_invoices();
  choose(Invoice_order::number, false);
  testing::press_key(window(), 'u', FL_ALT);
  EXPECT_NE(panel().settled_box().value(), 0);
  EXPECT_EQ(testing::column_of(table(), Invoice_rows::nummer), (Texts{"F1", "F2", "F3", "F4", "F5"}));
  testing::press_key(window(), 'u', FL_ALT);
  EXPECT_EQ(panel().settled_box().value(), 0);
  EXPECT_EQ(testing::column_of(table(), Invoice_rows::nummer), (Texts{"F1", "F2", "F4", "F5"}));
  EXPECT_TRUE(host.requests.empty());
  table().go_to_row(2);
  testing::press_key(window(), 'b', FL_ALT);
  testing::press_key(window(), 'k', FL_ALT);
  EXPECT_EQ(host.requests, (Texts{"bilagsfiler F4", "kundekonto u-bo"}));
}

// An empty list is an ordinary state: asking it for its invoice, and leaving it, log no error.
TEST_F(Invoices_panel_test, without_invoices_the_list_is_empty_and_nothing_is_remembered) {
  const testing::Log_capture log;
  open_debtor_book({make_customer("u-bo", "bo", "Bo")});
  host.contexts().invoices.invoice_number = Invoice_number(7);
  show_invoices();
  for (const Invoice_order order : {Invoice_order::priority, Invoice_order::due_date}) {
    choose(order, true);
    EXPECT_EQ(table().number_rows(), 0);
  }
  EXPECT_TRUE(table().get_result().customer_uuid.empty());
  testing::click(*testing::find_button(panel(), "Vis &bilag"));
  EXPECT_TRUE(host.requests.empty());
  leave_view();
  EXPECT_FALSE(host.contexts().invoices.invoice_number.is_valid());
  EXPECT_EQ(log.text().find("[error--]"), std::string::npos) << log.text();
}

TEST_F(Invoices_panel_test, fits_the_screen_at_the_largest_text_size) {
  open_five_invoices();
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  show_invoices();
  EXPECT_LE(panel().settled_box().x() + panel().settled_box().w(), std::min(window().w(), 1280));
  EXPECT_LE(panel().settled_box().y() + panel().settled_box().h(), window().h());
  testing::save_screenshot(window(), "invoices_view_largest_text");
}

// Customers of long names: the invoice list cuts no name while a column keeps blank, in a window
// 1083 and 1280 pixels wide, at the normal and the largest text size.
TEST_F(Invoices_panel_test, no_name_is_cut_while_a_column_keeps_blank) {
  const Simple_date march(2024, 3, 1);
  open_debtor_book({make_customer("u-lang", "lang", "Gitte Hansens Frisørsalon og Neglestudie ApS, Østergade"),
                    make_customer("u-bo", "bo", "Bo")},
                   {make_invoice("u-lang", 1, march, Money(100)), make_invoice("u-bo", 2, march, Money(400))},
                   {{"F1", "2024-01-01", "Faktura F1", "F1", "100,00"}, {"F2", "2024-01-01", "Faktura F2", "F2", "400,00"}});
  expect_no_text_cut_beside_blank_at_every_size([&]() -> Expanding_input_table& {
    show_invoices();
    return table();
  }, "fakturaer_lange_navne");
}

}  // namespace
}  // namespace valnor
