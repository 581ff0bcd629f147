/*
 * Builds the customer list's rows: a sorted copy of the book's customers and, index for index,
 * their invoice balances, all computed in the constructor so that cells are plain lookups. Columns
 * map to dialogue fields by skipping the balance column, and every row accessor checks its index
 * with check_precondition before use.
 */
#include "talvero_engine/debtors/customer_rows.h"

#include "core/checks.h"
#include "core/danish_text.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/customer_form.h"
#include "talvero_engine/debtors/listed_records.h"

namespace valnor {

namespace {

// The columns show the dialogue's fields in its order, with the balance after the telephone.
Customer_field field_of(int column) {
  // Columns before saldo share the field's index and later ones are shifted down by one. Example:
  // column 5 (adresse1) gives field 4, adresse1; column 11 (note2) gives field 10, note2. cell
  // answers the saldo column itself before calling this.
  return static_cast<Customer_field>(column < Customer_rows::saldo ? column : column - 1);
}

}  // namespace

void order_customers_by_shortcut(std::vector<Customer>& customers) {
  sort_in_danish_order(customers, [](const Customer& customer) -> const std::string& { return customer.genvej; });
}

// Asking the book for each customer's balance would read every invoice once per customer;
// one pass that adds each invoice to its customer's sum serves the whole list.
std::unordered_map<std::string, Money> customer_balances(const Book& book) {
  std::unordered_map<std::string, Money> balances;
  for (const auto& [number, invoice] : book.invoices()) {
    // try_emplace starts a customer's sum at zero on its first invoice and leaves an existing sum
    // untouched for later ones.
    Money& sum = balances.try_emplace(invoice.customer_uuid, 0).first->second;
    sum += book.get_balance(Account_or_invoice_number(number));
  }
  return balances;
}

Customer_rows::Customer_rows(const Book& book, bool show_all)
    : customers_(book.customers().all_customers()), show_all_(show_all) {
  // Sorting comes before the balances are gathered because balances_ is filled index for index
  // along customers_; sorting afterwards would pair balances with the wrong customers.
  order_customers_by_shortcut(customers_);
  const std::unordered_map<std::string, Money> sums = customer_balances(book);
  balances_.reserve(customers_.size());
  for (const Customer& customer : customers_) {
    const auto found = sums.find(customer.internal_uuid);
    // A customer absent from the map has no invoices and gets an explicit zero.
    balances_.push_back(found == sums.end() ? Money(0) : found->second);
  }
}

int Customer_rows::row_count() const { return static_cast<int>(customers_.size()); }

int Customer_rows::column_count() const { return show_all_ ? full_column_count : short_column_count; }

Source_cell Customer_rows::cell(int row, int column) const {
  check_row(row, "Customer_rows::cell");
  // In the short list column_count is five, so any column past saldo is refused there.
  check_precondition(0 <= column && column < column_count(), "Customer_rows::cell",
                     "0 <= column && column < column_count()");
  if (column == saldo) return {balances_[row].to_signed_text(), Cell_alignment::right};
  return {customer_text(customers_[row], field_of(column))};
}

const std::vector<Source_column>& Customer_rows::columns() {
  static const std::vector<Source_column> named = {
      {"", "genvej", Cell_alignment::left, -8},
      {"", "navn", Cell_alignment::left, -20},
      {"", "email", Cell_alignment::left, -10},
      {"", "telefon", Cell_alignment::left, -15},
      // A balance holds an amount behind "D " or "K ".
      {"", "saldo", Cell_alignment::right, longest_amount_chars() + 1},
      {"", "adresse1", Cell_alignment::left, -8},
      {"", "adresse2", Cell_alignment::left, -8},
      {"", "adresse3", Cell_alignment::left, -8},
      {"", "adresse4", Cell_alignment::left, -8},
      {"", "cvr", Cell_alignment::left, 8},
      {"", "note1", Cell_alignment::left, -25},
      {"", "note2", Cell_alignment::left, -25},
  };
  return named;
}

const Customer& Customer_rows::customer(int row) const {
  check_row(row, "Customer_rows::customer");
  return customers_[row];
}

const Money& Customer_rows::balance(int row) const {
  check_row(row, "Customer_rows::balance");
  return balances_[row];
}

std::vector<Customer> Customer_rows::customers(int first, int last) const {
  return detail::records_of_rows(customers_, first, last, "Customer_rows::customers");
}

// A linear search over the sorted rows, and the first match wins.
std::optional<int> Customer_rows::row_of(const std::string& uuid) const {
  return detail::row_of_uuid(customers_, &Customer::internal_uuid, uuid);
}

void Customer_rows::check_row(int row, const char* function) const {
  check_precondition(0 <= row && row < row_count(), function, "0 <= row && row < row_count()");
}

}  // namespace valnor
