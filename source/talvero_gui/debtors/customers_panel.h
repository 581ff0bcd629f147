#pragma once
// The customers view ("Kundeliste"): the book's customers in the Danish order of their
// shortcuts with their balances. From it the user adds, edits, views, deletes and imports
// customers, and goes to a customer's invoices or account sheet. In a write-protected book
// it only shows.

#include "ui_toolkit/windows/panel.h"

#include <memory>
#include <string>

class Fl_Check_Button;

namespace valnor {

class Book;
class Customer_rows;
class Customer_table;
class View_host;

class Customers_panel : public Panel {
public:
  // Opens on the customer the host's contexts remember (the first row when none is).
  explicit Customers_panel(View_host& host);
  // Remembers the first selected customer for the next visit.
  ~Customers_panel() override;

  // Reloads the list from the book, with the cursor on the customer of this identity (the
  // first row when there is none) and the focus in the table, and remembers it.
  void refresh_list(const std::string& customer_id);

  // "&Ny kunde", "&Redigér kunde", "Vis &kunde", "Slet kunde (DEL)": through the customer
  // dialogue and the book; the book's refusals are shown and the list is reloaded.
  void add_customer();
  void edit_customer();
  void view_customer();
  void delete_customers();
  // "Vis fak&turaer", "Vis kundek&onto": the other view, on the first selected customer.
  void show_customer_invoices();
  void show_account_sheet();
  // "Vis &alle felter": twelve columns or five.
  void toggle_all_fields();
  // "Tilføj poster fra &csv-fil": the file is checked whole before any customer is added.
  void import_customers();

  void print() override;
  void focus_when_shown() override;

  Customer_table& table() const { return *table_; }
  Fl_Check_Button& all_fields_box() const { return *all_fields_box_; }

private:
  void rebuild_table();

  View_host& host_;
  Book& book_;
  std::string& remembered_id_;
  const bool read_only_;
  bool compact_ = true;
  // Replaced whole at every refresh; the table draws from it.
  std::unique_ptr<Customer_rows> rows_;
  Customer_table* table_ = nullptr;
  Fl_Check_Button* all_fields_box_ = nullptr;
  int table_height_ = 0;
  Callback& view_call_;
  Callback& edit_call_;
  Callback& delete_call_;
  Callback& invoices_call_;
  Callback& account_sheet_call_;
};

}  // namespace valnor
