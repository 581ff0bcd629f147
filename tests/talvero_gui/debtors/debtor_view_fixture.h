#pragma once
// The debtor module's views alone in a bare window over the test's host, on a book with
// debtor accounting whose customers, invoices, postings and products the test chooses.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/debtors_test_support.h"
#include "talvero_gui/debtors/debtor_views.h"
#include "talvero_gui/view_test.h"
#include "ui_toolkit/tables/expanding_input_table.h"

#include <FL/Fl.H>

#include <filesystem>

#include <string>
#include <vector>

namespace valnor::testing {

inline Product make_product(std::string uuid, std::string genvej, std::string tekst, int konto,
                            std::string momskode = "S25") {
  Product product;
  product.uuid = std::move(uuid);
  product.genvej = std::move(genvej);
  product.tekst = std::move(tekst);
  product.enhedspris = Money(100);
  product.enhed = "stk";
  product.konto = Account_number(konto);
  product.momskode = std::move(momskode);
  return product;
}

// Every cell's text, row by row, as the table shows it.
inline std::vector<std::vector<std::string>> rows_of(const Expanding_input_table& table) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < table.number_rows(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < table.number_columns(); ++column)
      rows.back().push_back(table.get_plain_text(row, column));
  }
  return rows;
}

// The texts of one column, from the first row to the last.
inline std::vector<std::string> column_of(const Expanding_input_table& table, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < table.number_rows(); ++row) texts.push_back(table.get_plain_text(row, column));
  return texts;
}

// The entries of a context menu, with "|" after an entry that has a divider under it.
inline std::vector<std::string> menu_texts(const std::vector<Fl_Menu_Item>& items) {
  std::vector<std::string> texts;
  for (const Fl_Menu_Item& item : items)
    texts.push_back(std::string(item.label()) + ((item.flags & FL_MENU_DIVIDER) ? "|" : ""));
  return texts;
}

class Debtor_view_test : public View_test {
protected:
  void SetUp() override {
    View_test::SetUp();
    install_debtor_views();
  }

  void TearDown() override {
    View_test::TearDown();
    for (const Now_showing_type kind : {Now_showing_type::customers, Now_showing_type::customer_account_sheet,
                                        Now_showing_type::invoices, Now_showing_type::products})
      install_view(kind, {});
  }

  // The book "Firma" of 2024 over the standard chart, with debtor accounting on (control
  // account 5220), open in the host. The postings are on the invoices, each balanced on
  // another account.
  Book& open_debtor_book(const std::vector<Customer>& customers, const std::vector<Invoice>& invoices = {},
                         const std::vector<Invoice_posting>& postings = {},
                         const std::vector<Product>& products = {}, const std::string& name = "Firma") {
    Book_content content;
    content.debtor_settings = {true, Account_number(5220), Invoice_number(100)};
    for (const Customer& customer : customers) content.customers.add_or_update(customer, false);
    for (const Invoice& invoice : invoices) content.invoices.add(invoice);
    content.products = products;
    std::filesystem::path made_folder;
    {
      const Book made = new_book(name, content);
      made_folder = made.folder();
    }
    if (!postings.empty()) rewrite_book_file(made_folder / "posteringer.csv", journal_file(postings));
    host.book_ = open(name);
    return host.book_;
  }

  Book& book() { return host.book(); }
};

}  // namespace valnor::testing
