#pragma once
// The customer list: the book's customers in the Danish order of their shortcuts, each with
// the open balance of its invoices, as the customers view and the customer selection window
// show them.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/money.h"
#include "core/row_source.h"
#include "talvero_engine/records/customer.h"

namespace valnor {

class Book;

// Sorts by shortcut in Danish collation (abe, zulu, Ærø, Øst, Åge). Shortcuts that collate
// alike keep no defined order among themselves.
void order_customers_by_shortcut(std::vector<Customer>& customers);

// The sum of the open balances of each customer's invoices, by customer uuid, from one pass
// over the book's invoices. A customer without invoices is absent. Throws std::range_error
// when a sum does not fit an amount.
std::unordered_map<std::string, Money> customer_balances(const Book& book);

class Customer_rows : public Row_source {
 public:
  // The first five are always shown; the others only with all fields.
  enum Column { genvej, navn, email, telefon, saldo, adresse1, adresse2, adresse3, adresse4, cvr, note1, note2 };
  static constexpr int short_column_count = 5;
  static constexpr int full_column_count = 12;

  // Every customer of the book, ordered by shortcut, each with its balance: a valid zero for a
  // customer without invoices. Every balance is computed here, so that drawing a cell cannot
  // fail; a balance that does not fit an amount throws std::range_error.
  Customer_rows(const Book& book, bool show_all);

  int row_count() const override;
  int column_count() const override;
  // Texts as stored; the balance with its sign and Danish grouping ("-1.234,56"), aligned right.
  Source_cell cell(int row, int column) const override;

  // All the columns in their order, as the lists show and print them; the short list shows the
  // first five.
  static const std::vector<Source_column>& columns();

  const Customer& customer(int row) const;
  const Money& balance(int row) const;
  // Copies of the customers of the rows first to last, both included, in row order: the
  // customers a selection of rows stands for.
  std::vector<Customer> customers(int first, int last) const;
  // The row of the customer with exactly this uuid; none for an empty or unknown uuid.
  std::optional<int> row_of(const std::string& uuid) const;

 private:
  void check_row(int row, const char* function) const;

  std::vector<Customer> customers_;
  std::vector<Money> balances_;
  bool show_all_;
};

}  // namespace valnor
