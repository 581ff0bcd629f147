/*
 * Tests the dialogue that picks either an account or an invoice number for a book. select_answered
 * sets up a modal answer that records the window's title and runs the test's actions inside it,
 * then calls select_account_or_invoice and returns its choice. The tests switch between the
 * account and invoice tables, choose by keys, by accept() and by Escape, and check the layout at
 * the largest text size. They also check that a book without invoices gets an accounts-only window
 * with a different title.
 */
#include "talvero_gui/selection/account_or_invoice_selection_window.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "talvero_engine/debtors/debtors_test_support.h"
#include "talvero_gui/selection/account_selection_table.h"
#include "talvero_gui/selection/invoice_selection_table.h"
#include "talvero_gui/selection/select_account_or_invoice.h"
#include "ui_toolkit/style/ui_style.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::make_customer;
using testing::make_invoice;
using Account_or_invoice_selection_test = testing::Gui_test;

// Runs the selection with the window answered by the action; answers what it chose.
Account_or_invoice_number select_answered(const Book& book, std::string& title,
                                          const std::function<void(Fl_Window&)>& answer) {
  // The answer is registered before the selection starts. The lambda then runs on the window that
  // select_account_or_invoice opens.
  const testing::Modal_answers answers([&](Fl_Window& window) {
    title = window.label();
    answer(window);
  });
  const Account_or_invoice_number chosen = select_account_or_invoice(book);
  EXPECT_TRUE(answers.answered());
  return chosen;
}

TEST_F(Account_or_invoice_selection_test, a_book_with_invoices_offers_them_beside_the_accounts) {
  testing::Book_environment environment;
  // The book has one customer with invoices 7 and 8, plus a journal line for F7.
  const Book book = testing::debtor_book(
      environment, {make_customer("u-bo", "bo", "Bo Berg")},
      {make_invoice("u-bo", 7, testing::period_end, Money(400)), make_invoice("u-bo", 8, testing::period_end, -Money(50))},
      {{"F7", "2024-03-01", "Faktura F7", "F7", "400,00"}});
  std::string title;
  std::vector<std::string> invoice_numbers;
  const Account_or_invoice_number invoice = select_answered(book, title, [&](Fl_Window& window) {
    auto& selection = dynamic_cast<Account_or_invoice_selection_window&>(window);
    EXPECT_FALSE(selection.showing_invoices());
    // The invoice table replaces the account table, and keyboard focus moves to it.
    testing::click_button_or_close(window, "Vis &Fakturaer");
    EXPECT_TRUE(selection.showing_invoices());
    EXPECT_TRUE(selection.invoice_table().visible());
    EXPECT_FALSE(selection.account_table().visible());
    EXPECT_EQ(Fl::focus(), &selection.invoice_table());
    for (int row = 0; row < selection.invoice_table().number_rows(); ++row)
      invoice_numbers.push_back(selection.invoice_table().get_plain_text(row, Invoice_rows::nummer));
    testing::save_screenshot(window, "account_or_invoice_selection");
    // Down moves from F7 on the first row to F8, and Enter chooses it, giving Invoice_number(8).
    testing::press_key(window, FL_Down);
    testing::press_key(window, FL_Enter);
  });
  EXPECT_EQ(title, "Vælg konto eller fakturanummer");
  EXPECT_EQ(invoice_numbers, (std::vector<std::string>{"F7", "F8"}));
  EXPECT_EQ(invoice, Account_or_invoice_number(Invoice_number(8)));

  // Back to the accounts: the account under the cursor, as the account list chooses.
  const Account_or_invoice_number account = select_answered(book, title, [](Fl_Window& window) {
    auto& selection = dynamic_cast<Account_or_invoice_selection_window&>(window);
    testing::click_button_or_close(window, "Vis &Fakturaer");
    testing::click_button_or_close(window, "Vis &Konti");
    EXPECT_FALSE(selection.showing_invoices());
    selection.account_table().cursor_to(1, 0);
    testing::press_key(window, FL_Down);
    // accept() is called directly, unlike the key-driven first choice.
    selection.accept();
  });
  EXPECT_TRUE(account.is_account());
  EXPECT_EQ(account, Account_or_invoice_number(Account_number(1100)));

  const Account_or_invoice_number cancelled =
      select_answered(book, title, [](Fl_Window& window) { testing::press_key(window, FL_Escape); });
  EXPECT_TRUE(cancelled.is_account());
  EXPECT_FALSE(cancelled.is_valid());
}

// The largest text size, for one test; the style of the run comes back afterwards.
class Largest_text {
public:
  // The member initializer for saved_ runs before this body, so the style kept is the one from
  // before the rescale.
  Largest_text() { rescale_ui_style(ui_style(), 1.4); }
  // The saved style is restored even when the test fails, because the destructor runs at the end
  // of the test's scope.
  ~Largest_text() { set_ui_style(saved_); }
  Largest_text(const Largest_text&) = delete;
  Largest_text& operator=(const Largest_text&) = delete;

private:
  const Ui_style saved_ = ui_style();
};

TEST_F(Account_or_invoice_selection_test, fits_the_screen_at_the_largest_text_size) {
  testing::Book_environment environment;
  const Book book = testing::debtor_book(environment, {make_customer("u-bo", "bo", "Bo Berg")},
                                         {make_invoice("u-bo", 7, testing::period_end, Money(400))},
                                         {{"F7", "2024-03-01", "Faktura F7", "F7", "400,00"}});
  const Largest_text largest;
  std::string title;
  select_answered(book, title, [](Fl_Window& window) {
    testing::click_button_or_close(window, "Vis &Fakturaer");
    // The window must not exceed 1280 pixels in width. Every button must end inside the window's
    // right and bottom edges.
    EXPECT_LE(window.w(), 1280);
    for (const char* caption : {"Vis &Konti", "Vis &Fakturaer", "Fortryd (Esc)", "OK (Enter)"}) {
      Fl_Button* button = testing::find_button(window, caption);
      ASSERT_NE(button, nullptr) << caption;
      EXPECT_LE(button->x() + button->w(), window.w()) << caption;
      EXPECT_LE(button->y() + button->h(), window.h()) << caption;
    }
    testing::save_screenshot(window, "account_or_invoice_selection_largest_text");
    testing::press_key(window, FL_Escape);
  });
}

TEST_F(Account_or_invoice_selection_test, without_invoices_only_the_accounts_are_offered) {
  testing::Book_environment environment;
  // With an empty invoice list, the title has no mention of invoices.
  const Book book = testing::debtor_book(environment, {make_customer("u-bo", "bo", "Bo Berg")}, {});
  std::string title;
  const Account_or_invoice_number cancelled =
      select_answered(book, title, [](Fl_Window& window) { testing::press_key(window, FL_Escape); });
  EXPECT_EQ(title, "Vælg konto");
  EXPECT_FALSE(cancelled.is_valid());
}

}  // namespace
}  // namespace valnor
